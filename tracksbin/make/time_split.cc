/*
 * Splits tracks where consecutive timed points change local day or lie more than the gap apart,
 * rebuilding the vector in order and counting each cut once. Cut indices go into one TrackPieces
 * reused across tracks, and uncut tracks are moved whole.
 */
#include "tracksbin/make/time_split.h"

#include <utility>

#include "tracksbin/make/track_pieces.h"

namespace tracks {
namespace {

// |a - b| without overflow.
std::uint64_t time_distance(std::int64_t a, std::int64_t b) {
  std::uint64_t ua = static_cast<std::uint64_t>(a);
  std::uint64_t ub = static_cast<std::uint64_t>(b);
  // Unsigned subtraction wraps modulo 2^64, so the distance comes out exact even where a - b
  // overflows int64: a = 5, b = -3 gives 5 - (2^64 - 3), which wraps to 8.
  return a >= b ? ua - ub : ub - ua;
}

}  // namespace

TimeSplitCounts split_by_time(std::vector<Track>& tracks,
                              const TimeSplitRule& rule, LocalTime& local) {
  TimeSplitCounts counts;
  if (!rule.split_days && rule.gap <= 0) return counts;
  // With no gap rule, no distance can exceed UINT64_MAX, so only day cuts remain.
  const std::uint64_t gap =
      rule.gap > 0 ? static_cast<std::uint64_t>(rule.gap) : UINT64_MAX;
  std::vector<Track> out;
  out.reserve(tracks.size());
  TrackPieces pieces;
  for (Track& track : tracks) {
    pieces.clear();
    bool timed = false;  // whether an earlier point had a time
    std::int64_t last_time = 0;
    std::int64_t last_day = 0;
    const std::vector<GeoPoint>& points = track.points;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (!points[i].has_time()) continue;
      std::int64_t time = points[i].time;
      std::int64_t day = rule.split_days ? local.day(time) : 0;
      if (timed) {
        if (day != last_day) {
          pieces.cut_before(i);
          ++counts.day_splits;
        } else if (time_distance(time, last_time) > gap) {
          pieces.cut_before(i);
          ++counts.gap_splits;
        }
      }
      timed = true;
      last_time = time;
      last_day = day;
    }
    std::size_t size = track.points.size();
    if (pieces.cuts() == 0) {
      out.push_back(std::move(track));
    } else {
      pieces.emit(track, size, out);
    }
  }
  tracks = std::move(out);
  return counts;
}

}  // namespace tracks
