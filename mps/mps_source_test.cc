/*
 * Checks MpsSource on files built byte by byte with the mps_file helpers and served from memory,
 * from a pipe or from a real file. The groups cover the semicircle conversion, the header check,
 * the record walk, reading inside one track record, whole point sequences with restarts, and a
 * converter run whose input shrinks between its two passes. Each test that drives the walk calls
 * check_header first, because that call records the first record position that the walk and
 * restart begin from. Messages go to a CapturedConsole, so every case can also require the exact
 * text printed, which is usually none.
 */
#include "mps/mps_source.h"
#include "core/console.h"
#include "core/run_error.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/run.h"
#include "tests/memory_stream.h"
#include "tests/mps_file.h"

namespace tracks {
namespace {

using mps_file::header;
using mps_file::int32;
using mps_file::point;
using mps_file::record;
using mps_file::Semicircles;
using mps_file::track;
using mps_file::track_front;
using namespace std::string_literals;

// Messages printed by a source, read back as text.
class CapturedConsole {
 public:
  // file_ is declared before console_, so the temporary file already exists when console_ is built
  // on it; fclose in the destructor ends it, and a tmpfile leaves nothing on disk.
  CapturedConsole() : file_(std::tmpfile()), console_(file_) {}
  ~CapturedConsole() { std::fclose(file_); }
  Console& console() { return console_; }
  std::FILE* file() { return file_; }
  std::string text() {
    // Flushing and rewinding first makes everything printed so far, through console_ or through
    // file(), readable from the first byte; reading up to EOF leaves the position at the end for
    // any later output.
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    int c;
    while ((c = std::fgetc(file_)) != EOF) text += static_cast<char>(c);
    return text;
  }

