#include "core/earth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <utility>

namespace tracks {
namespace {

// ---- longitude_scale and exceeds_break_distance ----

TEST(LongitudeScaleTest, MatchesTheSphere) {
  const std::pair<int, double> rows[] = {
      {0, 111195.48514992}, {1, 111178.54953894}, {2, 111127.74786477},
      {30, 96298.11492597}, {45, 78627.08158684}, {60, 55597.74257496},
      {88, 3880.66646732},  {89, 1940.62880083},  {90, 0.0}};
  for (auto [i, value] : rows) EXPECT_EQ(value, longitude_scale[i]) << i;
  // Every entry is the sphere's value to 8 decimals; none is mistyped.
  for (int i = 0; i <= 90; ++i) {
    double expected = 6371032.0 * M_PI / 180.0 * std::cos(i * M_PI / 180.0);
    EXPECT_NEAR(expected, longitude_scale[i], 6e-9) << i;
  }
}

struct DistanceCase {
  double lat1, lon1, lat2, lon2, distance;
  bool expected;
};

// Keeps test names short and readable.
void PrintTo(const DistanceCase& c, std::ostream* os) {
  *os << c.lat1 << "," << c.lon1 << " to " << c.lat2 << "," << c.lon2;
}

class BreakDistanceTest : public testing::TestWithParam<DistanceCase> {};

TEST_P(BreakDistanceTest, ComparesThePlaneDistance) {
  const DistanceCase& c = GetParam();
  EXPECT_EQ(c.expected,
            exceeds_break_distance(c.lat1, c.lon1, c.lat2, c.lon2, c.distance))
      << c.lat1 << "," << c.lon1 << " -> " << c.lat2 << "," << c.lon2;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BreakDistanceTest,
    testing::Values(
        // One meridian: 1000.76 m breaks, 989.6 m does not.
        DistanceCase{55.0, 37.0, 55.009, 37.0, 1000, true},
        DistanceCase{55.0, 37.0, 55.0089, 37.0, 1000, false},
        DistanceCase{55.009, 37.0, 55.0, 37.0, 1000, true},
        // Latitude 60: 945 m does not break, 1000.8 m does.
        DistanceCase{60.0, 0.0, 60.0, 0.017, 1000, false},
        DistanceCase{60.0, 0.0, 60.0, 0.018, 1000, true},
        DistanceCase{60.0, 0.018, 60.0, 0.0, 1000, true},
        // Neither axis alone, but the diagonal: 700 m and 720 m.
        DistanceCase{0.0, 0.0, 0.0062952, 0.0064751, 1000, true},
        DistanceCase{0.0, 0.0, 0.0050, 0.0050, 1000, false},
        // The longitude difference is not folded across 180 degrees.
        DistanceCase{10.0, 179.99, 10.0, -179.99, 1000, true},
        DistanceCase{89.6, 179.99, 89.6, -179.99, 1000, false},
        // Index above 89 from a mean of 89.5 up (or below -89.5): only the
        // north-south distance counts; -89.5 itself rounds to 89.
        DistanceCase{89.5, 0.0, 89.5, 1.0, 1000, false},
        DistanceCase{-89.6, 0.0, -89.6, 1.0, 1000, false},
        DistanceCase{-89.5, 0.0, -89.5, 1.0, 1000, true},
        DistanceCase{-89.5, 0.0, -89.5, 0.5, 1000, false},
        // Same point: nothing to break.
        DistanceCase{55.0, 37.0, 55.0, 37.0, 1, false}));

TEST(BreakDistanceTest, ExactlyTheDistanceIsNoBreak) {
  for (double dlat : {0.009, 0.0123, 1.0, 0.5}) {
    double ns = std::fabs(dlat - 0.0) * kMetresPerDegreeLatitude;
    EXPECT_FALSE(exceeds_break_distance(0.0, 5.0, dlat, 5.0, ns)) << dlat;
    EXPECT_TRUE(
        exceeds_break_distance(0.0, 5.0, dlat, 5.0, std::nextafter(ns, 0.0)))
        << dlat;
  }
}

// The test written out plainly, step by step, without the shortcut that
// exceeds_break_distance takes for pairs well within the distance.
bool plain_break_test(double lat1, double lon1, double lat2, double lon2,
                      double distance) {
  double ns = std::fabs(lat2 - lat1) * kMetresPerDegreeLatitude;
  if (ns > distance) return true;
  double mean = std::floor((lat1 + lat2) * 0.5 + 0.5);
  double ew = 0.0;
  if (std::fabs(mean) <= 89.0) {
    ew = std::fabs(lon2 - lon1) *
         longitude_scale[static_cast<int>(std::fabs(mean))];
  }
  if (ew > distance) return true;
  return !(distance * distance >= ns * ns + ew * ew);
}

TEST(BreakDistanceTest, ShortcutAgreesNearTheDistance) {
  std::uint64_t state = 99;
  auto uniform = [&state]() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  int breaks = 0;
  for (int i = 0; i < 200000; ++i) {
    double lat1 = uniform() * 180.0 - 90.0;
    double lon1 = uniform() * 360.0 - 180.0;
    double distance = std::floor(uniform() * 3000.0) + 1.0;
    // Aim at the distance in some direction, missing it by very little.
    double angle = uniform() * 6.283185307179586;
    double reach = distance * (1.0 + (uniform() - 0.5) * 1e-9);
    double lat2 = lat1 + reach * std::cos(angle) / kMetresPerDegreeLatitude;
    double scale = longitude_scale[static_cast<int>(std::fabs(lat1))];
    double lon2 = lon1 + (scale > 0 ? reach * std::sin(angle) / scale : 0.0);
    bool expected = plain_break_test(lat1, lon1, lat2, lon2, distance);
    breaks += expected ? 1 : 0;
    ASSERT_EQ(expected,
              exceeds_break_distance(lat1, lon1, lat2, lon2, distance))
        << lat1 << " " << lon1 << " " << lat2 << " " << lon2 << " " << distance;
  }
  // Both answers came up often.
  EXPECT_GT(breaks, 20000);
  EXPECT_LT(breaks, 180000);
}

// ---- distance_km ----

TEST(DistanceTest, GreatCircleOnTheConvertersSphere) {
  const double degree = 6371.032 * 3.14159265358979323846 / 180.0;
  EXPECT_NEAR(degree, distance_km(10, 20, 11, 20), 1e-9);
  EXPECT_NEAR(degree, distance_km(0, 0, 0, 1), 1e-9);
  // The short way across the antimeridian.
  EXPECT_NEAR(degree, distance_km(0, 179.5, 0, -179.5), 1e-9);
  EXPECT_NEAR(180 * degree, distance_km(-90, 0, 90, 0), 1e-6);
  EXPECT_EQ(0.0, distance_km(55.75, 37.62, 55.75, 37.62));
}

}  // namespace
}  // namespace tracks
