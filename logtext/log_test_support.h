// What the tests of the log readers compare: a track file's points as text.
#ifndef TRACKS_LOGTEXT_LOG_TEST_SUPPORT_H_
#define TRACKS_LOGTEXT_LOG_TEST_SUPPORT_H_

#include <chrono>
#include <cstdint>
#include <cstdio>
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
        using namespace std::chrono;
        const std::int64_t day_ms = 86400000;
        std::int64_t days = p.time / day_ms - (p.time % day_ms < 0 ? 1 : 0);
        std::int64_t ms = p.time - days * day_ms;
        year_month_day date{sys_days{std::chrono::days{days}}};
        std::snprintf(when, sizeof when, "%04d-%02u-%02uT%02d:%02d:%02d.%03d",
                      static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()),
                      static_cast<unsigned>(date.day()),
                      static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
                      static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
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
