// Coordinates written as text in the track files that tracksbin reads.
#ifndef TRACKS_FORMATS_TEXT_NUMBER_H_
#define TRACKS_FORMATS_TEXT_NUMBER_H_

#include "core/coordinate_bounds.h"
#include "formats/track_file.h"

namespace tracks {

// Reads a field that must hold one decimal number and nothing else but
// blanks, tabs and line ends around it: [begin, end).  The full stop is the
// decimal separator whatever the locale.  False when no number stands there
// or other text follows it.
bool field_number(const char* begin, const char* end, double& value);

// The same for a NUL-terminated text.
bool text_number(const char* text, double& value);

// Whether a point lies on the globe (core/coordinate_bounds.h).
inline bool on_globe(const GeoPoint& point) {
  return on_globe(point.latitude, point.longitude);
}

}  // namespace tracks

#endif  // TRACKS_FORMATS_TEXT_NUMBER_H_
