// The tracks of a KML file, for tracksbin make.
//
// The file is XML whose root element is `kml` (KML 2.0 to 2.3, with or
// without a namespace prefix).  Two kinds of line are tracks, each one a
// track of its own, wherever they stand (Placemark, MultiGeometry, ...):
//
//   LineString / coordinates   tuples "lon,lat[,alt]" separated by white
//                              space, in the root's namespace
//   gx:Track / gx:coord        one "lon lat [alt]" per coord element, in the
//                              namespace http://www.google.com/kml/ext/2.2
//                              (or the root's, as KML 2.3 writes Track);
//                              a gx:MultiTrack holds several gx:Track
//
// Only a Track (gx:Track, or KML 2.3's Track) has times: its `when`
// elements (in the root's namespace, or the extensions') pair with its coord
// elements in order, the i-th when being the time of the i-th coord,
// whether that coord gives a point or not.  A when is an ISO 8601 time
// (formats/iso_time.h); one that is no such time (a date alone, say) gives its
// coord none.  When the counts differ, the coords past the last when have no
// time.  A LineString's points have none.
//
// Points (Placemark Point), polygons (LinearRing) and all other elements
// are not read.  KML has no routes of its own: a planned route is a
// LineString like any other line, so every line is a track and nothing is
// counted as a route.  A coordinate that is no decimal number, or lies
// beyond -90..90 (latitude) or -180..180 (longitude), skips its tuple.
// A file that breaks off after some points keeps them with a warning; one
// that breaks off before any point is refused.
#ifndef TRACKS_KML_KML_READER_H_
#define TRACKS_KML_KML_READER_H_

#include "core/input_stream.h"
#include "formats/track_file.h"

namespace tracks {

// Whether a file is XML whose root element is `kml`, in any namespace.
bool looks_like_kml(const FileHead& head);

// Reads the file's tracks from where the stream stands into `file`.
// Throws TrackFileError when the root element is not `kml` or the XML
// breaks off before the first point.
void read_kml(InputStream& input, const ReadOptions& options, TrackFile& file);

class XmlChunkSource;
// The same for a KML document in pieces (the KML file of a KMZ archive);
// `file`'s format is left as it is.  When the source cannot be read on, the
// points before are kept with its message as a warning, or with none its
// TrackFileError is thrown.
void read_kml(XmlChunkSource& source, const ReadOptions& options,
              TrackFile& file);

}  // namespace tracks

#endif  // TRACKS_KML_KML_READER_H_
