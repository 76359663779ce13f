// What the reader tests compare: a track file's tracks as text.
#ifndef TRACKS_TESTS_TRACK_FILE_TEXT_H_
#define TRACKS_TESTS_TRACK_FILE_TEXT_H_

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "formats/format_table.h"
#include "formats/track_file.h"
#include "tests/memory_stream.h"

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

// A UTC time as "2024-05-01T08:30:15", with ".250" when there are
// milliseconds or when `milliseconds` asks for them always.
inline std::string utc_text(std::int64_t time, bool milliseconds = false) {
  using namespace std::chrono;
  const sys_time<std::chrono::milliseconds> when{
      std::chrono::milliseconds{time}};
  const sys_days day = floor<days>(when);
  const year_month_day date{day};
  const hh_mm_ss<std::chrono::milliseconds> clock{when - day};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d",
                static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  std::string result = text;
  if (milliseconds || clock.subseconds().count() != 0) {
    std::snprintf(text, sizeof text, ".%03d",
                  static_cast<int>(clock.subseconds().count()));
    result += text;
  }
  return result;
}

// The points' times, apart as in tracks_text: utc_text, "-" for no time.
inline std::string times_text(const TrackFile& file) {
  std::string text;
  for (std::size_t t = 0; t < file.tracks.size(); ++t) {
    if (t > 0) text += "|";
    const std::vector<GeoPoint>& points = file.tracks[t].points;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i > 0) text += ";";
      text += points[i].has_time() ? utc_text(points[i].time) : "-";
    }
  }
  return text;
}

// "lat lon time;..." with %.6f degrees and the time to the millisecond
// ("-" for none); tracks apart by "|".
inline std::string points_text(const TrackFile& file) {
  std::string text;
  for (const Track& track : file.tracks) {
    if (!text.empty()) text += "|";
    for (std::size_t i = 0; i < track.points.size(); ++i) {
      const GeoPoint& p = track.points[i];
      char point[64];
      std::snprintf(point, sizeof point, "%s%.6f %.6f ", i ? ";" : "",
                    p.latitude, p.longitude);
      text += point;
      text += p.has_time() ? utc_text(p.time, true) : "-";
    }
  }
  return text;
}

// The warnings, apart by "|".
inline std::string warnings_text(const TrackFile& file) {
  std::string text;
  for (const std::string& w : file.warnings) {
    text += (text.empty() ? "" : "|") + w;
  }
  return text;
}

// The head of a file that is `bytes` whole, for the recognition tests.
inline FileHead head_of(const std::string& bytes, std::int64_t file_size = -2) {
  return {reinterpret_cast<const unsigned char*>(bytes.data()),
          std::min(bytes.size(), kFileHeadSize),
          file_size == -2 ? static_cast<std::int64_t>(bytes.size()) : file_size,
          {}};
}

// What one reader makes of the bytes.
inline TrackFile read_with(TrackFileReader read, const std::string& bytes,
                           const ReadOptions& options = ReadOptions()) {
  TrackFile file;
  read(*memory_stream(bytes), options, file);
  return file;
}

inline TrackFile read_bytes(const std::string& bytes,
                            bool include_routes = false) {
  ReadOptions options;
  options.include_routes = include_routes;
  return read_track_stream(*memory_stream(bytes), options);
}

}  // namespace tracks

#endif  // TRACKS_TESTS_TRACK_FILE_TEXT_H_
