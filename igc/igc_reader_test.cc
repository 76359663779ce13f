/*
 * Tests the IGC reader through read_with and the text forms of a file's points and warnings. A
 * table of logs covers dates, the newer date form, midnight crossings, undated fixes, malformed
 * fields and a file cut inside a record. Logs with no readable fix must throw, and a table of file
 * heads checks looks_like_igc.
 */
#include "igc/igc_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/memory_stream.h"
#include "tests/track_file_text.h"

namespace tracks {
namespace {

const std::string kStart =
    "AXCT7f3a2b1c\r\nHFDTE230394\r\nHFPLTPILOT:Someone\r\n";

// A B record at 48.1173 N 11.516667 E with the given time and its CR LF.
std::string fix(const char* time, const char* validity = "A") {
  // "4807038N01131000E" is 48 + 7038/60000 = 48.1173 N and 11 + 31000/60000 = 11.516667 E, the
  // pair that at() prints.
  return std::string("B") + time + "4807038N01131000E" + validity +
         "0054500561\r\n";
}

TrackFile read(const std::string& bytes) { return read_with(read_igc, bytes); }

std::string at(const char* time) {
  return std::string("48.117300 11.516667 ") + time;
}

TEST(IgcReader, FixesDatesAndDamage) {
  struct Case {
    const char* what;
    std::string log;
    std::string points;
    std::string warnings;
  };
  const Case cases[] = {
      {"B records with the date of HFDTE, 2D fixes too, extensions after",
       kStart + "I023638FXA3940SIU\r\n" + fix("123519") + fix("123520", "V") +
           "B1235214807038S01131000WA0054500561012\r\n",
       at("1994-03-23T12:35:19.000") + ";" + at("1994-03-23T12:35:20.000") +
           ";-48.117300 -11.516667 1994-03-23T12:35:21.000",
       ""},
      {"newer date form, LF alone, midnight crossed twice",
       "AFLA001\nHFDTEDATE:311223,01\n" + fix("235959") + fix("000000") +
           fix("120000") + fix("000001"),
       at("2023-12-31T23:59:59.000") + ";" + at("2024-01-01T00:00:00.000") +
           ";" + at("2024-01-01T12:00:00.000") + ";" +
           at("2024-01-02T00:00:01.000"),
       ""},
      {"no date: positions without a time",
       "AXCT7f3a2b1c\r\nHFDTE\r\n" + fix("120000") + fix("120001"),
       at("-") + ";" + at("-"),
       "2 B records before any date kept without a time, the first at line 3"},
      {"malformed fields and short lines passed over",
       kStart + fix("120000") + fix("1200x1") + fix("250002") +
           "B1200034807038Q01131000EA0054500561\r\n"
           "B1200044860000N01131000EA0054500561\r\n"
           "B1200059100000N01131000EA0054500561\r\n"
           "B1200064807038N18100000EA0054500561\r\n"
           "B1200074807038N01131000EX0054500561\r\n"
           "B1200084807038N01131000EA00545005x1\r\n"
           "B1200094807038N01131000EA-0012-0005\r\n"
           "B1200104807038N01131000EA00545\r\n" +
           fix("120011"),
       at("1994-03-23T12:00:00.000") + ";" + at("1994-03-23T12:00:09.000") +
           ";" + at("1994-03-23T12:00:11.000"),
       "9 B records with a malformed field passed over, the first at line 5"},
      {"a file cut in the middle of a B record",
       kStart + fix("120000") + "B1200014807038N011",
       at("1994-03-23T12:00:00.000"),
       "file ends inside the B record at line 5, which is passed over"},
  };
  for (const Case& c : cases) {
    TrackFile file = read(c.log);
    EXPECT_EQ(points_text(file), c.points) << c.what;
    EXPECT_EQ(warnings_text(file), c.warnings) << c.what;
  }
}

TEST(IgcReader, NoReadableFixIsAnError) {
  // An empty file, headers alone, and one B record too short to read: none yields a point.
  for (const std::string& log :
       {std::string(), kStart, kStart + "B12000\r\n"}) {
    EXPECT_THROW(read(log), TrackFileError);
  }
}

TEST(IgcReader, RecognisedByItsFirstLines) {
  struct Case {
    std::string head;
    bool igc;
  };
  // "A quick note" fails at the space in the maker bytes. The fourth head has a B record where the
  // H record must be, "AXCT7f3a2b1c" has no line end, and "AXC\x01" holds a control byte.
  const Case cases[] = {
      {kStart, true},
      {"\xEF\xBB\xBF"
       "AFLA001\nHFDTEDATE:311223,01\n",
       true},
      {"A quick note\nHere\n", false},
      {"AXCT7f3a2b1c\r\nB1200004807038N01131000EA0054500561\r\n", false},
      {"AXCT7f3a2b1c", false},
      {"AXC\x01"
       "7f\r\nHFDTE230394\r\n",
       false},
      {"OziExplorer Track Point File Version 2.1\r\nWGS 84\r\n", false},
      {"$GPGGA,120000,4807.038,N,01131.000,E,1\r\n", false},
      {"<?xml version=\"1.0\"?>\n<gpx>", false},
      {"", false},
  };
  for (const Case& c : cases) {
    FileHead head = head_of(c.head);
    EXPECT_EQ(looks_like_igc(head), c.igc) << c.head;
  }
}

}  // namespace
}  // namespace tracks
