/*
 * Tests read_fit and looks_like_fit on FIT files built byte by byte, checking the text of the
 * tracks and the number of warnings. FitBuilder appends definition and data messages to one
 * buffer, and file() wraps that buffer in a header holding its size and ends it with a CRC over
 * everything before. u16, u32, semicircles and position write the integers and angles the messages
 * hold. records() gives a builder already holding the usual record definition. read and refusal
 * run read_fit on a memory stream; refusal turns a thrown TrackFileError into its message.
 */
#include "fit/fit_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fit/fit_format.h"
#include "tests/memory_stream.h"
#include "tests/track_file_text.h"

namespace tracks {
namespace {

// Low byte first unless big_endian: 2132 (0x0854) becomes 0x54 0x08.
std::string u16(unsigned value, bool big_endian = false) {
  char lo = static_cast<char>(value & 0xFF), hi = static_cast<char>(value >> 8);
  return big_endian ? std::string{hi, lo} : std::string{lo, hi};
}

// Byte i takes bits 8*i upward, or the reverse order when big_endian: 0x01020304 gives 04 03 02
// 01, or 01 02 03 04.
std::string u32(std::uint32_t value, bool big_endian = false) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) {
    bytes.push_back(
        static_cast<char>(value >> (big_endian ? 24 - 8 * i : 8 * i)));
  }
  return bytes;
}

// 2^31 units per 180 degrees, so 90 degrees is 0x40000000; going through int32 first turns a
// negative angle into its two's-complement bits, so -90 becomes 0xC0000000.
std::uint32_t semicircles(double degrees) {
  return static_cast<std::uint32_t>(
      static_cast<std::int32_t>(degrees * 2147483648.0 / 180.0));
}

