// The tracks (and routes) of a GPX file, for tracksbin make.
//
// The file is XML whose root element is `gpx`, GPX 1.0 or 1.1, with or
// without a namespace prefix.  Elements count in the namespace of the root
// alone, so extensions in other namespaces never add points:
//
//   gpx / trk / trkseg / trkpt   each trkseg is a track
//   gpx / trk / trkpt            points straight in a trk form one track
//   gpx / rte / rtept            each rte is a route
//   gpx / wpt                    not read
//
// A point is taken from its `lat` and `lon` attributes: each a decimal
// number (full stop separator, white space around it allowed) within
// -90..90 and -180..180; a point that fails is skipped.  Its time is the
// text of its first `time` child (root's namespace), an ISO 8601 time
// (formats/iso_time.h); without one, or when the text is no such time (or
// longer than 64 characters after leading white space), the point has none.
// Routes are tracks (is_route) with include_routes; otherwise each rte with
// a point is counted in routes_left_out.  A file that breaks off (an XML
// error, a cut) after some points keeps them with a warning; one that
// breaks off before any point is refused.
#ifndef TRACKS_GPX_GPX_READER_H_
#define TRACKS_GPX_GPX_READER_H_

#include "core/input_stream.h"
#include "formats/track_file.h"

namespace tracks {

// Whether a file is XML whose root element is `gpx`, in any namespace.
bool looks_like_gpx(const FileHead& head);

// Reads the file's tracks from where the stream stands into `file`.
// Throws TrackFileError when the root element is not `gpx` or the XML
// breaks off before the first point.
void read_gpx(InputStream& input, const ReadOptions& options, TrackFile& file);

}  // namespace tracks

#endif  // TRACKS_GPX_GPX_READER_H_
