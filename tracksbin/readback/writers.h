// The text outputs of tracksbin, each built whole in memory from a decoded
// image: the summary of `info`, GPX 1.1 and GeoJSON (RFC 7946).
//
// Coordinates in GPX and GeoJSON carry 9 decimals.  A code is a whole
// number of 180 / 2^31 degree (about 8.4e-8), so 9 decimals stay within
// 0.006 of a unit of the code and convert back to the same code.  Numbers
// are written with a full stop whatever the locale.  Longitudes are written
// as stored, so a track across the antimeridian jumps by 360 degrees there.
#ifndef TRACKS_TRACKSBIN_READBACK_WRITERS_H_
#define TRACKS_TRACKSBIN_READBACK_WRITERS_H_

#include <string>

#include "tracksbin/readback/decoded_image.h"

namespace tracks {

// `value` with exactly `decimals` decimals and a full stop.
std::string fixed_text(double value, int decimals);
// The same, appended to `text`.
void append_fixed(std::string& text, double value, int decimals);

// The `info` summary: counts, one line per track, bounding box, total
// length, then "Warning: ..." lines.  `name` is the file's name.
std::string summary_text(const DecodedImage& image, const std::string& name);

// One <trk> with one <trkseg> per track.
std::string gpx_text(const DecodedImage& image);

// A FeatureCollection: one LineString per track, a Point for a track of
// one point.
std::string geojson_text(const DecodedImage& image);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_READBACK_WRITERS_H_
