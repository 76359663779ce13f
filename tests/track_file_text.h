// What the reader tests compare: a track file's tracks as text.
#ifndef TRACKS_TESTS_TRACK_FILE_TEXT_H_
#define TRACKS_TESTS_TRACK_FILE_TEXT_H_

#include <chrono>
#include <cstdint>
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

// The points' times, apart as in tracks_text: "2024-05-01T08:30:15" in UTC,
// with ".250" when there are milliseconds, "-" for no time.
inline std::string times_text(const TrackFile& file) {
  std::string text;
  for (std::size_t t = 0; t < file.tracks.size(); ++t) {
    if (t > 0) text += "|";
    const std::vector<GeoPoint>& points = file.tracks[t].points;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i > 0) text += ";";
      if (!points[i].has_time()) {
        text += "-";
        continue;
      }
      using namespace std::chrono;
      const sys_time<milliseconds> time{milliseconds{points[i].time}};
      const sys_days day = floor<days>(time);
      const year_month_day date{day};
      const hh_mm_ss<milliseconds> clock{time - day};
      char when[48];
      std::snprintf(when, sizeof when, "%04d-%02u-%02uT%02d:%02d:%02d",
                    static_cast<int>(date.year()),
                    static_cast<unsigned>(date.month()),
                    static_cast<unsigned>(date.day()),
                    static_cast<int>(clock.hours().count()),
                    static_cast<int>(clock.minutes().count()),
                    static_cast<int>(clock.seconds().count()));
      text += when;
      if (clock.subseconds().count() != 0) {
        std::snprintf(when, sizeof when, ".%03d",
                      static_cast<int>(clock.subseconds().count()));
        text += when;
      }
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
