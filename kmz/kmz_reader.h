// The tracks of a KMZ file, for tracksbin make.
//
// A KMZ file is a zip archive that holds a KML file, often with the images
// and models that it shows beside it.  The KML file that Google Earth shows
// is the entry doc.kml at the top of the archive, or else the first entry
// (in the archive's central directory) whose name ends in .kml, in any case
// of letters.  Its entry is stored or deflated; an encrypted one cannot be
// read.  A KMZ file starts with a zip local file header, "PK\3\4".
//
// The KML file is inflated in pieces straight into the KML reader, whose
// rules (what it takes, its warnings) apply unchanged; neither the archive
// nor the KML file is ever held whole.  A KML file that breaks off (damaged
// deflate data, an entry cut short, a wrong CRC) keeps the points before
// with a warning.  Reading stops with a warning after kKmzInflateLimit bytes
// of KML, so that an archive that inflates without end cannot run for hours.
#ifndef TRACKS_KMZ_KMZ_READER_H_
#define TRACKS_KMZ_KMZ_READER_H_

#include <cstdint>

#include "core/input_stream.h"
#include "formats/track_file.h"

namespace tracks {

inline constexpr std::uint64_t kKmzInflateLimit = std::uint64_t{4} << 30;

// True for the first bytes of a zip archive.
bool looks_like_kmz(const FileHead& head);

// Reads the tracks of the archive's KML file into `file` (all but its
// format).  The stream must be able to seek.  Throws TrackFileError when the
// archive cannot be read, holds no KML file, or its KML file gives nothing.
void read_kmz(InputStream& input, const ReadOptions& options, TrackFile& file);

}  // namespace tracks

#endif  // TRACKS_KMZ_KMZ_READER_H_
