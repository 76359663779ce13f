// The checks that must hold for whatever a tracksbin reader makes of any
// bytes: every track has points, every point lies on the globe, routes come
// only when asked for.
#ifndef TRACKS_FUZZ_READER_CHECKS_H_
#define TRACKS_FUZZ_READER_CHECKS_H_

#include <cstddef>
#include <cstdint>

#include "core/input_stream.h"
#include "formats/track_file.h"
#include "fuzz/fuzz_support.h"

namespace tracks::fuzz {

inline void check_track_file(const TrackFile& file, bool include_routes) {
  require(file.routes_left_out >= 0, "routes left out are counted up");
  for (const Track& track : file.tracks) {
    require(!track.points.empty(), "no empty track");
    require(include_routes || !track.is_route, "routes only when asked for");
    for (const GeoPoint& point : track.points) {
      require(point.latitude >= -90.0 && point.latitude <= 90.0,
              "latitude on the globe");
      require(point.longitude >= -180.0 && point.longitude <= 180.0,
              "longitude on the globe");
    }
  }
}

// One fuzz input for a reader: the first byte's lowest bit asks for routes,
// the rest is the file.  `read(input, options, file)` may refuse it with
// TrackFileError; whatever it reads must pass check_track_file.
template <typename Read>
int fuzz_reader(const std::uint8_t* data, std::size_t size, Read read) {
  if (size == 0) return 0;
  ReadOptions options;
  options.include_routes = (data[0] & 1) != 0;
  auto input = file_stream(data + 1, size - 1);
  TrackFile file;
  try {
    read(*input, options, file);
  } catch (const TrackFileError&) {
    return 0;
  }
  check_track_file(file, options.include_routes);
  return 0;
}

}  // namespace tracks::fuzz

#endif  // TRACKS_FUZZ_READER_CHECKS_H_
