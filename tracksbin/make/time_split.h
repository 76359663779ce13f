// Splitting tracks by time, for --split-days and --gap.
//
// Between two consecutive timed points of a track (points without a time
// between them are passed over), a new track starts at the later one when
//   - split_days: the two fall on different local days, or
//   - gap: their times lie more than `gap` apart, either way round.
// Points without a time never cause a split; those between the two stay
// with the earlier track.  A split both rules call for counts once, as a
// day split.
//
// Cost: one pass over the points, one local day per timed point with
// split_days (see local_time.h); the points of every piece after a track's
// first are copied once (see track_pieces.h).
#ifndef TRACKS_TRACKSBIN_MAKE_TIME_SPLIT_H_
#define TRACKS_TRACKSBIN_MAKE_TIME_SPLIT_H_

#include <cstdint>
#include <vector>

#include "formats/track_file.h"
#include "tracksbin/make/local_time.h"

namespace tracks {

struct TimeSplitRule {
  bool split_days = false;
  std::int64_t gap = 0;  // milliseconds; 0 or less: no gap rule
};

struct TimeSplitCounts {
  std::uint64_t day_splits = 0;  // tracks started at a local midnight
  std::uint64_t gap_splits = 0;  // tracks started after a gap
};

TimeSplitCounts split_by_time(std::vector<Track>& tracks,
                              const TimeSplitRule& rule, LocalTime& local);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_MAKE_TIME_SPLIT_H_
