// Dropping points that cannot be real, for --clean, before the thinning.
//
// Each point p but a track's first and last is judged against the last
// point kept before it (a) and the point after it (b); when p lies over
// kSpikeDistance from a, b is the first point after p not within
// kStationaryDistance of it, looking up to kSpikeRepeats points ahead, so
// that a spike held for a few fixes goes as a whole:
//   - a spike lies far from both while they lie close to each other:
//       shorter of |ap|, |pb| > kSpikeDistance (200 m),
//       |ab| < kSpikeNeighbourShare (1/4) of that shorter one, and
//       that shorter one > kSpikeStepRatio (4) times the steps around,
//       |a'a| and |bb'| (a' kept before a, b' after b, where they exist);
//     or, where a, p and b all have times that ascend, it needs more than
//     the maximum speed to reach and to leave, while a to b needs no more
//     (p lying more than kStationaryDistance from both).
//     A hairpin's tip lies close to its neighbours and an out-and-back path
//     recorded with ordinary spacing keeps its far end near the points on
//     either side, so neither is a spike; a sparse out-and-back keeps its
//     far end too, since its steps are of the same length.  Points out
//     together are caught when they lie within kStationaryDistance of
//     each other, up to kSpikeRepeats + 1 of them; others are not.
//   - a repeated fix lies within kStationaryDistance (5 m) of a: standing
//     still, the receiver wanders within a few metres.  Slow movement is
//     thinned to a point every 5 m as well, which the image, holding no
//     times, does not miss.
// A track's first and last point are always kept: with one neighbour a
// spike cannot be told from the start of a real path, and the ends carry
// the track's first and last time.  No track is cut or emptied.
//
// Distances are taken on a flat east-north frame whose scale is set again
// whenever the latitude has moved 0.05 degrees: for the thresholds, a few
// thousandths off at most, below 80 degrees.  Cost: one pass, a handful of
// multiplications a point, nothing allocated.
#ifndef TRACKS_TRACKSBIN_MAKE_TRACK_CLEANING_H_
#define TRACKS_TRACKSBIN_MAKE_TRACK_CLEANING_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/track_file.h"

namespace tracks {

inline constexpr double kSpikeDistance = 200.0;  // metres
inline constexpr double kSpikeNeighbourShare = 0.25;
inline constexpr double kSpikeStepRatio = 4.0;
inline constexpr double kStationaryDistance = 5.0;  // metres
inline constexpr std::size_t kSpikeRepeats = 4;
inline constexpr double kDefaultMaxSpeed = 300.0;  // km/h

struct CleaningRule {
  double max_speed = kDefaultMaxSpeed;  // km/h, positive
};

struct CleaningCounts {
  std::uint64_t spikes = 0;
  std::uint64_t repeated = 0;  // repeated fixes while standing still
};

CleaningCounts clean_tracks(std::vector<Track>& tracks,
                            const CleaningRule& rule);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_MAKE_TRACK_CLEANING_H_
