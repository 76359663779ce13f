// Times written as ISO 8601 text in track files (TCX, GPX, KML):
//
//   2024-05-01T08:30:15Z          UTC
//   2024-05-01T08:30:15.123Z      a fraction of a second, any number of
//                                 digits (milliseconds kept, the rest cut)
//   2024-05-01T11:30:15+03:00     an offset from UTC (also +0300, +03)
//   2024-05-01T08:30:15           no zone: taken as UTC
//
// A lower-case t or z, or a blank between date and time, is accepted too;
// white space around the text is ignored.  Years run from 0000 to 9999;
// a leap second (:60) reads as the next second.
#ifndef TRACKS_FORMATS_ISO_TIME_H_
#define TRACKS_FORMATS_ISO_TIME_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace tracks {

// Milliseconds since 1970-01-01 00:00:00 UTC, or nothing when the text is
// no such time (or names a day that does not exist).
std::optional<std::int64_t> parse_iso_time(std::string_view text);

}  // namespace tracks

#endif  // TRACKS_FORMATS_ISO_TIME_H_
