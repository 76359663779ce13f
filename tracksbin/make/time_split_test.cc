/*
 * Tests split_by_time first on single synthetic tracks from a table of minute sequences, checking
 * the pieces' point indices and both counters. It then runs several tracks at once to check order,
 * the route flag and extreme times.
 */
#include "tracksbin/make/time_split.h"

#include <limits>

#include <gtest/gtest.h>

#include "tracksbin/make/choose_test_support.h"

namespace tracks {
namespace {

using test::kUntimed;
using test::numbers;
using test::track_at_minutes;
using Shape = std::vector<std::vector<int>>;

// UTC+3: local midnight falls at minute 1260 of the test's UTC day.
TEST(SplitByTime, CutsAtLocalMidnightAndAtGaps) {
  struct Case {
    const char* name;
    bool days;
    std::int64_t gap_minutes;
    std::vector<std::int64_t> minutes;
    Shape shape;
    std::uint64_t day_splits, gap_splits;
  };
  // In "gaps", 5 to 16 is 11 minutes, which is over 10, so index 2 starts a piece. Untimed index 4
  // is passed over, so 20 to 40 cuts before index 5 and index 4 stays behind. In "both rules count
  // once", 1200 and 1300 straddle midnight at 1260 and lie 100 minutes apart, yet count as one day
  // split.
  const Case cases[] = {
      {"midnight", true, 0, {1250, 1259, 1261, 1270}, {{0, 1}, {2, 3}}, 1, 0},
      {"untimed stay with the earlier day",
       true,
       0,
       {1259, kUntimed, kUntimed, 1261},
       {{0, 1, 2}, {3}},
       1,
       0},
      {"untimed never cut",
       true,
       1,
       {kUntimed, kUntimed, kUntimed},
       {{0, 1, 2}},
       0,
       0},
      {"same day", true, 0, {0, 600, 1259}, {{0, 1, 2}}, 0, 0},
      {"two midnights", true, 0, {0, 1300, 2800}, {{0}, {1}, {2}}, 2, 0},
      {"back over midnight",
       true,
       0,
       {1261, 1259, 1261},
       {{0}, {1}, {2}},
       2,
       0},
      {"gaps",
       false,
       10,
       {0, 5, 16, 20, kUntimed, 40},
       {{0, 1}, {2, 3, 4}, {5}},
       0,
       2},
      {"exactly the gap", false, 10, {0, 10, 20}, {{0, 1, 2}}, 0, 0},
      {"a clock going back", false, 10, {100, 80, 85}, {{0}, {1, 2}}, 0, 1},
      {"both rules count once", true, 10, {1200, 1300}, {{0}, {1}}, 1, 0},
      {"no rule", false, 0, {0, 1300, 5000}, {{0, 1, 2}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Track> tracks{track_at_minutes(c.minutes)};
    // 180 minutes ahead of UTC, which places local midnight at minute 1260.
    LocalTime local = LocalTime::fixed(180);
    TimeSplitCounts counts =
        split_by_time(tracks, {c.days, c.gap_minutes * test::kMinute}, local);
    EXPECT_EQ(numbers(tracks), c.shape);
    EXPECT_EQ(counts.day_splits, c.day_splits);
    EXPECT_EQ(counts.gap_splits, c.gap_splits);
  }
}

TEST(SplitByTime, KeepsTrackOrderRoutesAndTheInt64Ends) {
  std::vector<Track> tracks{track_at_minutes({0, 30, 60}),
                            track_at_minutes({0, 5})};
  tracks[0].is_route = true;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // Times at the two ends of int64 fall on different UTC days, giving the single day split.
  tracks.push_back(Track{{{1, 7, kMax}, {1, 8, kNoTime + 1}}});
  LocalTime local = LocalTime::fixed(0);
  TimeSplitCounts counts =
      split_by_time(tracks, {true, 10 * test::kMinute}, local);
  // The 30-minute steps of the first track give the two gap splits, and each piece keeps is_route.
  EXPECT_EQ(numbers(tracks), (Shape{{0}, {1}, {2}, {0, 1}, {7}, {8}}));
  EXPECT_TRUE(tracks[0].is_route && tracks[1].is_route && tracks[2].is_route);
  EXPECT_FALSE(tracks[3].is_route);
  EXPECT_EQ(counts.day_splits, 1u);
  EXPECT_EQ(counts.gap_splits, 2u);
}

}  // namespace
}  // namespace tracks
