// Keeping the points recorded in a span of local time, for --from and --to.
//
// A timed point stays when its local time (see local_time.h) lies in
// [from, to); points without a time always stay, and are counted.  Where
// points are removed between kept ones, the track is cut there: a new track
// starts at the first point kept after them.  A track left with no point is
// dropped.
//
// Cost: one pass over the points, one local time per timed point; the
// points of every piece after a track's first are copied once (see
// track_pieces.h).
#ifndef TRACKS_TRACKSBIN_MAKE_TIME_SPAN_H_
#define TRACKS_TRACKSBIN_MAKE_TIME_SPAN_H_

#include <cstdint>
#include <limits>
#include <vector>

#include "formats/track_file.h"
#include "tracksbin/make/local_time.h"

namespace tracks {

// Local milliseconds: from --from's LocalSpan::begin, to --to's
// LocalSpan::end (option_values.h); the defaults leave an end open.
struct TimeSpanRule {
  std::int64_t from = std::numeric_limits<std::int64_t>::min();
  std::int64_t to = std::numeric_limits<std::int64_t>::max();

  // Whether no time can lie in the span: --to before --from.
  bool empty() const { return from >= to; }
};

struct TimeSpanCounts {
  std::uint64_t removed = 0;         // timed points outside the span
  std::uint64_t untimed_kept = 0;    // points kept for want of a time
  std::uint64_t cuts = 0;            // tracks started where points were removed
  std::uint64_t tracks_dropped = 0;  // tracks with no point left
};

TimeSpanCounts keep_time_span(std::vector<Track>& tracks,
                              const TimeSpanRule& rule, LocalTime& local);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_MAKE_TIME_SPAN_H_
