#include "core/point_selection.h"
#include "core/console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/run_error.h"
#include "tests/memory_stream.h"
#include "tests/short_second_pass.h"

namespace tracks {
namespace {

// ---- select_points with a scripted source ----

// Yields the points of a list; the converting pass can be told to fail at
// some points or to run out early, the way a file changed under the run.
class ScriptedSource : public PointSource {
 public:
  explicit ScriptedSource(std::vector<std::pair<double, double>> points)
      : points_(std::move(points)) {}

  void check_header(InputStream&) override {}
  int read_point(InputStream&, TrackPoint& point) override {
    std::size_t i = next_++;
    if (pass_ == 2 && failing_.count(i) != 0) return -7;
    if (i >= points_.size()) return -1;
    clear_name(point);
    point.latitude = points_[i].first;
    point.longitude = points_[i].second;
    return 0;
  }
  void restart(std::int64_t) override {
    pass_ = 2;
    next_ = 0;
  }

  std::set<std::size_t> failing_;

 private:
  std::vector<std::pair<double, double>> points_;
  std::size_t next_ = 0;
  int pass_ = 1;
};

struct Outcome {
  int status = 0;  // 0 when select_points returned
  std::string output;
  std::int32_t stored = 0;
};

Outcome select(PointSource& source, std::int32_t break_distance,
               TrackImage& image, bool report_count = false,
               std::unique_ptr<InputStream> in = nullptr) {
  if (!in) in = memory_stream("");
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  Console console(out);
  PointSelection selection(image, console, break_distance);
  Outcome outcome;
  try {
    selection.select_points(*in, source, report_count);
  } catch (const RunError& error) {
    outcome.status = error.status();
    console.print("%s", error.what());
  }
  std::fclose(out);
  outcome.output.assign(buffer, size);
  std::free(buffer);
  outcome.stored = selection.stored_count();
  return outcome;
}

// Slots read back through the image's decoder; the raw latitude word where
// a test is about the bits themselves.
ImagePoint slot_of(const TrackImage& image, int slot) {
  return TrackImageView(image).slot(slot);
}
std::uint32_t raw_latitude_word(const TrackImage& image, int slot) {
  return TrackImageView(image).latitude_word(slot);
}

// Points whose longitude in thousandths of a degree is their input index.
std::vector<std::pair<double, double>> indexed_points(std::size_t n) {
  std::vector<std::pair<double, double>> points(n);
  for (std::size_t i = 0; i < n; ++i) points[i] = {10.0, i * 0.001};
  return points;
}
std::int64_t index_in_slot(const TrackImage& image, int slot) {
  return std::llround(slot_of(image, slot).longitude() / 0.001);
}

TEST(SelectPointsTest, FewerThanTwoPointsIsTooShort) {
  for (std::size_t n : {0, 1}) {
    ScriptedSource source(indexed_points(n));
    TrackImage image;
    Outcome outcome = select(source, 1000, image, /*report_count=*/true);
    EXPECT_EQ(12, outcome.status);
    EXPECT_EQ("Number of input points: " + std::to_string(n) +
                  " \nToo short input file!\n",
              outcome.output);
  }
}

TEST(SelectPointsTest, TwoPointsMakeOneTrack) {
  ScriptedSource source({{55.5, 37.25}, {55.5001, 37.2501}});
  TrackImage image;
  Outcome outcome = select(source, 1000, image);
  EXPECT_EQ(0, outcome.status);
  EXPECT_EQ("Track 1 start at 55.500000 , 37.250000 \n", outcome.output);
  EXPECT_EQ(2, outcome.stored);
  EXPECT_EQ(coordinate_code(37.25), slot_of(image, 0).longitude_code);
  EXPECT_EQ(0x80000000u | coordinate_code(55.5), raw_latitude_word(image, 0));
  EXPECT_EQ(static_cast<std::uint32_t>(coordinate_code(55.5001)),
            raw_latitude_word(image, 1));
  for (std::size_t i = 24; i < TrackImage::kSize; ++i) {
    ASSERT_EQ(0, image.bytes()[i]) << i;
  }
}

TEST(SelectPointsTest, LatitudeWordsWrapWithin31Bits) {
  ScriptedSource source({{-45, 190}, {-45, -170}, {90, 180}, {-90, -180}});
  TrackImage image;
  ASSERT_EQ(0, select(source, 0, image).status);
  EXPECT_EQ(0x80000000u + 3u * (1u << 29), raw_latitude_word(image, 0));
  EXPECT_EQ(3u * (1u << 29), raw_latitude_word(image, 1));
  EXPECT_EQ(slot_of(image, 0).longitude_code, slot_of(image, 1).longitude_code);
  EXPECT_EQ(1u << 30, raw_latitude_word(image, 2));
  EXPECT_EQ(1u << 30, raw_latitude_word(image, 3));
  EXPECT_EQ(INT32_MIN, slot_of(image, 2).longitude_code);
  EXPECT_EQ(INT32_MIN, slot_of(image, 3).longitude_code);
}

struct ThinningCase {
  std::size_t n;
  std::int32_t stored;
};

void PrintTo(const ThinningCase& c, std::ostream* os) { *os << c.n; }

class ThinningTest : public testing::TestWithParam<ThinningCase> {};

TEST_P(ThinningTest, StoresAtMost9996) {
  const std::size_t n = GetParam().n;
  ScriptedSource source(indexed_points(n));
  TrackImage image;
  Outcome outcome = select(source, 0, image);
  ASSERT_EQ(0, outcome.status) << outcome.output;
  EXPECT_EQ(GetParam().stored, outcome.stored);
  // Input order is kept, and the skipping is even from the start: after the
  // first stored point, every gap is the skip until the excess is gone.
  std::int64_t excess = n > 9996 ? static_cast<std::int64_t>(n) - 9996 : 0;
  std::int64_t skip = (excess + 9994) / 9995;
  std::int64_t expected = 0;
  for (int slot = 0; slot < outcome.stored; ++slot) {
    ASSERT_EQ(expected, index_in_slot(image, slot)) << "slot " << slot;
    expected += 1;
    if (excess > 0) {
      expected += skip;
      excess -= skip;
    }
  }
  EXPECT_EQ(static_cast<std::int64_t>(n), expected);
  for (std::size_t i = slot_offset(9996); i < TrackImage::kSize; ++i) {
    ASSERT_EQ(0, image.bytes()[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ThinningTest,
    testing::Values(ThinningCase{2, 2}, ThinningCase{9996, 9996},
                    ThinningCase{9997, 9996}, ThinningCase{10000, 9996},
                    ThinningCase{19991, 9996}, ThinningCase{19992, 9996},
                    ThinningCase{19993, 9995}, ThinningCase{30001, 9994},
                    ThinningCase{100000, 9990}));

TEST(SelectPointsTest, TenThousandSkipsTheSecondFourthSixthAndEighth) {
  ScriptedSource source(indexed_points(10000));
  TrackImage image;
  ASSERT_EQ(9996, select(source, 0, image).stored);
  const std::int64_t first[] = {0, 2, 4, 6, 8, 9, 10, 11};
  for (int slot = 0; slot < 8; ++slot) {
    EXPECT_EQ(first[slot], index_in_slot(image, slot));
  }
}

TEST(SelectPointsTest, BreaksStartNewTracks) {
  // 0-1 close, 1-2 far apart, 2-3 close, 3-4 far apart.
  ScriptedSource source(
      {{50.0, 10.0}, {50.001, 10.0}, {51.0, 10.0}, {51.001, 10.0}, {52, 10}});
  TrackImage image;
  Outcome outcome = select(source, 1000, image);
  EXPECT_EQ(
      "Track 1 start at 50.000000 , 10.000000 \n"
      "Track 2 start at 51.000000 , 10.000000 \n"
      "Track 3 start at 52.000000 , 10.000000 \n",
      outcome.output);
  const bool starts[] = {true, false, true, false, true};
  for (int slot = 0; slot < 5; ++slot) {
    EXPECT_EQ(starts[slot], slot_of(image, slot).starts_track) << slot;
  }
}

TEST(SelectPointsTest, BreakingOffGivesOneTrack) {
  for (std::int32_t distance : {0, -20}) {
    ScriptedSource source({{50.0, 10.0}, {60.0, 10.0}, {-60.0, 100.0}});
    TrackImage image;
    Outcome outcome = select(source, distance, image);
    EXPECT_EQ("Track 1 start at 50.000000 , 10.000000 \n", outcome.output);
    EXPECT_FALSE(slot_of(image, 1).starts_track);
    EXPECT_FALSE(slot_of(image, 2).starts_track);
  }
}

TEST(SelectPointsTest, BreaksBetweenSkippedPointsMarkTheNextStoredPoint) {
  // 9998 points: the second and the fourth are skipped.  Two jumps lie
  // among them (input 1 -> 2 and 3 -> 4); the stored point 2 takes the first
  // start, and the jump 3 -> 4 marks the stored point 4.  All later points
  // are close together.
  std::vector<std::pair<double, double>> points(9998, {40.0, 5.0});
  points[0] = {10.0, 5.0};
  points[1] = {10.0, 5.0};
  points[2] = {20.0, 5.0};
  points[3] = {20.0, 5.0};
  ScriptedSource source(points);
  TrackImage image;
  Outcome outcome = select(source, 1000, image);
  ASSERT_EQ(9996, outcome.stored);
  EXPECT_EQ(
      "Track 1 start at 10.000000 , 5.000000 \n"
      "Track 2 start at 20.000000 , 5.000000 \n"
      "Track 3 start at 40.000000 , 5.000000 \n",
      outcome.output);
}

TEST(SelectPointsTest, OnlyOnePendingStartBetweenStoredPoints) {
  // 9998 points with a skip of 1; the jumps 1 -> 2 ... are all among points
  // the thinning passes over, and two of them fall before one stored point.
  // 0 stored, 1 skipped, 2 stored, 3 skipped, 4.. stored.
  std::vector<std::pair<double, double>> points(9998, {30.0, 5.0});
  points[0] = {10.0, 5.0};
  points[1] = {20.0, 5.0};  // jump 0 -> 1 (skipped point)
  points[2] = {30.0, 5.0};  // jump 1 -> 2: a start is already pending
  ScriptedSource source(points);
  TrackImage image;
  Outcome outcome = select(source, 1000, image);
  EXPECT_EQ(
      "Track 1 start at 10.000000 , 5.000000 \n"
      "Track 2 start at 30.000000 , 5.000000 \n",
      outcome.output);
}

TEST(SelectPointsTest, StoredPointsFarApartNeedAFarInputPair) {
  // Stored neighbours 2 km apart, but every input step is 1 km or less.
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < 9998; ++i) points.push_back({i * 0.008, 0.0});
  ScriptedSource source(points);
  TrackImage image;
  Outcome outcome = select(source, 1000, image);
  EXPECT_EQ("Track 1 start at 0.000000 , 0.000000 \n", outcome.output);
}

TEST(SelectPointsTest, FailuresInSkipRunsCountAsSkipped) {
  ScriptedSource source(indexed_points(9998));
  source.failing_ = {1};
  TrackImage image;
  Outcome outcome = select(source, 1000, image);
  EXPECT_EQ(0, outcome.status) << outcome.output;
  EXPECT_EQ(9996, outcome.stored);
}

TEST(SelectPointsTest, APointMissingTheSecondTimeEndsTheRun) {
  ScriptedSource points(indexed_points(5));
  ShortSecondPass source(points, 2);
  TrackImage image;
  Outcome outcome = select(source, 0, image);
  EXPECT_EQ(13, outcome.status);
  EXPECT_EQ(
      "Track 1 start at 10.000000 , 0.000000 \n"
      "Input file read error (-1)!\nnum=2\n",
      outcome.output);

  ScriptedSource failing(indexed_points(5));
  failing.failing_ = {0};
  Outcome first = select(failing, 0, image);
  EXPECT_EQ(13, first.status);
  EXPECT_EQ("Input file read error (-7)!\nnum=5\n", first.output);
}

TEST(SelectPointsTest, AStreamThatCannotTellEndsWithStatus11) {
  ScriptedSource source(indexed_points(5));
  TrackImage image;
  Outcome outcome = select(source, 0, image, false, pipe_stream("data"));
  EXPECT_EQ(11, outcome.status);
  EXPECT_EQ("Input file ftell error!\n", outcome.output);
}

// A source that knows its start position but sits on a stream that cannot
// go back to it.
class RecordedStartSource : public ScriptedSource {
 public:
  using ScriptedSource::ScriptedSource;
  std::int64_t start_position(InputStream&) override { return 6; }
};

TEST(SelectPointsTest, AFailedSeekBackEndsWithStatus13) {
  RecordedStartSource source(indexed_points(5));
  TrackImage image;
  Outcome outcome = select(source, 0, image, false, pipe_stream("data"));
  EXPECT_EQ(13, outcome.status);
  EXPECT_EQ("Input file fseek error!\n", outcome.output);
}

}  // namespace
}  // namespace tracks