// Starts from 0 over the whole string, as file() uses it for the header and for the whole file.
std::uint16_t crc(const std::string& bytes) {
  return fit::crc_update(
      0, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// One field of a definition, written as number, size in bytes and base-type byte, in that order.
struct Field {
  int number;
  int size;
  int base_type;
};

// A FIT file made message by message.
class FitBuilder {
 public:
  // Header byte, a reserved zero, the byte-order byte (1 for big-endian), the global number in
  // that order, then a count and the field triples: define(0, 20, kRecordFields) gives 0x40 0x00
  // 0x00 0x14 0x00 0x03 and nine field bytes.
  FitBuilder& define(int local, int global, const std::vector<Field>& fields,
                     bool big_endian = false,
                     const std::vector<Field>& developer = {}) {
    // 0x40 marks a definition, 0x20 is set only when developer fields follow, and the local type
    // fills the low bits.
    data_ += static_cast<char>(0x40 | (developer.empty() ? 0 : 0x20) | local);
    data_ += '\0';
    data_ += static_cast<char>(big_endian ? 1 : 0);
    data_ += u16(static_cast<unsigned>(global), big_endian);
    for (const std::vector<Field>* list : {&fields, &developer}) {
      // With no developer fields, neither their count nor any field is written, matching a header
      // byte without 0x20.
      if (list == &developer && developer.empty()) break;
      data_ += static_cast<char>(list->size());
      for (const Field& f : *list) {
        data_ += {static_cast<char>(f.number), static_cast<char>(f.size),
                  static_cast<char>(f.base_type)};
      }
    }
    return *this;
  }
  // A data message with a normal header, or the given header byte.
  FitBuilder& data(int local, const std::string& bytes) {
    return raw(static_cast<char>(local) + bytes);
  }
  FitBuilder& raw(const std::string& bytes) {
    data_ += bytes;
    return *this;
  }
  // Header, data and CRC.
  std::string file(int header_size = 14) const {
    // Header size, protocol 0x20, profile 2132, data size and ".FIT" make 12 bytes; a 14-byte
    // header adds the CRC of those 12.
    std::string bytes{static_cast<char>(header_size), 0x20};
    bytes += u16(2132) + u32(static_cast<std::uint32_t>(data_.size())) + ".FIT";
    if (header_size == 14) bytes += u16(crc(bytes));
    bytes += data_;
    return bytes + u16(crc(bytes));
  }

 private:
  std::string data_;
};

// The usual record layout: timestamp, latitude, longitude.
const std::vector<Field> kRecordFields = {
    {253, 4, 0x86}, {0, 4, 0x85}, {1, 4, 0x85}};

std::string position(double latitude, double longitude, bool big = false) {
  return u32(semicircles(latitude), big) + u32(semicircles(longitude), big);
}

// Twelve bytes in kRecordFields order: timestamp, latitude, longitude.
std::string record(std::uint32_t time, double latitude, double longitude) {
  return u32(time) + position(latitude, longitude);
}

// Local 0 defined as global 20 with the record layout, then one local-0 data message per entry.
FitBuilder records(const std::vector<std::string>& messages) {
  FitBuilder fit;
  fit.define(0, 20, kRecordFields);
  for (const std::string& m : messages) fit.data(0, m);
  return fit;
}

TrackFile read(const std::string& bytes) {
  TrackFile file;
  read_fit(*memory_stream(bytes), ReadOptions{}, file);
  return file;
}

// Returns "" when nothing is thrown, so a case expecting a message fails visibly.
std::string refusal(const std::string& bytes) {
  try {
    read(bytes);
  } catch (const TrackFileError& error) {
    return error.what();
  }
  return "";
}

// The check string must give 0xBB3D both through crc_update over the buffer and through
// crc_nibbles one byte at a time.
TEST(FitFormat, CrcOfTheCheckString) {
  EXPECT_EQ(crc("123456789"), 0xBB3D);
  std::uint16_t by_nibbles = 0;
  for (char c : std::string("123456789")) {
    by_nibbles = fit::crc_nibbles(by_nibbles, static_cast<unsigned char>(c));
  }
  EXPECT_EQ(by_nibbles, 0xBB3D);
}

TEST(FitReader, LooksLikeFit) {
  // Refused: 11 bytes stop short of the tag at bytes 8 to 11, header size 13 is neither 12 nor 14,
  // and ".FTT" replaces ".FIT".
  const std::string fit = records({}).file();
  const struct {
    std::string head;
    bool fit;
  } cases[] = {
      {fit, true},
      {records({}).file(12), true},
      {fit.substr(0, 11), false},
      {"\x0d" + fit.substr(1), false},
      {fit.substr(0, 8) + ".FTT" + fit.substr(12), false},
  };
  for (const auto& c : cases) {
    FileHead head = head_of(c.head, -1);
    EXPECT_EQ(looks_like_fit(head), c.fit) << c.head.size();
  }
}

// tracks writes each point as "lat lon", with ';' between points and '|' between tracks.
struct FitCase {
  const char* what;
  std::string bytes;
  const char* tracks;
  int warnings;
};

TEST(FitReader, MessagesAndLayouts) {
  // A global-0 message between records is passed over; a latitude of 0x7FFFFFFF or 100 degrees
  // gives no point; field 0 of size 2 and field 1 of size 8 are not read as coordinates;
  // redefining local 0 with longitude first reads 30, 40 as "40 30".
  const FitCase cases[] = {
      {"12-byte header",
       records({record(1, 10, 20), record(2, 11, 21)}).file(12), "10 20;11 21",
       0},
      {"14-byte header, other messages between",
       records({record(1, 10, 20)})
           .define(1, 0, {{0, 1, 0}, {4, 4, 0x86}})
           .data(1, std::string(5, 'x'))
           .data(0, record(2, -11, -21))
           .file(),
       "10 20;-11 -21", 0},
      {"big-endian definition",
       FitBuilder()
           .define(3, 20, {{0, 4, 0x85}, {1, 4, 0x85}}, true)
           .data(3, position(-33, 151, true))
           .file(),
       "-33 151", 0},
      {"no position and off the globe give no point",
       records({u32(1) + u32(0x7FFFFFFF) + u32(semicircles(5)),
                record(2, 100, 5), record(3, 1, 2)})
           .file(),
       "1 2", 0},
      {"fields of odd sizes passed over, a 2-byte position not taken",
       FitBuilder()
           .define(0, 20,
                   {{3, 3, 0x84},
                    {0, 2, 0x85},
                    {0, 4, 0x85},
                    {1, 4, 0x85},
                    {1, 8, 0x85}})
           .data(0, "abc" + std::string("zz") + position(7, 8) + "12345678")
           .file(),
       "7 8", 0},
      {"developer fields passed over",
       FitBuilder()
           .define(2, 20, kRecordFields, false, {{0, 5, 0}, {1, 1, 0}})
           .data(2, record(1, 4, 5) + "devel" + "d")
           .data(2, record(2, 6, 7) + "devel" + "d")
           .file(),
       "4 5;6 7", 0},
      {"a local type defined again",
       records({record(1, 10, 20)})
           .define(0, 20, {{1, 4, 0x85}, {0, 4, 0x85}})
           .data(0, position(30, 40))
           .file(),
       "10 20;40 30", 0},
      {"chained files: a track each",
       records({record(1, 10, 20)}).file() +
           records({record(2, 11, 21)}).file(12),
       "10 20|11 21", 0},
  };
  for (const FitCase& c : cases) {
    TrackFile file = read(c.bytes);
    EXPECT_EQ(tracks_text(file), c.tracks) << c.what;
    EXPECT_EQ(static_cast<int>(file.warnings.size()), c.warnings) << c.what;
  }
}

TEST(FitReader, DamageKeepsThePointsBefore) {
  const std::string good =
      records({record(1, 10, 20), record(2, 11, 21)}).file();
  std::string bad_crc = good;
  // Flipping one bit of the last CRC byte spoils only the check.
  bad_crc.back() ^= 1;
  // Cutting 2 + 5 bytes drops the CRC and five bytes of the second record; 0xc1 is a compressed
  // header of the undefined local 2; the 200-byte field runs past the header's data size; the raw
  // definition of local 1 has byte-order byte 2.
  const FitCase cases[] = {
      {"CRC that does not match", bad_crc, "10 20;11 21", 1},
      {"cut inside a record", good.substr(0, good.size() - 2 - 5), "10 20", 1},
      {"cut before the CRC", good.substr(0, good.size() - 1), "10 20;11 21", 1},
      {"local type with no definition",
       records({record(1, 10, 20)}).data(5, record(2, 11, 21)).file(), "10 20",
       1},
      {"compressed header of a type with no definition",
       records({record(1, 10, 20)}).raw("\xc1").file(), "10 20", 1},
      {"message past the data size",
       records({record(1, 10, 20)})
           .define(1, 0, {{0, 200, 0}})
           .raw(std::string(1, '\x01') + "short")
           .file(),
       "10 20", 1},
      {"unknown byte order",
       records({record(1, 10, 20)}).raw("\x41\x00\x02\x14\x00\x00").file(),
       "10 20", 1},
      {"no FIT file after the first", good + "junk that is no header",
       "10 20;11 21", 1},
  };
  for (const FitCase& c : cases) {
    TrackFile file = read(c.bytes);
    EXPECT_EQ(tracks_text(file), c.tracks) << c.what;
    ASSERT_EQ(static_cast<int>(file.warnings.size()), c.warnings) << c.what;
    // Each case's first warning must give where the damage was, as "at byte".
    EXPECT_NE(file.warnings[0].find("at byte"), std::string::npos) << c.what;
  }
}

TEST(FitReader, RefusesFilesWithNothingToUse) {
  const std::string settings =
      FitBuilder().define(0, 0, {{0, 1, 0}}).data(0, "\x04").file();
  // 13 bytes are one short of a 14-byte header; in the last case, 14 header bytes and a 15-byte
  // definition put the record's header byte at 29, where the cut falls.
  const struct {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"", "damaged FIT header"},
      {"\x0e\x10 just some text here", "damaged FIT header"},
      {settings.substr(0, 13), "damaged FIT header"},
      {settings, "FIT file holds no positions"},
      {records({record(1, 10, 20)}).file().substr(0, 30),
       "FIT file holds no positions (cut short at byte 29)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusal(c.bytes), c.message) << c.bytes.size();
  }
}

TEST(FitReader, Times) {
  // 30 = 0b11110: the offsets 31 and 2 give 31 and 34.
  const std::string bytes =
      FitBuilder()
          .define(1, 20, {{0, 4, 0x85}, {1, 4, 0x85}})
          .data(1, position(1, 1))  // no time yet
          .define(0, 20, kRecordFields)
          .data(0, record(30, 2, 2))
          .raw("\xbf" + position(3, 3))  // compressed, local 1, offset 31
          .raw("\xa2" + position(4, 4))  // offset 2: the next 32 seconds
          .data(0, record(0xFFFFFFFF, 5, 5))
          .file();
  // The first point's local 1 has no timestamp field and none came before it, so it has kNoTime,
  // as 0xFFFFFFFF gives too; other times are epoch plus 1000 per second.
  TrackFile file = read(bytes);
  ASSERT_EQ(file.tracks.size(), 1u);
  std::vector<std::int64_t> times;
  for (const GeoPoint& p : file.tracks[0].points) times.push_back(p.time);
  const std::int64_t epoch = 631065600000;
  EXPECT_EQ(times,
            (std::vector<std::int64_t>{kNoTime, epoch + 30000, epoch + 31000,
                                       epoch + 34000, kNoTime}));
}

TEST(FitReader, SessionsStartTracksByTheirStartTime) {
  // A session (global 18) with its timestamp in field 253 and a start time in field 2.
  const std::vector<Field> session = {{253, 4, 0x86}, {2, 4, 0x86}};
  // Records at 100, 101, 103 and 104, then one session per start, each stamped 200.
  auto sessions_after = [&](const std::vector<std::uint32_t>& starts) {
    FitBuilder fit = records({record(100, 1, 1), record(101, 2, 2),
                              record(103, 3, 3), record(104, 4, 4)});
    fit.define(1, 18, session);
    for (std::uint32_t start : starts) fit.data(1, u32(200) + u32(start));
    return fit.file();
  };
  // A track starts at the first point at or after each start: 102 splits before 103 whatever the
  // sessions' order, 50 and 90 precede every point, and 100 or 0xFFFFFFFF splits nothing.
  const FitCase cases[] = {
      {"one session", sessions_after({100}), "1 1;2 2;3 3;4 4", 0},
      {"two sessions after their records", sessions_after({102, 100}),
       "1 1;2 2|3 3;4 4", 0},
      {"a start before the first point starts no empty track",
       sessions_after({50, 90, 104}), "1 1;2 2;3 3|4 4", 0},
      {"a start with no time is not one", sessions_after({100, 0xFFFFFFFF}),
       "1 1;2 2;3 3;4 4", 0},
  };
  for (const FitCase& c : cases) {
    TrackFile file = read(c.bytes);
    EXPECT_EQ(tracks_text(file), c.tracks) << c.what;
    EXPECT_EQ(static_cast<int>(file.warnings.size()), c.warnings) << c.what;
  }
}

// The same file must read from a pipe_stream as from a memory stream.
TEST(FitReader, ReadsFromAPipe) {
  TrackFile file;
  read_fit(*pipe_stream(records({record(1, 10, 20)}).file()), ReadOptions{},
           file);
  EXPECT_EQ(tracks_text(file), "10 20");
}

}  // namespace
}  // namespace tracks
