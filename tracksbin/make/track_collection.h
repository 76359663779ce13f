// The tracks of all input files, end to end in one array, in the order they
// are stored: each file starts a track, each track a reader delivers starts
// one, and within a track a step longer than the break distance starts one
// (a step across the 180th meridian measured the short way round).
#ifndef TRACKS_TRACKSBIN_MAKE_TRACK_COLLECTION_H_
#define TRACKS_TRACKSBIN_MAKE_TRACK_COLLECTION_H_

#include <cstdint>
#include <vector>

#include "core/track_image.h"
#include "formats/track_file.h"
#include "tracksbin/make/simplify.h"

namespace tracks {

class TrackCollection {
 public:
  // Metres; 0 or less keeps every delivered track whole.
  explicit TrackCollection(std::int32_t break_distance)
      : break_distance_(break_distance) {}

  struct Added {
    std::uint64_t tracks = 0;
    std::uint64_t points = 0;
  };

  // Takes over the points of `tracks` (left empty) and returns what they
  // added.  Throws std::length_error past 2^32 - 1 points in all.
  Added add(std::vector<Track>& tracks);

  TrackRuns runs() const { return {points_, starts_}; }
  std::uint64_t track_count() const { return starts_.size(); }
  std::uint64_t point_count() const { return points_.size(); }

  // Stores the points marked in `keep` into the image's slots, in order,
  // the first point of every track marked as a track start.  The caller
  // makes sure they fit.
  void store(const std::vector<bool>& keep, TrackImage& image) const;

 private:
  void split(std::size_t from);

  const std::int32_t break_distance_;
  std::vector<GeoPoint> points_;
  std::vector<std::uint32_t> starts_;
};

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_MAKE_TRACK_COLLECTION_H_
