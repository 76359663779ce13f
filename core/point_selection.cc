#include "core/point_selection.h"
#include "core/run_error.h"

namespace tracks {

void PointSelection::detect_break(const TrackPoint& point) {
  if (break_distance_ <= 0) return;
  if (!track_start_pending_ &&
      exceeds_break_distance(previous_latitude_, previous_longitude_,
                             point.latitude, point.longitude,
                             static_cast<double>(break_distance_))) {
    track_start_pending_ = true;
  }
  previous_latitude_ = point.latitude;
  previous_longitude_ = point.longitude;
}

void PointSelection::store_point(const TrackPoint& point, int slot) {
  bool starts_track = track_start_pending_;
  if (starts_track) {
    track_start_pending_ = false;
    ++track_number_;
    console_.print("Track %d start at %f , %f \n", track_number_,
                   point.latitude, point.longitude);
  }
  image_.store_point(slot, point.latitude, point.longitude, starts_track);
}

namespace {

// How the converting pass thins `count` points down to the slots: after
// each stored point `skip` points are passed over, while `excess` (the
// points yet to give way) is above 0.
struct Thinning {
  std::int64_t excess = 0;
  std::int64_t skip = 0;
};

Thinning thinning_for(std::int64_t count) {
  Thinning thinning;
  if (count > kMaxStoredPoints) {
    thinning.excess = count - kMaxStoredPoints;
    // excess / (kMaxStoredPoints - 1), rounded up: the runs after the
    // first kMaxStoredPoints - 1 stored points then drop the whole excess.
    // Runs any shorter and the input would end with excess left, more
    // than kMaxStoredPoints stored.  The last run may pass the excess by
    // up to skip - 1 points, which are then not stored either.
    thinning.skip =
        (thinning.excess + (kMaxStoredPoints - 2)) / (kMaxStoredPoints - 1);
  }
  return thinning;
}

}  // namespace

std::int64_t PointSelection::count_points(InputStream& input,
                                          PointSource& source) {
  std::int64_t count = 0;
  while (source.skip_point(input) == 0) ++count;
  return count;
}

void PointSelection::rewind(InputStream& input, PointSource& source,
                            std::int64_t start) {
  if (!input.seek(start)) {
    throw RunError(kExitConvertingPass, "Input file fseek error!\n");
  }
  source.restart(start);
}

void PointSelection::select_points(InputStream& input, PointSource& source,
                                   bool report_count) {
  std::int64_t start = source.start_position(input);
  if (start < 0) {
    throw RunError(kExitNoStartPosition, "Input file ftell error!\n");
  }

  std::int64_t n = count_points(input, source);
  if (report_count) {
    console_.print("Number of input points: %lld \n",
                   static_cast<long long>(n));
  }
  if (n < 2) throw RunError(kExitTooFewPoints, "Too short input file!\n");

  rewind(input, source, start);
  convert_points(input, source, n);
}

void PointSelection::convert_points(InputStream& input, PointSource& source,
                                    std::int64_t count) {
  track_start_pending_ = true;
  previous_latitude_ = 0.0;
  previous_longitude_ = 0.0;
  track_number_ = 0;
  Thinning thinning = thinning_for(count);

  TrackPoint point;
  std::int64_t remaining = count;
  while (remaining > 0) {
    int result = source.read_point(input, point);
    if (result != 0) {
      char message[96];
      std::snprintf(message, sizeof message,
                    "Input file read error (%d)!\nnum=%lld\n", result,
                    static_cast<long long>(remaining));
      throw RunError(kExitConvertingPass, message);
    }
    --remaining;
    detect_break(point);
    store_point(point, stored_count_);
    ++stored_count_;
    if (thinning.excess > 0) {
      // Skip runs test neither counter inside; a run that reaches past the
      // end of the input just finds no points there.
      // Without track breaking a skipped point's coordinates are not needed.
      for (std::int64_t i = 0; i < thinning.skip; ++i) {
        if (break_distance_ <= 0) {
          source.skip_point(input);
        } else if (source.read_point(input, point) == 0) {
          detect_break(point);
        }
        --remaining;
        --thinning.excess;
      }
    }
  }
}

}  // namespace tracks
