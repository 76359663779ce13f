// Finding a track file's format from its content, whatever its name.
//
//   .mps   the file begins with "MsRcd" and a NUL
//   .plt   its first non-empty line begins "OziExplorer Track Point File"
//   GPX    XML whose root element is `gpx`, in any namespace
//   KML    XML whose root element is `kml`, in any namespace
//
// XML is recognised by expat reading up to the root element's start, so a
// byte-order mark, UTF-16, an XML declaration, comments and a DOCTYPE before
// the root are all taken as expat takes them.
#ifndef TRACKS_FORMATS_FORMAT_DETECT_H_
#define TRACKS_FORMATS_FORMAT_DETECT_H_

#include <optional>

#include "core/input_stream.h"
#include "formats/track_file.h"

namespace tracks {

// The format of the content from the stream's position on, or none when it
// is of no known format.  Leaves the stream anywhere.
std::optional<TrackFileFormat> detect_format(InputStream& input);

}  // namespace tracks

#endif  // TRACKS_FORMATS_FORMAT_DETECT_H_
