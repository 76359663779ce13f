// Small tracks for the tests of tracksbin/make: points numbered by their
// longitude, so that a test can tell which points went where.
#ifndef TRACKS_TRACKSBIN_MAKE_CHOOSE_TEST_SUPPORT_H_
#define TRACKS_TRACKSBIN_MAKE_CHOOSE_TEST_SUPPORT_H_

#include <cstdint>
#include <vector>

#include "formats/track_file.h"
#include "tracksbin/make/local_time.h"

namespace tracks::test {

inline constexpr std::int64_t kMinute = 60'000;
// A minutes entry for a point without a time.
inline constexpr std::int64_t kUntimed = kNoTime;

// 2026-07-01 00:00 UTC.
inline const std::int64_t kDayStart =
    days_from_civil(2026, 7, 1) * kMillisecondsPerDay;

// Point i at longitude i and the time kDayStart + minutes[i].
inline Track track_at_minutes(const std::vector<std::int64_t>& minutes) {
  Track track;
  for (std::size_t i = 0; i < minutes.size(); ++i) {
    track.points.push_back(
        {50.0, static_cast<double>(i),
         minutes[i] == kUntimed ? kNoTime : kDayStart + minutes[i] * kMinute});
  }
  return track;
}

// The numbers of the points of each track.
inline std::vector<std::vector<int>> numbers(const std::vector<Track>& tracks) {
  std::vector<std::vector<int>> result;
  for (const Track& track : tracks) {
    result.emplace_back();
    for (const GeoPoint& point : track.points) {
      result.back().push_back(static_cast<int>(point.longitude));
    }
  }
  return result;
}

}  // namespace tracks::test

#endif  // TRACKS_TRACKSBIN_MAKE_CHOOSE_TEST_SUPPORT_H_
