/*
 * Appends a track's pieces to out in order, copying only the pieces after the first.
 */
#include "tracksbin/make/track_pieces.h"

#include <utility>

namespace tracks {

void TrackPieces::emit(Track& track, std::size_t kept,
                       std::vector<Track>& out) {
  if (kept == 0) {
    track.points = {};
    return;
  }
  std::size_t first = out.size();
  // Reserving the first slot keeps the order while its points are moved in last: kept 5 with cuts
  // {2, 4} moves [0,2) and copies [2,4) and [4,5).
  out.push_back(Track{{}, track.is_route});
  for (std::size_t i = 0; i < starts_.size(); ++i) {
    std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : kept;
    out.push_back(Track{std::vector<GeoPoint>(track.points.begin() + starts_[i],
                                              track.points.begin() + end),
                        track.is_route});
  }
  track.points.resize(starts_.empty() ? kept : starts_[0]);
  out[first].points = std::move(track.points);
  track.points = {};
}

}  // namespace tracks
