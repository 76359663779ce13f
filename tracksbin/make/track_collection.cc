#include "tracksbin/make/track_collection.h"

#include <limits>
#include <stdexcept>

#include "core/earth.h"

namespace tracks {

TrackCollection::Added TrackCollection::add(std::vector<Track>& tracks) {
  Added added;
  std::uint64_t tracks_before = starts_.size();
  // Room for the whole file at once, once the first track's own array
  // has become the collection's.
  std::size_t total = points_.size();
  for (const Track& track : tracks) total += track.points.size();
  for (Track& track : tracks) {
    if (track.points.empty()) continue;
    std::size_t from = points_.size();
    if (from + track.points.size() >
        std::numeric_limits<std::uint32_t>::max()) {
      throw std::length_error("more points than one run can hold");
    }
    if (points_.empty()) {
      // The first track's array becomes the collection's: a single large
      // track is never copied.
      points_.swap(track.points);
    } else {
      if (total <= std::numeric_limits<std::uint32_t>::max()) {
        points_.reserve(total);
      }
      points_.insert(points_.end(), track.points.begin(), track.points.end());
    }
    std::vector<GeoPoint>().swap(track.points);
    starts_.push_back(static_cast<std::uint32_t>(from));
    split(from);
    added.points += points_.size() - from;
  }
  added.tracks = starts_.size() - tracks_before;
  return added;
}

void TrackCollection::split(std::size_t from) {
  if (break_distance_ <= 0) return;
  const double distance = break_distance_;
  for (std::size_t i = from + 1; i < points_.size(); ++i) {
    const GeoPoint& a = points_[i - 1];
    const GeoPoint& b = points_[i];
    // A step across the 180th meridian is measured the short way round;
    // other steps go to the test as they are.
    double b_longitude = b.longitude;
    const double step = b_longitude - a.longitude;
    if (step > 180.0 || step < -180.0) {
      b_longitude =
          a.longitude + longitude_difference(a.longitude, b_longitude);
    }
    if (exceeds_break_distance(a.latitude, a.longitude, b.latitude, b_longitude,
                               distance)) {
      starts_.push_back(static_cast<std::uint32_t>(i));
    }
  }
}

void TrackCollection::store(const std::vector<bool>& keep,
                            TrackImage& image) const {
  int slot = 0;
  std::size_t next_track = 0;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    bool starts_track = next_track < starts_.size() && starts_[next_track] == i;
    if (starts_track) ++next_track;
    if (!keep[i]) continue;
    image.store_point(slot++, points_[i].latitude, points_[i].longitude,
                      starts_track);
  }
  image.set_point_count(slot);
}

}  // namespace tracks
