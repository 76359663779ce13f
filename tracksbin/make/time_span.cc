/*
 * Filters each track to the points whose local time lies in the span, moving kept points to the
 * front of the track's own vector. TrackPieces notes where a removed stretch forces a new track,
 * then emits the pieces, and the emitted list replaces the input.
 */
#include "tracksbin/make/time_span.h"

#include <utility>

#include "tracksbin/make/track_pieces.h"

namespace tracks {
namespace {

// The default `to`. A point is never compared against an open end, so a time at the int64 maximum
// stays.
constexpr std::int64_t kOpenEnd = std::numeric_limits<std::int64_t>::max();

}  // namespace

TimeSpanCounts keep_time_span(std::vector<Track>& tracks,
                              const TimeSpanRule& rule, LocalTime& local) {
  TimeSpanCounts counts;
  std::vector<Track> out;
  out.reserve(tracks.size());
  TrackPieces pieces;
  for (Track& track : tracks) {
    pieces.clear();
    std::vector<GeoPoint>& points = track.points;
    std::size_t kept = 0;
    bool removed_since_kept = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const GeoPoint point = points[i];
      if (point.has_time()) {
        std::int64_t time = local.local_milliseconds(point.time);
        if (time < rule.from || (time >= rule.to && rule.to != kOpenEnd)) {
          ++counts.removed;
          removed_since_kept = true;
          continue;
        }
      } else {
        ++counts.untimed_kept;
      }
      // Requiring kept > 0 means points removed before the first kept one cut nothing.
      if (removed_since_kept && kept > 0) {
        pieces.cut_before(kept);
        ++counts.cuts;
      }
      removed_since_kept = false;
      // Writing in place is sound because kept never passes i.
      points[kept++] = point;
    }
    if (kept == 0) ++counts.tracks_dropped;
    pieces.emit(track, kept, out);
  }
  tracks = std::move(out);
  return counts;
}

}  // namespace tracks
