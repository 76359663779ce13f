/*
 * Tests the NMEA reader and its sniffer by building logs in memory and comparing the points and
 * warnings read from them with expected text. The helpers sentence, rmc and gga build well-formed
 * sentences with correct checksums, so each case changes only the part under test. Every fixture
 * sentence carries one position, which at turns into the expected point text for a given time.
 * Each table test runs all its cases and names any failing one by its description.
 */
#include "nmea/nmea_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/memory_stream.h"
#include "tests/track_file_text.h"

namespace tracks {
namespace {

// A sentence with its checksum and CR LF: "$" body "*HH\r\n".
std::string sentence(const std::string& body) {
  // The checksum is the XOR of every byte of the body, which lies between the $ and the *; an XOR
  // of bytes stays within 0..255, so it prints as two uppercase hex digits.
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  // Room for "*HH\r\n" and the terminating NUL.
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

// Position, speed, course and variation are fixed; only time, date and status vary.
std::string rmc(const std::string& time, const std::string& date,
                const std::string& status = "A") {
  return sentence("GPRMC," + time + "," + status +
                  ",4807.038,N,01131.000,E,022.4,084.4," + date + ",003.1,W");
}

// A quality of 0 marks no fix; talker lets a case try talkers other than GP.
std::string gga(const std::string& time, const std::string& quality = "1",
                const std::string& talker = "GP") {
  return sentence(talker + "GGA," + time + ",4807.038,N,01131.000,E," +
                  quality + ",08,0.9,545.4,M,46.9,M,,");
}

TrackFile read(const std::string& bytes) { return read_with(read_nmea, bytes); }

// The position of every fixture sentence.
std::string at(const char* time) {
  // 4807.038 N is 48 degrees plus 7.038 minutes, 48 + 7.038 / 60 = 48.117300; 01131.000 E is 11 +
  // 31 / 60 = 11.516667.
  return std::string("48.117300 11.516667 ") + time;
}

// The two sentences of the reader's own description give one fix in 1994, since a two-digit year
// of 94 is at least 80.
TEST(NmeaReader, KnownSentences) {
  TrackFile file = read(
      "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n"
      "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
  EXPECT_EQ(points_text(file), at("1994-03-23T12:35:19.000"));
  EXPECT_TRUE(file.warnings.empty());
}

TEST(NmeaReader, FixesDatesAndDamage) {
  struct Case {
    const char* what;
    std::string log;
    std::string points;
    std::string warnings;
  };
  // In the malformed case, the seven sentences passed over fail on a non-digit in the latitude,
  // hemisphere Q, 60 minutes, latitude 91, day 32, hour 25, and a line ending inside its fields.
  // In the checksum case, *00 is wrong and *5x is not hex, so of the three GGAs only the one
  // without a checksum is taken.
  const Case cases[] = {
      {"RMC and GGA of one fix give one point, either order",
       rmc("120000", "010324") + gga("120000") + gga("120001") +
           rmc("120001", "010324"),
       at("2024-03-01T12:00:00.000") + ";" + at("2024-03-01T12:00:01.000"), ""},
      {"any talker, fractions of a second",
       gga("120000.25", "1", "GN") + gga("120001.5", "2", "BD") +
           sentence("GLRMC,120002.125,A,4807.038,N,01131.000,E,,,010324,,"),
       at("2024-03-01T12:00:00.250") + ";" + at("2024-03-01T12:00:01.500") +
           ";" + at("2024-03-01T12:00:02.125"),
       ""},
      {"invalid fixes and other sentences passed over silently",
       rmc("120000", "010324", "V") + gga("120001", "0") +
           sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1") +
           sentence("PGRMZ,246,f,3") + "$GPRMC,120002,V,,,,,,,,,,N\r\n" +
           "$GPRMC,120004,V\r\n" +
           sentence("GPRMC,120005,A,4807.038,N,01131.000,E,,,010324,,,N") +
           gga("120003"),
       at("-"), "no RMC sentence gives the date: the points keep no time"},
      {"midnight: a GGA past it before the RMC of the new day",
       rmc("235959", "310324") + gga("000000") + rmc("000000", "010424") +
           gga("000001"),
       at("2024-03-31T23:59:59.000") + ";" + at("2024-04-01T00:00:00.000") +
           ";" + at("2024-04-01T00:00:01.000"),
       ""},
      {"GGA fixes before the first date wait for it, across midnight",
       gga("235958") + gga("000000") + gga("000001") + rmc("000001", "010424"),
       at("2024-03-31T23:59:58.000") + ";" + at("2024-04-01T00:00:00.000") +
           ";" + at("2024-04-01T00:00:01.000"),
       ""},
      {"two-digit years", rmc("000000", "311299") + rmc("000000", "010100"),
       at("1999-12-31T00:00:00.000"), ""},
      {"wrong checksums passed over, absent ones taken",
       rmc("120000", "010324") +
           "$GPGGA,120001,4807.038,N,01131.000,E,1,,,,,,,,*00\r\n" +
           "$GPGGA,120002,4807.038,N,01131.000,E,1,,,,,,,,\r\n" +
           "$GPGGA,120003,4807.038,N,01131.000,E,1,,,,,,,,*5x\r\n",
       at("2024-03-01T12:00:00.000") + ";" + at("2024-03-01T12:00:02.000"),
       "2 sentences with a wrong checksum passed over, the first at line 2"},
      {"malformed fields and lines cut short passed over",
       rmc("120000", "010324") +
           sentence("GPGGA,120001,48x7.038,N,01131.000,E,1") +
           sentence("GPGGA,120002,4807.038,Q,01131.000,E,1") +
           sentence("GPGGA,120003,4860.000,N,01131.000,E,1") +
           sentence("GPGGA,120004,9100.000,N,01131.000,E,1") +
           sentence("GPRMC,120005,A,4807.038,N,01131.000,E,,,320324") +
           sentence("GPGGA,250000,4807.038,N,01131.000,E,1") +
           "$GPGGA,120007,4807.0\r\n" + gga("120008"),
       at("2024-03-01T12:00:00.000") + ";" + at("2024-03-01T12:00:08.000"),
       "7 RMC or GGA sentences with a malformed field passed over, the first "
       "at "
       "line 2"},
      {"LF alone, blank lines, bytes before the $",
       "\n\n$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*"
       "6A\n"
       "\x01garbage$GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,"
       "M,,*4D",
       at("1994-03-23T12:35:19.000") + ";" + at("1994-03-23T12:35:20.000"), ""},
      {"a file cut in the middle of a sentence",
       rmc("120000", "010324") +
           "$GPRMC,120001,A,4807.038,N,01131.000,E,,,0103",
       at("2024-03-01T12:00:00.000"),
       "file ends inside the sentence at line 2, which is passed over"},
  };
  // Each failure is labelled with its case's description.
  for (const Case& c : cases) {
    TrackFile file = read(c.log);
    EXPECT_EQ(points_text(file), c.points) << c.what;
    EXPECT_EQ(warnings_text(file), c.warnings) << c.what;
  }
}

// An empty log, a line with no sentence, and a log whose only fixes have status V and quality 0
// each hold no valid fix.
TEST(NmeaReader, NoValidFixIsAnError) {
  for (const std::string& log :
       {std::string(), std::string("hello\n"),
        rmc("120000", "010324", "V") + gga("120000", "0")}) {
    EXPECT_THROW(read(log), TrackFileError);
  }
}

// The third head starts mid-sentence, so its first line is cut and the second line decides; a head
// ending inside a sentence still counts, while a wrong checksum or a malformed address after a $
// does not.
TEST(NmeaReader, RecognisedByItsFirstLines) {
  struct Case {
    std::string head;
    bool nmea;
  };
  const Case cases[] = {
      {gga("120000") + rmc("120000", "010324"), true},
      {"\xEF\xBB\xBF" + rmc("120000", "010324"), true},
      {"0,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n" + gga("120000"), true},
      {sentence("PGRMZ,246,f,3"), true},
      {"$GPGGA,1200", true},  // cut by the end of the head
      {"$GPGGA,120000,4807.038,N,01131.000,E,1*00\r\n", false},
      {"$ ls -l\n", false},
      {"OziExplorer Track Point File Version 2.1\r\nWGS 84\r\n", false},
      {"<?xml version=\"1.0\"?>\n<gpx>", false},
      {"{\"type\": \"FeatureCollection\"}", false},
      {"AXCT7f3a\r\nHFDTE230394\r\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    FileHead head = head_of(c.head);
    EXPECT_EQ(looks_like_nmea(head), c.nmea) << c.head;
  }
}

}  // namespace
}  // namespace tracks
