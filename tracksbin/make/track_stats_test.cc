/*
 * Checks great_circle_distance against whole-degree and scaled arcs, and checks track_stats for
 * point count, summed length and the earliest and latest times.
 */
#include "tracksbin/make/track_stats.h"

#include <cmath>

#include <gtest/gtest.h>

#include "core/earth.h"

namespace tracks {
namespace {

constexpr double kMetresPerDegree = kKmPerDegree * 1000.0;

TEST(GreatCircleDistance, AlongMeridiansParallelsAndFar) {
  struct Case {
    GeoPoint a, b;
    double metres;
  };
  // The cases cover a step across the 180th meridian (one degree), a parallel at 60N where cos 60
  // halves a degree, antipodal and pole-to-pole half circles, and a metre-scale step.
  const Case cases[] = {
      {{0, 0}, {1, 0}, kMetresPerDegree},
      {{0, 0}, {0, 1}, kMetresPerDegree},
      {{0, 179.5}, {0, -179.5}, kMetresPerDegree},
      {{60, 0}, {60, 0.001}, kMetresPerDegree * 0.001 * 0.5},
      {{50, 10}, {50, 10}, 0.0},
      {{0, 0}, {0, 180}, 180 * kMetresPerDegree},
      {{90, 0}, {-90, 0}, 180 * kMetresPerDegree},
      {{10, 20}, {10.00001, 20}, 0.00001 * kMetresPerDegree},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metres);
    // The tolerance is relative, so the zero case must come out exactly 0; each pair is checked in
    // both directions.
    EXPECT_NEAR(great_circle_distance(c.a, c.b), c.metres, c.metres * 1e-9);
    EXPECT_NEAR(great_circle_distance(c.b, c.a), c.metres, c.metres * 1e-9);
  }
}

TEST(TrackStats, PointsLengthAndTheSpanOfTimes) {
  Track timed{{{0, 0, 5000}, {0, 1, kNoTime}, {1, 1, 2000}, {1, 2, 9000}}};
  TrackStats stats = track_stats(timed);
  EXPECT_EQ(stats.points, 4u);
  // Two steps of a degree along meridians, one along the parallel at 1N.
  const double parallel =
      kMetresPerDegree * std::cos(3.14159265358979323846 / 180);
  EXPECT_NEAR(stats.length, 2 * kMetresPerDegree + parallel, 0.01);
  ASSERT_TRUE(stats.has_times());
  // Index 1 has no time and is passed over, and 2000 counts as earliest even though the first time
  // is 5000.
  EXPECT_EQ(stats.first_time, 2000);  // the earliest, not the first
  EXPECT_EQ(stats.last_time, 9000);

  TrackStats untimed = track_stats(Track{{{10, 10}}});
  EXPECT_EQ(untimed.points, 1u);
  EXPECT_EQ(untimed.length, 0.0);
  EXPECT_FALSE(untimed.has_times());
  EXPECT_EQ(untimed.last_time, kNoTime);

  EXPECT_EQ(track_stats(Track{}).points, 0u);
}

}  // namespace
}  // namespace tracks
