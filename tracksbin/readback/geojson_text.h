// GeoJSON (RFC 7946) of `tracksbin geojson`, built whole in memory from a
// decoded image.  Longitudes are written as stored, so a track across the
// antimeridian jumps by 360 degrees there.
#ifndef TRACKS_TRACKSBIN_READBACK_GEOJSON_TEXT_H_
#define TRACKS_TRACKSBIN_READBACK_GEOJSON_TEXT_H_

#include <string>

#include "tracksbin/readback/decoded_image.h"

namespace tracks {

// A FeatureCollection: one LineString per track, a Point for a track of
// one point.
std::string geojson_text(const DecodedImage& image);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_READBACK_GEOJSON_TEXT_H_
