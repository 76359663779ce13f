// GeoJSON (RFC 7946) of `tracksbin geojson`, built whole in memory from a
// decoded image.  Longitudes are written as stored; a line that crosses the
// 180th meridian is cut there into a MultiLineString (RFC 7946, 3.1.9).
#ifndef TRACKS_TRACKSBIN_READBACK_GEOJSON_TEXT_H_
#define TRACKS_TRACKSBIN_READBACK_GEOJSON_TEXT_H_

#include <string>

#include "tracksbin/readback/decoded_image.h"

namespace tracks {

// A FeatureCollection: one LineString per track (a MultiLineString when it
// crosses the 180th meridian), a Point for a track of one point.
std::string geojson_text(const DecodedImage& image);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_READBACK_GEOJSON_TEXT_H_
