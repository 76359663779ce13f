#include "tracksbin/make/simplify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tracks {
namespace {

constexpr double kMetresPerDegree = 111195.48679259;

// A point `east` and `north` metres from (latitude, longitude), on a sphere
// measured independently of the code under test.
GeoPoint at(double latitude, double longitude, double east, double north) {
  double lat = latitude + north / kMetresPerDegree;
  double lon = longitude + east / (kMetresPerDegree *
                                   std::cos(latitude * std::numbers::pi / 180));
  return {lat, lon};
}

std::vector<GeoPoint> circle(double latitude, double longitude, double radius,
                             int n) {
  std::vector<GeoPoint> points;
  for (int i = 0; i < n; ++i) {
    double a = 2 * std::numbers::pi * i / n;
    points.push_back(
        at(latitude, longitude, radius * std::cos(a), radius * std::sin(a)));
  }
  return points;
}

std::vector<GeoPoint> zigzag(double latitude, double longitude,
                             double amplitude, int n) {
  std::vector<GeoPoint> points;
  for (int i = 0; i < n; ++i) {
    points.push_back(
        at(latitude, longitude, 10.0 * i, i % 2 == 0 ? 0.0 : amplitude));
  }
  return points;
}

struct Tracks {
  std::vector<GeoPoint> points;
  std::vector<std::uint32_t> starts;
  void add(const std::vector<GeoPoint>& track) {
    starts.push_back(static_cast<std::uint32_t>(points.size()));
    points.insert(points.end(), track.begin(), track.end());
  }
  TrackRuns runs() const { return {points, starts}; }
};

// Planar distance from p to segment ab, in metres around p, worked out with
// the cosine rather than the code's table.
double independent_distance(GeoPoint p, GeoPoint a, GeoPoint b) {
  double k = kMetresPerDegree * std::cos(p.latitude * std::numbers::pi / 180);
  double ax = (a.longitude - p.longitude) * k;
  double ay = (a.latitude - p.latitude) * kMetresPerDegree;
  double bx = (b.longitude - p.longitude) * k;
  double by = (b.latitude - p.latitude) * kMetresPerDegree;
  double dx = bx - ax, dy = by - ay;
  double t = std::clamp(-(ax * dx + ay * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(ax + dx * t, ay + dy * t);
}

// The invariants of every thinning: the budget holds, every track keeps its
// ends, and no removed point lies farther from the stored line than reported.
void check_thinning(const Tracks& tracks, const Thinning& thinning,
                    std::uint64_t budget) {
  const auto& keep = thinning.keep;
  ASSERT_EQ(tracks.points.size(), keep.size());
  std::uint64_t kept = std::count(keep.begin(), keep.end(), true);
  EXPECT_LE(kept, budget);
  EXPECT_EQ(tracks.points.size() - kept, thinning.removed);
  for (std::size_t t = 0; t < tracks.starts.size(); ++t) {
    std::size_t end = t + 1 < tracks.starts.size() ? tracks.starts[t + 1]
                                                   : tracks.points.size();
    EXPECT_TRUE(keep[tracks.starts[t]]) << "track " << t;
    EXPECT_TRUE(keep[end - 1]) << "track " << t;
    std::size_t last = tracks.starts[t];
    for (std::size_t i = last + 1; i < end; ++i) {
      if (!keep[i]) continue;
      for (std::size_t j = last + 1; j < i; ++j) {
        EXPECT_LE(independent_distance(tracks.points[j], tracks.points[last],
                                       tracks.points[i]),
                  thinning.largest_deviation * (1 + 1e-6) + 1e-6)
            << "point " << j;
      }
      last = i;
    }
  }
}

struct ShapeCase {
  const char* name;
  double latitude;
  std::vector<GeoPoint> points;
  std::uint64_t budget;
  double deviation_low, deviation_high;  // what the shape allows
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, StaysWithinTheReportedDeviation) {
  const ShapeCase& c = GetParam();
  Tracks tracks;
  tracks.add(c.points);
  Thinning thinning = thin_tracks(tracks.runs(), c.budget);
  check_thinning(tracks, thinning, c.budget);
  EXPECT_EQ(c.points.size() - c.budget, thinning.removed);
  EXPECT_GE(thinning.largest_deviation, c.deviation_low);
  EXPECT_LE(thinning.largest_deviation, c.deviation_high);
}

// A circle of radius r kept as k chords lies within r(1 - cos(pi/k)) of
// them when the chords are even; thinning may be a little uneven.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    testing::Values(
        // 100 chords of a 1 km circle: 0.49 m sagitta at best.
        ShapeCase{"circle", 55.0, circle(55.0, 37.0, 1000.0, 20000), 101, 0.45,
                  1.5},
        ShapeCase{"circle_near_pole", 80.0, circle(80.0, 10.0, 1000.0, 5000),
                  101, 0.45, 1.5},
        ShapeCase{"circle_on_date_line", -40.0,
                  circle(-40.0, 180.0, 1000.0, 5000), 101, 0.45, 1.5},
        // Fewer points than teeth: the teeth go, up to their height.
        ShapeCase{"zigzag", 10.0, zigzag(10.0, 20.0, 50.0, 3001), 100, 20.0,
                  50.0 + 1e-6},
        ShapeCase{"zigzag_to_its_ends", 10.0, zigzag(10.0, 20.0, 50.0, 3001), 2,
                  20.0, 50.0 + 1e-6}));

TEST(ThinTracks, TracksUnderTheBudgetComeThroughWhole) {
  Tracks tracks;
  tracks.add(circle(55.0, 37.0, 100.0, 50));
  tracks.add({{1.0, 2.0}});
  tracks.add(zigzag(0.0, 0.0, 1.0, 49));
  Thinning thinning = thin_tracks(tracks.runs(), 100);
  EXPECT_EQ(0u, thinning.removed);
  EXPECT_EQ(0.0, thinning.largest_deviation);
  EXPECT_EQ(std::vector<bool>(100, true), thinning.keep);
}

// One queue for all tracks: the points go where the shape needs them, not
// evenly per track.
TEST(ThinTracks, SpendsTheBudgetOnTheCurves) {
  Tracks tracks;
  std::vector<GeoPoint> straight;
  for (int i = 0; i < 5000; ++i) straight.push_back(at(50, 10, i * 2.0, 0));
  tracks.add(straight);
  tracks.add(circle(50.0, 10.1, 500.0, 5000));
  Thinning thinning = thin_tracks(tracks.runs(), 300);
  check_thinning(tracks, thinning, 300);
  auto straight_kept =
      std::count(thinning.keep.begin(), thinning.keep.begin() + 5000, true);
  EXPECT_EQ(2, straight_kept);
}

// Sharp corners of a square walk survive thinning that removes the jitter
// along its sides.
TEST(ThinTracks, KeepsCorners) {
  Tracks tracks;
  std::vector<GeoPoint> walk;
  const double corners[5][2] = {
      {0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}, {0, 0}};
  for (int side = 0; side < 4; ++side) {
    for (int i = 0; i < 1000; ++i) {
      double f = i / 1000.0;
      double jitter = (i % 3 - 1) * 0.5;
      double e =
          corners[side][0] + (corners[side + 1][0] - corners[side][0]) * f;
      double n =
          corners[side][1] + (corners[side + 1][1] - corners[side][1]) * f;
      walk.push_back(at(60.0, 30.0, e + jitter, n + jitter));
    }
  }
  walk.push_back(at(60.0, 30.0, 0.0, 0.0));
  tracks.add(walk);
  Thinning thinning = thin_tracks(tracks.runs(), 5);
  check_thinning(tracks, thinning, 5);
  for (int side = 0; side < 4; ++side) {
    EXPECT_TRUE(thinning.keep[side * 1000]) << "corner " << side;
  }
  EXPECT_LT(thinning.largest_deviation, 1.5);
}

TEST(ThinTracks, ManyShortTracksKeepTheirEnds) {
  Tracks tracks;
  for (int t = 0; t < 40; ++t) tracks.add(zigzag(t * 0.01, 0, 5.0, 3 + t % 7));
  tracks.add({{5.0, 5.0}});
  std::uint64_t needed = end_points_needed(tracks.runs());
  EXPECT_EQ(81u, needed);
  Thinning thinning = thin_tracks(tracks.runs(), needed);
  check_thinning(tracks, thinning, needed);
}

TEST(ThinTracks, PointsOffTheGlobeDoNotBreakTheOrder) {
  Tracks tracks;
  tracks.add(
      {{0, 0}, {std::nan(""), 1}, {1e308, -1e308}, {0, 2}, {95, 500}, {0, 3}});
  Thinning thinning = thin_tracks(tracks.runs(), 3);
  EXPECT_EQ(3u, thinning.removed);
  EXPECT_TRUE(thinning.keep.front());
  EXPECT_TRUE(thinning.keep.back());
}

struct SegmentCase {
  const char* label;
  GeoPoint p, a, b;
  double metres;
};

// Points and segments across the 180th meridian are measured the short way.
TEST(DistanceToSegment, MeasuresAcrossTheAntimeridian) {
  const SegmentCase cases[] = {
      {"north of the middle",
       {0.001, -180},
       {0, 179.99},
       {0, -179.99},
       0.001 * kMetresPerDegree},
      {"middle on the other side",
       {0.001, 180},
       {0, 179.99},
       {0, -179.99},
       0.001 * kMetresPerDegree},
      {"east of the end",
       {0, -179.99},
       {0, 179.99},
       {0, -179.995},
       0.005 * kMetresPerDegree},
      {"west of the start",
       {0, 179.99},
       {0, -179.995},
       {0, -179.99},
       0.015 * kMetresPerDegree},
      {"elsewhere",
       {0.001, 0},
       {0, -0.01},
       {0, 0.01},
       0.001 * kMetresPerDegree},
  };
  for (const SegmentCase& c : cases) {
    EXPECT_NEAR(c.metres, distance_to_segment(c.p, c.a, c.b), 1e-3) << c.label;
  }
}

// A bump of six points 100 m apart, `direction` 1 east or -1 west, with
// longitudes brought into -180..180.
std::vector<GeoPoint> bump(double longitude, double direction) {
  const double north[] = {0, 30, 5, 80, 10, 0};
  std::vector<GeoPoint> points;
  for (int i = 0; i < 6; ++i) {
    GeoPoint p = at(0.0, longitude, direction * 100.0 * i, north[i]);
    if (p.longitude >= 180.0) p.longitude -= 360.0;
    if (p.longitude < -180.0) p.longitude += 360.0;
    points.push_back(p);
  }
  return points;
}

struct BumpCase {
  const char* label;
  double longitude, direction;
};

// Thinning across the 180th meridian keeps the points it keeps elsewhere.
TEST(ThinTracks, KeepsTheSamePointsAcrossTheAntimeridian) {
  const BumpCase cases[] = {{"east", 179.9997, 1.0},
                            {"west", -179.9997, -1.0},
                            {"from -180", -180.0, -1.0}};
  const std::vector<bool> expected = {true, false, true, true, false, true};
  for (const BumpCase& c : cases) {
    Tracks across, elsewhere;
    across.add(bump(c.longitude, c.direction));
    elsewhere.add(bump(20.0, c.direction));
    Thinning a = thin_tracks(across.runs(), 4);
    Thinning b = thin_tracks(elsewhere.runs(), 4);
    EXPECT_EQ(expected, a.keep) << c.label;
    EXPECT_EQ(expected, b.keep) << c.label;
    EXPECT_NEAR(b.largest_deviation, a.largest_deviation, 1e-3) << c.label;
    EXPECT_GT(a.largest_deviation, 20.0) << c.label;
    EXPECT_LT(a.largest_deviation, 30.0) << c.label;
  }
}

}  // namespace
}  // namespace tracks
