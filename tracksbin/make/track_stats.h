// The figures of a track for the summary of `tracksbin make`: its points,
// its length along the great circles between them, and its first and last
// time where the source gave times; of a Track or of a run of points, such
// as one track of TrackCollection::runs().
//
// The length is taken on the sphere of core/earth.h (haversine).
// first_time and last_time are the earliest and latest time of a point, not
// those of the first and last point, so that a track whose clock jumps back
// still shows the span it covers.  Cost: one pass, a few multiplications
// a point and a sine and cosine per 0.57 degrees of latitude.
#ifndef TRACKS_TRACKSBIN_MAKE_TRACK_STATS_H_
#define TRACKS_TRACKSBIN_MAKE_TRACK_STATS_H_

#include <cstdint>
#include <span>

#include "formats/track_file.h"

namespace tracks {

struct TrackStats {
  std::uint64_t points = 0;
  double length = 0.0;                // metres
  std::int64_t first_time = kNoTime;  // kNoTime when no point has a time
  std::int64_t last_time = kNoTime;

  bool has_times() const { return first_time != kNoTime; }
};

TrackStats track_stats(std::span<const GeoPoint> points);
inline TrackStats track_stats(const Track& track) {
  return track_stats(std::span<const GeoPoint>(track.points));
}

// Metres along the great circle from a to b.
double great_circle_distance(const GeoPoint& a, const GeoPoint& b);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_MAKE_TRACK_STATS_H_
