// The tracks of a GeoJSON file (RFC 7946), for tracksbin make.
//
// The file is one JSON value: a FeatureCollection, a Feature or a bare
// geometry.  Lines are tracks, each one a track of its own, in file order:
//
//   {"type": "LineString", "coordinates": [pos, pos, ...]}
//   {"type": "MultiLineString", "coordinates": [[pos, ...], [pos, ...]]}
//
// wherever a geometry may stand: the file itself, a Feature's "geometry",
// the "features" of a FeatureCollection, the "geometries" of a
// GeometryCollection.  A position is [longitude, latitude] or [longitude,
// latitude, altitude, ...]; one that is no such array or lies off the globe
// is passed over.  Points, polygons and members such as "properties" are
// not read; "type" may come before or after "coordinates".  GeoJSON has no
// times for positions.
//
// The file is read as a stream (RapidJSON's SAX reader, iterative, so no
// nesting reaches the call stack); nesting deeper than 64 arrays and
// objects, or a string longer than 4 MiB, is taken for damage.  A file
// that breaks off after some points keeps them with a warning; one that
// breaks off before any point, or whose value is no object with a "type",
// is refused.
#ifndef TRACKS_GEOJSON_GEOJSON_READER_H_
#define TRACKS_GEOJSON_GEOJSON_READER_H_

#include "core/input_stream.h"
#include "formats/track_file.h"

namespace tracks {

// Reads the file's tracks from where the stream stands into `file`.
void read_geojson(InputStream& input, const ReadOptions& options,
                  TrackFile& file);

// Whether the head is a JSON object (a `{` first, after an optional UTF-8
// byte-order mark and white space) that holds a "type" key whose value is a
// GeoJSON type name ("FeatureCollection", "LineString", ...).
bool looks_like_geojson(const FileHead& head);

}  // namespace tracks

#endif  // TRACKS_GEOJSON_GEOJSON_READER_H_