 private:
  std::FILE* file_;
  Console console_;
};

// Exact degrees of a value in semicircles, by another route than the code's.
double degrees(std::int32_t semicircles) {
  // ldexp divides by 2^31 exactly, so only the multiplication by 180 rounds: 1 << 30 gives 0.5 and
  // then 90.0, and INT32_MIN gives -1.0 and then -180.0.
  return std::ldexp(static_cast<double>(semicircles), -31) * 180.0;
}

// ---- semicircles_to_degrees ----

struct DegreesCase {
  std::int32_t semicircles;
  double degrees;
};

// Names each instance by its semicircles in gtest's output.
void PrintTo(const DegreesCase& c, std::ostream* os) { *os << c.semicircles; }

class SemicirclesTest : public testing::TestWithParam<DegreesCase> {};

TEST_P(SemicirclesTest, ConvertsExactly) {
  // The doubles must match exactly, so each expected value has to be the single correctly rounded
  // result.
  EXPECT_EQ(GetParam().degrees, semicircles_to_degrees(GetParam().semicircles));
}

// The extremes pin the range: INT32_MIN maps to exactly -180, while INT32_MAX stops one step short
// of 180, so +180 never comes out.
INSTANTIATE_TEST_SUITE_P(
    Values, SemicirclesTest,
    testing::Values(DegreesCase{0, 0.0}, DegreesCase{1, 180.0 / 2147483648.0},
                    DegreesCase{-1, -180.0 / 2147483648.0},
                    DegreesCase{1 << 30, 90.0}, DegreesCase{-(1 << 30), -90.0},
                    DegreesCase{INT32_MIN, -180.0},
                    DegreesCase{INT32_MAX, 180.0 - 180.0 / 2147483648.0},
                    DegreesCase{665123408, degrees(665123408)}));

// ---- check_header ----

struct HeaderCase {
  const char* name;
  std::string bytes;
  const char* message;  // nullptr: the header passes
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class CheckHeaderTest : public testing::TestWithParam<HeaderCase> {};

// A header that passes leaves the stream, the next record position and the start position all at
// 6, just past the six header bytes, with no track open.
TEST_P(CheckHeaderTest, ChecksSixBytes) {
  const HeaderCase& c = GetParam();
  auto in = memory_stream(c.bytes);
  CapturedConsole out;
  MpsSource source(out.console());
  if (c.message == nullptr) {
    source.check_header(*in);
    EXPECT_EQ(6, in->tell());
    EXPECT_EQ(6, source.next_record_position());
    EXPECT_EQ(6, source.start_position(*in));
    EXPECT_EQ(MpsSource::no_track, source.track_state());
    return;
  }
  try {
    source.check_header(*in);
    FAIL() << "header accepted";
  } catch (const RunError& error) {
    // 2 is the status carried by every RunError that check_header throws here, whatever the
    // message.
    EXPECT_EQ(2, error.status());
    EXPECT_STREQ(c.message, error.what());
  }
}

// Length is checked before content: five bytes give the read error even when they are wrong, while
// six wrong bytes give the format error; records after a valid header do not matter, because only
// six bytes are read.
INSTANTIATE_TEST_SUITE_P(
    Headers, CheckHeaderTest,
    testing::Values(
        HeaderCase{"exact", header(), nullptr},
        HeaderCase{"followed by records", header() + track("a", {}), nullptr},
        HeaderCase{"empty", "", "Input file read error!\n"},
        HeaderCase{"five bytes", "MsRcd", "Input file read error!\n"},
        HeaderCase{"lower case", std::string("msrcd\0", 6),
                   "Incorrect file format!\n"},
        HeaderCase{"one letter upper", std::string("MsRcD\0", 6),
                   "Incorrect file format!\n"},
        HeaderCase{"sixth byte not NUL", "MsRcd\x01",
                   "Incorrect file format!\n"},
        HeaderCase{"five bytes wrong", "MsRcx", "Input file read error!\n"}));

// The header is valid here. check_header throws only because tell fails on a pipe, so no first
// record position can be recorded.
TEST(CheckHeaderTest, APipeCannotTellTheFirstRecord) {
  auto in = pipe_stream(header() + track("a", {{1, 2}, {3, 4}}));
  CapturedConsole out;
  MpsSource source(out.console());
  try {
    source.check_header(*in);
    FAIL() << "header accepted";
  } catch (const RunError& error) {
    EXPECT_EQ(2, error.status());
    EXPECT_STREQ("Input file tell error!\n", error.what());
  }
}

// ---- find_track_record ----

struct WalkStep {
  MpsSource::WalkResult result;
  std::int64_t next_position;  // next_record_position afterwards
  std::int64_t tell = -1;      // the input's position afterwards, if checked
};

struct WalkCase {
  std::string name;
  std::string records;  // after the header
  std::vector<WalkStep> steps;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class WalkTest : public testing::TestWithParam<WalkCase> {};

// The steps run in order on one source, so each walk starts from the next_record_position the
// previous step left; this is how the cases show a stopped walk failing the same way again.
TEST_P(WalkTest, VisitsRecordsInOrder) {
  const WalkCase& c = GetParam();
  auto in = memory_stream(header() + c.records);
  CapturedConsole out;
  MpsSource source(out.console());
  source.check_header(*in);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const WalkStep& step = c.steps[i];
    EXPECT_EQ(step.result, source.find_track_record(*in)) << "step " << i;
    EXPECT_EQ(step.next_position, source.next_record_position())
        << "step " << i;
    // tell is compared only when a step gives one, mostly after kTrackFound, where the input must
    // sit right after the type byte.
    if (step.tell >= 0) {
      EXPECT_EQ(step.tell, in->tell()) << "step " << i;
    }
  }
}

std::vector<WalkCase> walk_cases() {
  // 4 bytes of length, the type byte, "a" with its NUL, the 5 bytes and the 4-byte count; as the
  // first record it is found with the input at 11 and the next record at 22.
  const std::string empty_track = track("a", {});  // 16 bytes
  // A track record wrapped inside a 'W' record: the walk hops over it whole and never reports the
  // track inside.
  const std::string hidden = record('W', track("x", {{1, 2}}));
  const std::int64_t after_hidden =
      6 + static_cast<std::int64_t>(hidden.size());
  // A record of length INT32_MAX at 6 puts the next record here, because the length field and type
  // byte add 5; this is past 2^31 - 1.
  const std::int64_t beyond = 6 + std::int64_t{INT32_MAX} + 5;
  using W = MpsSource::WalkResult;
  // Traces: two zero-length 'T' records of 5 bytes each are passed over, so the track is found at
  // 16 with the input left at 21. A length of -1 sends the next record to 6 + 5 - 1 = 10, the
  // following track's length field. After int32(-4) the walk goes to 7, where the bytes FF FF FF
  // 'W' read as 0x57ffffff and no type byte follows. A length of INT32_MAX - 11 lands exactly on
  // 2^31 - 1, which is still sought.
  return {
      {"nothing after the header",
       "",
       {{W::kLengthCut, 6}, {W::kLengthCut, 6}}},
      {"length cut short", "\x03\x00", {{W::kLengthCut, 6}}},
      {"type byte missing",
       int32(3),
       {{W::kTypeMissing, 14}, {W::kLengthCut, 14}}},
      {"zero-length records skip their type byte",
       record(0, 'T', "") + record(0, 'T', "") + empty_track,
       {{W::kTrackFound, 32, 21}, {W::kLengthCut, 32}}},
      {"other types pass over their payload",
       hidden + empty_track,
       {{W::kTrackFound, after_hidden + 16, after_hidden + 5},
        {W::kLengthCut, after_hidden + 16}}},
      {"several track records",
       empty_track + hidden + empty_track,
       {{W::kTrackFound, 22, 11},
        {W::kTrackFound, after_hidden + 32, after_hidden + 21}}},
      {"a length of -1 steps forward to the type byte",
       int32(-1) + empty_track,
       {{W::kTrackFound, 26, 15}, {W::kLengthCut, 26}}},
      {"a length past the end of the file",
       int32(-4) + "W",
       {{W::kTypeMissing, 7 + 0x57ffffff + 5},
        {W::kLengthCut, 7 + 0x57ffffff + 5}}},
      {"a length of -5 ends the walk",
       record(-5, 'T', "") + empty_track,
       {{W::kLengthBackward, 6}, {W::kLengthBackward, 6}}},
      {"a length of -6 ends the walk",
       record(-6, 'W', "") + empty_track,
       {{W::kLengthBackward, 6}}},
      {"the lowest length ends the walk",
       record(INT32_MIN, 'T', "") + empty_track,
       {{W::kLengthBackward, 6}}},
      {"a negative length after a track",
       empty_track + record(-5, 'T', ""),
       {{W::kTrackFound, 22, 11},
        {W::kLengthBackward, 22},
        {W::kLengthBackward, 22}}},
      {"a track record past 2^31 - 1 is the last",
       record(INT32_MAX, 'T', ""),
       {{W::kTrackFound, beyond, 11},
        {W::kBadPosition, beyond},
        {W::kBadPosition, beyond}}},
      {"a position past 2^31 - 1 is not sought",
       record(INT32_MAX, 'W', ""),
       {{W::kBadPosition, beyond}}},
      {"a position of 2^31 - 1 is sought",
       record(INT32_MAX - 11, 'W', ""),
       {{W::kLengthCut, INT32_MAX}}},
  };
}

INSTANTIATE_TEST_SUITE_P(Records, WalkTest, testing::ValuesIn(walk_cases()));

// ---- parse_point ----

struct ParseCase {
  std::string name;
  std::string payload;  // the track record after its type byte
  std::vector<MpsSource::ReadResult> results;
  MpsSource::TrackState state;  // afterwards
  std::int32_t points_left;     // afterwards
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParsePointTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParsePointTest, ReadsTheTrackRecord) {
  const ParseCase& c = GetParam();
  // The length field is never compared with what is read.
  auto in = memory_stream(header() + record(1, 'T', c.payload));
  CapturedConsole out;
  MpsSource source(out.console());
  source.check_header(*in);
  // If the walk fails, the case stops here, because every parse_point call would then answer only
  // kNoTrackOpen.
  ASSERT_EQ(MpsSource::WalkResult::kTrackFound, source.find_track_record(*in));
  TrackPoint point;
  for (std::size_t i = 0; i < c.results.size(); ++i) {
    EXPECT_EQ(c.results[i], source.parse_point(*in, point)) << "call " << i;
  }
  EXPECT_EQ(c.state, source.track_state());
  EXPECT_EQ(c.points_left, source.points_left());
  // parse_point reports only through its result; the printed message belongs to read_point.
  EXPECT_EQ("", out.text());
}

std::vector<ParseCase> parse_cases() {
  // One point is 31 bytes: 4 of latitude, 4 of longitude and the 23-byte tail.
  const std::string p = point({100, 200});
  const std::string name150(150, 'n');
  const std::string five("\x01\x00\x00\x00\x00", 5);
  using S = MpsSource::TrackState;
  using R = MpsSource::ReadResult;
  // Head failures leave the state at track_found, and a negative count stays in points_left. A
  // failure inside a point leaves the state at in_points with the count already lowered; with a
  // count of 5, two points are read, and the third attempt lowers the count to 2 and fails. A
  // point whose tail is cut by the file's end still counts as read.
  return {
      {"empty name, no points",
       track_front("", 0),
       {R::kRecordDone},
       S::no_track,
       0},
      {"name of 150 characters",
       track_front(name150, 1) + p,
       {R::kPoint},
       S::no_track,
       0},
      {"name of 151 characters",
       track_front(name150 + "n", 1) + p,
       {R::kNameTooLong},
       S::track_found,
       0},
      {"name cut short", "Track", {R::kNameCut}, S::track_found, 0},
      {"five bytes cut short",
       "a\0\x01\x00"s,
       {R::kNameTailCut},
       S::track_found,
       0},
      {"count cut short",
       "a\0"s + five + "\x01\x00",
       {R::kCountCut},
       S::track_found,
       0},
      {"count -1",
       track_front("a", -1) + p,
       {R::kNegativeCount},
       S::track_found,
       -1},
      {"lowest count",
       track_front("a", INT32_MIN),
       {R::kNegativeCount},
       S::track_found,
       INT32_MIN},
      {"two points",
       track_front("a", 2) + p + p,
       {R::kPoint, R::kPoint},
       S::no_track,
       0},
      {"latitude cut short",
       track_front("a", 2) + p + "\x01\x02\x03",
       {R::kPoint, R::kLatitudeCut},
       S::in_points,
       0},
      {"longitude cut short",
       track_front("a", 2) + p + int32(5) + "\x01",
       {R::kPoint, R::kLongitudeCut},
       S::in_points,
       0},
      {"count beyond the points",
       track_front("a", 5) + p + p,
       {R::kPoint, R::kPoint, R::kLatitudeCut},
       S::in_points,
       2},
      {"tail of the last point cut",
       track_front("a", 2) + p + point({1, 2}, 4),
       {R::kPoint, R::kPoint},
       S::no_track,
       0},
      {"tail cut before the last point",
       track_front("a", 3) + point({1, 2}, 0),
       {R::kPoint, R::kLatitudeCut},
       S::in_points,
       1},
  };
}

INSTANTIATE_TEST_SUITE_P(Tracks, ParsePointTest,
                         testing::ValuesIn(parse_cases()));

TEST(ParsePointTest, NeedsAnOpenTrackRecord) {
  auto in = memory_stream(header() + track("a", {{1, 2}}));
  CapturedConsole out;
  MpsSource source(out.console());
  source.check_header(*in);
  TrackPoint point;
  // No walk has run, so the state is still no_track from construction and parse_point refuses
  // before touching the input.
  EXPECT_EQ(MpsSource::ReadResult::kNoTrackOpen,
            source.parse_point(*in, point));
  EXPECT_EQ(6, in->tell());  // nothing read
}

// ---- read_point ----

struct ReadCase {
  std::string name;
  std::string records;  // after the header
  std::vector<Semicircles> points;
  std::string messages;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadPointTest : public testing::TestWithParam<ReadCase> {};

// Reads every point, checking each against the expected sequence.
void expect_points(MpsSource& source, InputStream& in,
                   const std::vector<Semicircles>& points) {
  TrackPoint point;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The same point is reused on every call, and both ends of its name are marked before each
    // read. Finding NUL there therefore shows that read_point cleared the name on this call.
    point.name[0] = 'x';
    point.name[159] = 'x';
    ASSERT_EQ(0, source.read_point(in, point)) << "point " << i;
    EXPECT_EQ(degrees(points[i].latitude), point.latitude) << "point " << i;
    EXPECT_EQ(degrees(points[i].longitude), point.longitude) << "point " << i;
    EXPECT_EQ('\0', point.name[0]);
    EXPECT_EQ('\0', point.name[159]);
  }
  // -1 must follow the last expected point at once, so one extra point fails the test.
  EXPECT_EQ(-1, source.read_point(in, point));
}

TEST_P(ReadPointTest, DeliversThePointsOfTrackRecords) {
  const ReadCase& c = GetParam();
  auto in = memory_stream(header() + c.records);
  CapturedConsole out;
  MpsSource source(out.console());
  source.check_header(*in);
  expect_points(source, *in, c.points);
  // The text is compared whole, so a case expecting "" requires that nothing at all was printed.
  EXPECT_EQ(c.messages, out.text());
}

std::vector<ReadCase> read_cases() {
  const Semicircles a{665123408, 448824082};
  // b holds both int32 extremes and c holds exact powers of two: they give -180 and just under
  // 180, then -90 and 45 degrees.
  const Semicircles b{INT32_MIN, INT32_MAX};
  const Semicircles c{-(1 << 30), 1 << 29};
  const Semicircles d{26, 0x57};  // read by the walk as length 26, type 'W'
  const std::string front = track_front("short", 3);
  // A track record that cannot be read prints this once, after the points already delivered, and
  // the records after it are never reached. Walk failures, such as a length of -5 or a cut length
  // field, end the input silently.
  const std::string error = "Track read error!\n";
  // In the first case, the 'W' record's hidden track, the empty track and the zero-length 'T'
  // record add no points. In the last case, the stated length covers only front and point(a), so
  // the walk resumes at the first point(d). Since 5 + 26 = 31, one point's size, each hop lands on
  // the next point and then on track "next".
  return {
      {"records of every kind, in file order",
       record('D', "d") + record(0, 'T', "") + track("one", {a, b}) +
           record('W', track("hidden", {c})) + track("", {}) +
           track("two", {c}) + record('V', "\x00\x01"s),
       {a, b, c},
       ""},
      {"only empty track records", track("a", {}) + track("b", {}), {}, ""},
      {"name of 150 characters",
       track(std::string(150, 'n'), {a, b}),
       {a, b},
       ""},
      {"name of 151 characters ends the input",
       track("a", {a}) + track(std::string(151, 'n'), {b}) + track("c", {c}),
       {a},
       error},
      {"latitude cut short",
       record('T', track_front("a", 3) + point(a) + point(b) + "\x01\x02"),
       {a, b},
       error},
      {"longitude cut short",
       record('T', track_front("a", 3) + point(a) + point(b) + int32(1)),
       {a, b},
       error},
      {"count beyond the points",
       record('T', track_front("a", 9) + point(a) + point(b)),
       {a, b},
       error},
      {"tail of the last point cut",
       record('T', track_front("a", 2) + point(a) + point(b, 0)),
       {a, b},
       ""},
      {"tail cut before the last point",
       record('T', track_front("a", 3) + point(a) + point(b, 7)),
       {a, b},
       error},
      {"negative count ends the input",
       track("a", {a}) + record('T', track_front("b", -1)) + track("c", {b}),
       {a},
       error},
      {"a length of -5 ends the input",
       track("a", {a}) + record(-5, 'T', "") + track("c", {b}),
       {a},
       ""},
      {"the lowest length ends the input",
       track("a", {a}) + record(INT32_MIN, 'T', "") + track("c", {b}),
       {a},
       ""},
      {"a length field cut short ends the input",
       track("a", {a, b}) + "\x05\x00",
       {a, b},
       ""},
      // The walk goes on inside the points just read: at the second point,
      // whose bytes pass for an other record of length 26, and so on.
      {"a length shorter than the contents",
       record(static_cast<std::int32_t>(front.size()) + 31, 'T',
              front + point(a) + point(d) + point(d)) +
           track("next", {c}),
       {a, d, d, c},
       ""},
  };
}

INSTANTIATE_TEST_SUITE_P(Files, ReadPointTest, testing::ValuesIn(read_cases()));

TEST(ReadPointTest, RestartGivesTheSameSequence) {
  const std::vector<Semicircles> points = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  auto in =
      memory_stream(header() + track("a", {points[0], points[1]}) +
                    record('W', "xyz") + track("b", {points[2], points[3]}));
  CapturedConsole out;
  MpsSource source(out.console());
  source.check_header(*in);
  TrackPoint point;
  // Stop in the middle of the second record, as a pass may.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(0, source.read_point(*in, point));
  EXPECT_EQ(MpsSource::in_points, source.track_state());
  EXPECT_EQ(6, source.start_position(*in));
  // restart ignores its argument and goes back to the position check_header recorded, here 6.
  source.restart(6);
  EXPECT_EQ(MpsSource::no_track, source.track_state());
  EXPECT_EQ(6, source.next_record_position());
  expect_points(source, *in, points);
  // And once more after the end.
  source.restart(6);
  expect_points(source, *in, points);
}

TEST(ReadPointTest, RecordsAcrossBufferBlocks) {
  // Large other records make the walk leave the buffered block; long tracks
  // make points straddle block edges.
  std::vector<Semicircles> expected;
  std::string records;
  for (int r = 0; r < 4; ++r) {
    std::vector<Semicircles> points;
    // 3001 points of 31 bytes make each track 93031 bytes of points, and every coordinate is
    // distinct, so a point lost or repeated at a block edge breaks the comparison.
    for (int i = 0; i < 3001; ++i) {
      points.push_back({r * 100000 + i, -(r * 100000 + i)});
    }
    expected.insert(expected.end(), points.begin(), points.end());
    // The 'W' records grow by one byte each, which shifts where every later record falls within a
    // block.
    records += track("t", points) + record('W', std::string(70001 + r, 'w'));
  }
  auto in = memory_stream(header() + records);
  CapturedConsole out;
  MpsSource source(out.console());
  source.check_header(*in);
  expect_points(source, *in, expected);
  // The second pass must give the same sequence after the first has read the input to its end.
  source.restart(6);
  expect_points(source, *in, expected);
  EXPECT_EQ("", out.text());
}

// ---- through the core ----

// A source whose file is cut down between the two passes, as when another
// program rewrites it while Keswin runs.  Elsewhere the tests reach the
// converting pass's failure with ShortSecondPass (tests/short_second_pass.h);
// only a real cut makes the .mps source fail inside a track record in that
// pass, printing its own message before the core's.
class ShrinkingSource : public MpsSource {
 public:
  ShrinkingSource(Console& console, std::string path, std::uintmax_t size)
      : MpsSource(console), path_(std::move(path)), size_(size) {}
  // Truncating before delegating makes everything the second pass reads come from the shortened
  // file.
  void restart(std::int64_t start_position) override {
    std::filesystem::resize_file(path_, size_);
    MpsSource::restart(start_position);
  }

