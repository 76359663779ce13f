// What the reader tests compare: a track file's tracks as text.
#ifndef TRACKS_TESTS_TRACK_FILE_TEXT_H_
#define TRACKS_TESTS_TRACK_FILE_TEXT_H_

#include <cstdio>
#include <string>

#include "tests/memory_stream.h"
#include "formats/track_file.h"
#include "formats/format_table.h"

namespace tracks {

// "lat lon;lat lon|lat lon" with %g numbers: tracks apart by "|", points by
// ";", a route's track marked by a leading "R:".
inline std::string tracks_text(const TrackFile& file) {
  std::string text;
  for (const Track& track : file.tracks) {
    if (!text.empty()) text += "|";
    if (track.is_route) text += "R:";
    for (std::size_t i = 0; i < track.points.size(); ++i) {
      char point[64];
      std::snprintf(point, sizeof point, "%s%g %g", i ? ";" : "",
                    track.points[i].latitude, track.points[i].longitude);
      text += point;
    }
  }
  return text;
}

inline TrackFile read_bytes(const std::string& bytes,
                            bool include_routes = false) {
  ReadOptions options;
  options.include_routes = include_routes;
  return read_track_stream(*memory_stream(bytes), options);
}

}  // namespace tracks

#endif  // TRACKS_TESTS_TRACK_FILE_TEXT_H_
