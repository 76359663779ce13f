// GPX 1.1 of `tracksbin gpx`, built whole in memory from a decoded image.
// Longitudes are written as stored, so a track across the antimeridian
// jumps by 360 degrees there.
#ifndef TRACKS_TRACKSBIN_READBACK_GPX_TEXT_H_
#define TRACKS_TRACKSBIN_READBACK_GPX_TEXT_H_

#include <string>

#include "tracksbin/readback/decoded_image.h"

namespace tracks {

// One <trk> with one <trkseg> per track.
std::string gpx_text(const DecodedImage& image);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_READBACK_GPX_TEXT_H_