 private:
  std::string path_;
  std::uintmax_t size_;
};

struct ShrinkCase {
  std::string name;
  std::size_t cut;  // bytes of the track record left
  std::string messages;
};

void PrintTo(const ShrinkCase& c, std::ostream* os) { *os << c.name; }

class ConvertingPassTest : public testing::TestWithParam<ShrinkCase> {};

TEST_P(ConvertingPassTest, MissingPointsEndTheRunWithStatus13) {
  const ShrinkCase& c = GetParam();
  std::string dir =
      (std::filesystem::temp_directory_path() / "mps-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in dir's own buffer, so afterwards dir names the directory it
  // created.
  ASSERT_NE(nullptr, mkdtemp(dir.data()));
  const std::string input = dir + "/in.mps";
  const std::string output = dir + "/out.bin";
  // The first record is larger than the input buffer, so the second pass
  // must go back to the file for the track record.
  const std::string front = header() + record('W', std::string(70000, 'w'));
  {
    // Each ofstream is a temporary that is flushed and closed at the end of its statement, so both
    // files are complete before run_converter opens them.
    std::ofstream(input, std::ios::binary)
        << front + track("a", {{1 << 29, 1 << 28}, {2, 2}, {3, 3}});
    // The output starts out holding "keep me", and the end of the test requires a failed run to
    // leave it unchanged.
    std::ofstream(output, std::ios::binary) << "keep me";
  }
  CapturedConsole out;
  // What is kept is the header, the 'W' record and c.cut bytes of the track record.
  ShrinkingSource source(out.console(), input, front.size() + c.cut);
  const ProgramInfo program = {"banner\n", "notice\n", "usage\n", false};
  EXPECT_EQ(13,
            run_converter(program, source, {input, output, "/d0"}, out.file()));
  // The core's three opening lines come first, then the case's messages, all in print order on the
  // one captured file.
  EXPECT_EQ("Input  file: " + input + " \nOutput file: " + output +
                " \nTrack breaking distance: 0 \n" + c.messages,
            out.text());
  std::ifstream kept(output, std::ios::binary);
  std::stringstream bytes;
  bytes << kept.rdbuf();
  EXPECT_EQ("keep me", bytes.str());
  std::filesystem::remove_all(dir);
}

// With a cut of 0 the track record is gone, and only the core's message appears. With 16 + 31 + 6,
// the record keeps its 16-byte front, the first point and 6 bytes of the second: the latitude
// reads but the longitude is cut, so "Track read error!" comes before the core's message. 1 << 29
// and 1 << 28 semicircles are the printed 45 and 22.5 degrees.
INSTANTIATE_TEST_SUITE_P(
    Cuts, ConvertingPassTest,
    testing::Values(ShrinkCase{"track record gone", 0,
                               "Input file read error (-1)!\nnum=3\n"},
                    ShrinkCase{"second point cut", 16 + 31 + 6,
                               "Track 1 start at 45.000000 , 22.500000 \n"
                               "Track read error!\n"
                               "Input file read error (-1)!\nnum=2\n"}));

// ---- the sample in examples/ ----

// How examples/sample.mps is made: two walks with a waypoint between them,
// among the records MapSource writes before and after.
std::string sample_file() {
  std::vector<Semicircles> morning, evening;
  for (int i = 0; i < 12; ++i) {
    // The coordinates come from fixed integer formulas, so every run builds the same bytes.
    morning.push_back({560000000 + 2500 * i, 95000000 + 1800 * i + 40 * i * i});
  }
  for (int i = 0; i < 9; ++i) {
    evening.push_back({560400000 - 2200 * i, 95300000 + 2600 * i});
  }
  // The 'W' record's payload: a NUL-ended name, ten NUL bytes and two int32 values. The walk
  // passes over all of it.
  std::string waypoint =
      "Bridge\0"s + std::string(10, '\0') + int32(560200000) + int32(95150000);
  return header() + record('D', "d") + track("Morning walk", morning) +
         record('W', waypoint) + track("Evening walk", evening) +
         record('V', "\x00\x01"s);
}

TEST(SampleTest, ExampleFileFollowsItsRecipe) {
  std::ifstream file(TRACKS_SOURCE_DIR "/examples/sample.mps",
                     std::ios::binary);
  // This stops the test when the file cannot be opened, instead of comparing the recipe with empty
  // text.
  ASSERT_TRUE(file.good());
  std::stringstream bytes;
  bytes << file.rdbuf();
  // The comparison is byte for byte, so the example file and this recipe have to change together.
  EXPECT_EQ(sample_file(), bytes.str());
}

}  // namespace
}  // namespace tracks
