#include "tracksbin/readback/decoded_image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/earth.h"

namespace tracks {

std::size_t first_byte_past_count(const TrackImageView& view) {
  std::size_t offset = slot_offset(view.point_count());
  while (offset < TrackImage::kSize && view.bytes()[offset] == 0) ++offset;
  return offset;
}

namespace {

// Kilometres from one point to the next, the short way round across the
// 180th meridian; other steps are measured as they are.  `crosses` is set
// when the step crosses it.
double step_km(const ImagePoint& from, const ImagePoint& to, bool& crosses) {
  const double lon1 = from.longitude();
  double lon2 = to.longitude();
  const double step = lon2 - lon1;
  if (step > 180.0 || step < -180.0) {
    lon2 = lon1 + longitude_difference(lon1, lon2);
    crosses = true;
  }
  return distance_km(from.latitude(), lon1, to.latitude(), lon2);
}

// When the widest gap between the points' longitudes lies inside -180..180
// rather than across the 180th meridian, the narrowest span holding them
// crosses it: the box then runs east from the end of that gap to its start.
void narrowest_longitudes(DecodedImage& image) {
  if (image.points.size() < 2) return;
  std::vector<double> longitudes;
  longitudes.reserve(image.points.size());
  for (const ImagePoint& point : image.points) {
    longitudes.push_back(point.longitude());
  }
  std::sort(longitudes.begin(), longitudes.end());
  const double across = longitudes.front() + 360.0 - longitudes.back();
  double widest = across;
  std::size_t after = 0;
  for (std::size_t i = 1; i < longitudes.size(); ++i) {
    const double gap = longitudes[i] - longitudes[i - 1];
    if (gap > widest) {
      widest = gap;
      after = i;
    }
  }
  if (after == 0) return;
  image.min_longitude = longitudes[after];
  image.max_longitude = longitudes[after - 1];
  image.crosses_antimeridian = true;
}

}  // namespace

std::string count_text(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string image_problem(const unsigned char* bytes, std::size_t size) {
  if (size == 0) return "is empty, not a Tracks.bin";
  if (size != TrackImage::kSize) {
    return "is " + count_text(static_cast<long long>(size), "byte", "bytes") +
           ", not a Tracks.bin of 80008";
  }
  std::int32_t count = TrackImageView(bytes).point_count();
  if (count < 0) {
    return "has a negative point count (" + std::to_string(count) +
           "), not a Tracks.bin";
  }
  if (count > TrackImage::kSlots) {
    return "has a point count of " + std::to_string(count) +
           ", above 10000: not a Tracks.bin";
  }
  return "";
}

DecodedImage decode_image(const TrackImageView& view) {
  DecodedImage image;
  const int count = view.point_count();
  bool crossing = false;  // a track crosses the 180th meridian
  image.points.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const ImagePoint point = view.slot(i);
    if (i == 0 || point.starts_track) {
      image.tracks.push_back(TrackSummary{i, 0, 0.0});
    } else {
      const ImagePoint& previous = image.points.back();
      image.tracks.back().length_km += step_km(previous, point, crossing);
    }
    ++image.tracks.back().points;
    if (i == 0) {
      image.min_latitude = image.max_latitude = point.latitude();
      image.min_longitude = image.max_longitude = point.longitude();
    } else {
      image.min_latitude = std::min(image.min_latitude, point.latitude());
      image.max_latitude = std::max(image.max_latitude, point.latitude());
      image.min_longitude = std::min(image.min_longitude, point.longitude());
      image.max_longitude = std::max(image.max_longitude, point.longitude());
    }
    image.points.push_back(point);
  }
  for (const TrackSummary& track : image.tracks) {
    image.total_km += track.length_km;
  }
  if (crossing) narrowest_longitudes(image);

  std::vector<std::string>& warnings = image.warnings;
  if (count > kMaxStoredPoints) {
    warnings.push_back(count_text(count, "point", "points") +
                       ": more than the 9996 a converter stores; a device "
                       "may not load the last slots");
  }
  if (view.reserved() != 0) {
    warnings.push_back("the reserved word at offset 4 is " +
                       std::to_string(view.reserved()) + ", not 0");
  }
  const std::size_t stray = first_byte_past_count(view);
  if (stray < TrackImage::kSize) {
    warnings.push_back("slot " + std::to_string(slot_at_offset(stray)) +
                       ", past the point count, holds nonzero bytes");
  }
  // A 31-bit latitude reaches from -90 to just under +90 degrees, so no
  // latitude lies beyond; -90 is also what +90 was stored as.
  long long at_pole = 0;
  for (const ImagePoint& point : image.points) {
    if (point.latitude_code == kPoleLatitudeCode) ++at_pole;
  }
  if (at_pole > 0) {
    warnings.push_back(count_text(at_pole, "point lies", "points lie") +
                       " at latitude -90, the code that +90 and -90 share");
  }
  if (count > 0 && !image.points[0].starts_track) {
    warnings.push_back("the first slot lacks the track-start flag");
  }
  return image;
}

}  // namespace tracks
