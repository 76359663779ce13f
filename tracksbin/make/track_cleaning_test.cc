#include "tracksbin/make/track_cleaning.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "core/earth.h"

#include "tracksbin/make/choose_test_support.h"

namespace tracks {
namespace {

struct Metres {
  double east, north;
};

// Points at metres from 50N 10E, one second apart from the test's day
// start when timed.
Track track_of(const std::vector<Metres>& metres, bool timed) {
  constexpr double kPerDegree = kKmPerDegree * 1000.0;
  const double east_per_degree =
      kPerDegree * std::cos(50.0 * 3.14159265358979323846 / 180.0);
  Track track;
  for (std::size_t i = 0; i < metres.size(); ++i) {
    track.points.push_back(
        {50.0 + metres[i].north / kPerDegree,
         10.0 + metres[i].east / east_per_degree,
         timed ? test::kDayStart + static_cast<std::int64_t>(i) * 1000
               : kNoTime});
  }
  return track;
}

// A straight walk east: `count` points `step` metres apart from `start`.
std::vector<Metres> line(Metres start, int count, double step) {
  std::vector<Metres> points;
  for (int i = 0; i < count; ++i) {
    points.push_back({start.east + i * step, start.north});
  }
  return points;
}

std::vector<Metres> joined(std::vector<Metres> a,
                           const std::vector<Metres>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The indices of the source points left in the cleaned track.
std::vector<int> left(const Track& source, const Track& cleaned) {
  std::vector<int> indices;
  std::size_t at = 0;
  for (const GeoPoint& point : cleaned.points) {
    while (at < source.points.size() &&
           (source.points[at].latitude != point.latitude ||
            source.points[at].longitude != point.longitude)) {
      ++at;
    }
    indices.push_back(static_cast<int>(at++));
  }
  return indices;
}

std::vector<int> all_but(int count, std::vector<int> dropped) {
  std::vector<int> indices;
  for (int i = 0; i < count; ++i) {
    if (std::find(dropped.begin(), dropped.end(), i) == dropped.end()) {
      indices.push_back(i);
    }
  }
  return indices;
}

TEST(CleanTracks, DropsSpikesAndRepeatsKeepsRealShapes) {
  // A walk east at 10 m a step, and the same with point 10 far off.
  std::vector<Metres> walk = line({0, 0}, 20, 10.0);
  std::vector<Metres> spike = walk;
  spike[10].north = 500.0;
  // A spike held for three fixes, within a metre of each other.
  std::vector<Metres> held = walk;
  held[10] = {100, 500};
  held[11] = {101, 500};
  held[12] = {100, 501};
  // Standing at the walk's 10th point: 15 fixes within 3 m of it.
  std::vector<Metres> cloud = line({0, 0}, 10, 10.0);
  for (int i = 0; i < 15; ++i) {
    cloud.push_back({90.0 + (i % 3) - 1.0, (i % 5) * 0.7 - 1.4});
  }
  cloud = joined(cloud, line({100, 0}, 5, 10.0));
  // A switchback: 200 m north, a tip 4 m beside, 200 m back 8 m east.
  std::vector<Metres> hairpin;
  for (int i = 0; i <= 20; ++i) hairpin.push_back({0, i * 10.0});
  hairpin.push_back({4, 205});
  for (int i = 20; i >= 0; --i) hairpin.push_back({8, i * 10.0});
  // To a viewpoint 290 m away and back along the same way.
  std::vector<Metres> out_and_back =
      joined(line({0, 0}, 30, 10.0), line({283, 1}, 29, -10.0));
  // The same by car, a point every 300 m.
  std::vector<Metres> sparse =
      joined(line({0, 0}, 6, 300.0), line({1250, 0}, 5, -300.0));
  // The first and last point far off the rest, and a repeat at the end.
  std::vector<Metres> ends = line({0, 0}, 10, 10.0);
  ends.front().north = 800;
  ends.back().north = 800;
  std::vector<Metres> still_end = line({0, 0}, 5, 10.0);
  still_end.push_back({41, 1});
  // Timed at a second a step: a point 150 m off needs 540 km/h.
  std::vector<Metres> fast = walk;
  fast[10].north = 150.0;

  struct Case {
    const char* name;
    std::vector<Metres> metres;
    bool timed;
    double max_speed;
    std::vector<int> dropped;
    CleaningCounts counts;  // spikes, repeated
  };
  const Case cases[] = {
      {"a spike", spike, false, 300, {10}, {1, 0}},
      {"a spike held", held, false, 300, {10, 11, 12}, {3, 0}},
      {"a stationary cloud",
       cloud,
       false,
       300,
       {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
       {0, 15}},
      {"a hairpin", hairpin, false, 300, {}, {0, 0}},
      {"an out-and-back", out_and_back, false, 300, {}, {0, 0}},
      {"a sparse out-and-back", sparse, false, 300, {}, {0, 0}},
      {"the ends", ends, false, 300, {}, {0, 0}},
      {"a repeat at the end", still_end, false, 300, {}, {0, 0}},
      {"too fast", fast, true, 300, {10}, {1, 0}},
      {"fast enough", fast, true, 600, {}, {0, 0}},
      {"too fast but no times", fast, false, 300, {}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Track source = track_of(c.metres, c.timed);
    std::vector<Track> tracks{source};
    CleaningCounts counts = clean_tracks(tracks, {c.max_speed});
    ASSERT_EQ(tracks.size(), 1u);
    const int count = static_cast<int>(c.metres.size());
    EXPECT_EQ(left(source, tracks[0]), all_but(count, c.dropped));
    EXPECT_EQ(counts.spikes, c.counts.spikes);
    EXPECT_EQ(counts.repeated, c.counts.repeated);
  }
}

TEST(CleanTracks, LeavesShortTracksAndCrossesTheDateLine) {
  std::vector<Track> tracks{
      Track{{{0, 179.9999}, {0, 179.9999}}}, Track{{{0, 0}}},
      Track{{{0, 179.9999}, {0, -179.9999}, {0, -179.9998}}}};
  CleaningCounts counts = clean_tracks(tracks, {});
  EXPECT_EQ(tracks[0].points.size(), 2u);
  EXPECT_EQ(tracks[1].points.size(), 1u);
  // 22 m steps across the date line: neither spike nor repeat.
  EXPECT_EQ(tracks[2].points.size(), 3u);
  EXPECT_EQ(counts.spikes + counts.repeated, 0u);
}

}  // namespace
}  // namespace tracks
