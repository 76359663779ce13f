// Numbers as the text outputs of tracksbin write them: a fixed count of
// decimals and a full stop, whatever the locale.
//
// Coordinates in GPX and GeoJSON carry 9 decimals.  A code is a whole
// number of 180 / 2^31 degree (about 8.4e-8), so 9 decimals stay within
// 0.006 of a unit of the code and convert back to the same code.
#ifndef TRACKS_TRACKSBIN_READBACK_FIXED_TEXT_H_
#define TRACKS_TRACKSBIN_READBACK_FIXED_TEXT_H_

#include <string>

namespace tracks {

inline constexpr int kCoordinateDecimals = 9;

// `value` with exactly `decimals` decimals and a full stop.
std::string fixed_text(double value, int decimals);
// The same, appended to `text`.
void append_fixed(std::string& text, double value, int decimals);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_READBACK_FIXED_TEXT_H_
