// The tracks of a MapSource file (.mps), for tracksbin make.
//
// The bytes are Keswin's (mps_format.h), read by the rules of kReaderRules.
// Each track record is a track.  Unlike Keswin, a record is read within its
// own length: a record that says it holds more points than fit in it gives
// the points that do (a point counts when its 8 coordinate bytes lie within
// the record and the file), with a warning, and the walk goes on after it.
// A track record whose name, 5 bytes or count do not fit, a negative count,
// a negative record length and a file cut short inside a record end the
// walk with a warning; the points read before are kept.  Points whose
// latitude lies beyond -90..90 are skipped.
//
// Route records (type 'R') are counted, not read: their layout holds
// variable waypoint data that is not known well enough to read safely.
#ifndef TRACKS_MPS_MPS_READER_H_
#define TRACKS_MPS_MPS_READER_H_

#include <cstddef>

#include "core/input_stream.h"
#include "formats/track_file.h"

namespace tracks {

// Whether a file's first bytes begin an .mps file.
bool looks_like_mps(const FileHead& head);

// Reads the file's tracks from the stream's start into `file`.  Throws
// TrackFileError when the header is not the .mps header.  With
// include_routes, the route records that cannot be read give a warning.
void read_mps(InputStream& input, const ReadOptions& options, TrackFile& file);

}  // namespace tracks

#endif  // TRACKS_MPS_MPS_READER_H_
