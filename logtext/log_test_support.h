// What the tests of the log readers compare: a track file's points as text.
#ifndef TRACKS_LOGTEXT_LOG_TEST_SUPPORT_H_
#define TRACKS_LOGTEXT_LOG_TEST_SUPPORT_H_

#include <cstdio>
#include <ctime>
#include <string>

#include "formats/track_file.h"

namespace tracks {

// "lat lon time;..." with %.6f degrees and an ISO 8601 UTC time to the
// millisecond ("-" for none); tracks apart by "|".
inline std::string points_text(const TrackFile& file) {
  std::string text;
  for (const Track& track : file.tracks) {
    if (!text.empty()) text += "|";
    for (std::size_t i = 0; i < track.points.size(); ++i) {
      const GeoPoint& p = track.points[i];
      char when[40] = "-";
      if (p.has_time()) {
        std::time_t seconds = static_cast<std::time_t>(p.time / 1000);
        std::tm tm{};
        gmtime_r(&seconds, &tm);
        std::size_t n = std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &tm);
        std::snprintf(when + n, sizeof when - n, ".%03d",
                      static_cast<int>(p.time % 1000));
      }
      char point[96];
      std::snprintf(point, sizeof point, "%s%.6f %.6f %s", i ? ";" : "",
                    p.latitude, p.longitude, when);
      text += point;
    }
  }
  return text;
}

}  // namespace tracks

#endif  // TRACKS_LOGTEXT_LOG_TEST_SUPPORT_H_
