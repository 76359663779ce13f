/*
 * Runs keep_time_span on tracks whose points carry times in minutes, with a fixed local offset.
 * Each case compares the surviving points of each resulting track and all four counts.
 */
#include "tracksbin/make/time_span.h"

#include <limits>

#include <gtest/gtest.h>

#include "tracksbin/make/choose_test_support.h"
#include "tracksbin/make/option_values.h"

namespace tracks {
namespace {

using test::kUntimed;
using test::numbers;
using test::track_at_minutes;
using Shape = std::vector<std::vector<int>>;

// The span from --from and --to as the command reads them.
TimeSpanRule span(const char* from, const char* to) {
  // --from takes the begin of its span and --to the end, so a date given as --to includes that
  // whole day.
  TimeSpanRule rule;
  if (from) rule.from = parse_when(from).value().begin;
  if (to) rule.to = parse_when(to).value().end;
  return rule;
}

// Local time UTC+3; the test's UTC day starts at 03:00 local on
// 2026-07-01, and local 2026-07-02 starts at minute 1260.
TEST(KeepTimeSpan, KeepsTheSpanCutsWhereItRemoves) {
  struct Case {
    const char* name;
    TimeSpanRule rule;
    std::vector<std::vector<std::int64_t>> tracks;
    Shape shape;
    TimeSpanCounts counts;  // removed, untimed kept, cuts, tracks dropped
  };
  // Local 2026-07-02 runs from minute 1260 to 2700, and its end is excluded, so 1259 and 2700 go.
  // --to 04:00 reaches the end of that minute, 04:01 local or minute 61, so 60 stays and 61 goes.
  // The second untimed point follows a removed one and so starts a new track. 00:00:30 local is
  // minute 1260.5, so 1260 goes and 1261 stays.
  const Case cases[] = {
      {"one local day, both ends a date",
       span("2026-07-02", "2026-07-02"),
       {{1259, 1260, 2000, 2699, 2700}},
       {{1, 2, 3}},
       {2, 0, 0, 0}},
      {"a stretch removed from the middle cuts",
       span(nullptr, "2026-07-01T04:00"),
       {{0, 60, 61, 62, 0, 30}},
       {{0, 1}, {4, 5}},
       {2, 0, 1, 0}},
      {"untimed points stay and are counted",
       span("2026-07-02", nullptr),
       {{kUntimed, 0, kUntimed, 1300}},
       {{0}, {2, 3}},
       {1, 2, 1, 0}},
      {"a track wholly outside goes",
       span("2026-07-02T00:00:30", nullptr),
       {{0, 100}, {1260, 1261}},
       {{1}},
       {3, 0, 0, 1}},
      {"open both ways",
       TimeSpanRule{},
       {{0, kUntimed, 5}},
       {{0, 1, 2}},
       {0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Track> tracks;
    for (const auto& minutes : c.tracks) {
      tracks.push_back(track_at_minutes(minutes));
    }
    LocalTime local = LocalTime::fixed(180);
    TimeSpanCounts counts = keep_time_span(tracks, c.rule, local);
    EXPECT_EQ(numbers(tracks), c.shape);
    EXPECT_EQ(counts.removed, c.counts.removed);
    EXPECT_EQ(counts.untimed_kept, c.counts.untimed_kept);
    EXPECT_EQ(counts.cuts, c.counts.cuts);
    EXPECT_EQ(counts.tracks_dropped, c.counts.tracks_dropped);
  }
}

TEST(KeepTimeSpan, AnOpenEndKeepsTheInt64Ends) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // Times at both extremes, under the largest offset, +14:00: with both ends of the rule open,
  // neither point is removed.
  std::vector<Track> tracks{Track{{{1, 0, kMax}, {1, 1, kNoTime + 1}}}};
  LocalTime local = LocalTime::fixed(14 * 60);
  TimeSpanCounts counts = keep_time_span(tracks, TimeSpanRule{}, local);
  EXPECT_EQ(numbers(tracks), (Shape{{0, 1}}));
  EXPECT_EQ(counts.removed, 0u);
  // from equal to to leaves no time.
  EXPECT_TRUE((TimeSpanRule{5, 5}.empty()));
  // A date as both ends still spans that whole day.
  EXPECT_FALSE(span("2026-07-02", "2026-07-02").empty());
}

}  // namespace
}  // namespace tracks
