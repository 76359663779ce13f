// Cutting tracks into pieces, for the passes that split tracks or remove
// points: a pass moves the points it keeps to the front of the track's own
// array, notes where a new piece starts, and hands the track over here.
// Only the pieces after the first are copied, each once, into an array of
// its exact size: one allocation per piece made, none per point.
#ifndef TRACKS_TRACKSBIN_MAKE_TRACK_PIECES_H_
#define TRACKS_TRACKSBIN_MAKE_TRACK_PIECES_H_

#include <cstddef>
#include <vector>

#include "formats/track_file.h"

namespace tracks {

class TrackPieces {
 public:
  // Starts a new track of pieces.
  void clear() { starts_.clear(); }
  // A piece starts at kept point `index` (ascending, above 0).
  void cut_before(std::size_t index) { starts_.push_back(index); }
  std::size_t cuts() const { return starts_.size(); }

  // Moves the first `kept` points of `track`, cut as noted, to the end of
  // `out`; nothing when `kept` is 0.  Leaves `track` empty.
  void emit(Track& track, std::size_t kept, std::vector<Track>& out);

 private:
  std::vector<std::size_t> starts_;  // reused from track to track
};

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_MAKE_TRACK_PIECES_H_
