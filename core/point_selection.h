// Point selection: the two passes over the input that fill the image.
//
// The counting pass counts the points.  The converting pass, after a seek
// back to where the points begin, stores them into the image slots.  When
// there are more than 9996 points, a fixed number of points is skipped after
// each stored point until the excess is used up, so at most 9996 are stored.
// A skip run is not cut short where it passes the excess, so fewer than 9996
// may be stored: up to one run's length fewer.
// Wherever two consecutive input points (stored or skipped) lie farther apart
// than the break distance, the next stored point starts a new track.
#ifndef TRACKS_CORE_POINT_SELECTION_H_
#define TRACKS_CORE_POINT_SELECTION_H_

#include <cstdint>

#include "core/console.h"
#include "core/earth.h"
#include "core/point_source.h"
#include "core/run_error.h"
#include "core/track_image.h"

namespace tracks {

class PointSelection {
 public:
  PointSelection(TrackImage& image, Console& console,
                 std::int32_t break_distance)
      : image_(image), console_(console), break_distance_(break_distance) {}

  // Runs both passes over `input`, which check_header has left at the first
  // point.  Prints the point count after the counting pass when
  // `report_count` is set.  Throws RunError with
  // kExitNoStartPosition, kExitTooFewPoints or kExitConvertingPass.
  void select_points(InputStream& input, PointSource& source,
                     bool report_count);

  // Encodes a point into a slot, marking and announcing a track start when
  // one is pending.
  void store_point(const TrackPoint& point, int slot);

  std::int32_t stored_count() const { return stored_count_; }

 private:
  // The counting pass: the points of the input, from where it stands.
  static std::int64_t count_points(InputStream& input, PointSource& source);
  // Back to `start` for the converting pass, with the source restarted.
  static void rewind(InputStream& input, PointSource& source,
                     std::int64_t start);
  // The converting pass over `count` points: stores them, thinned.
  void convert_points(InputStream& input, PointSource& source,
                      std::int64_t count);
  void detect_break(const TrackPoint& point);

  TrackImage& image_;
  Console& console_;
  const std::int32_t break_distance_;

  std::int32_t stored_count_ = 0;
  bool track_start_pending_ = true;
  std::int32_t track_number_ = 0;
  double previous_latitude_ = 0.0;
  double previous_longitude_ = 0.0;
};

}  // namespace tracks

#endif  // TRACKS_CORE_POINT_SELECTION_H_
