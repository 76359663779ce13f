// The tracks of a FIT activity file (fit/fit_format.h), for tracksbin make.
//
// Each FIT file of a chain is a track, and so is each session of a
// multisport file.  A record message gives a point when it holds both
// coordinates and they lie on the globe; its time is its own timestamp or
// the one a compressed-timestamp header makes.
//
// Damage ends the reading with a warning and keeps the points read before
// it: a file cut short, a data message of a local type with no definition, a
// definition of an unknown byte order, a message that runs past the data
// size, bytes after a FIT file that do not start another.  A CRC that does
// not match gives a warning only.  A header of the first FIT file that is
// not one, or a file with no positions, is refused.
#ifndef TRACKS_FIT_FIT_READER_H_
#define TRACKS_FIT_FIT_READER_H_

#include "core/input_stream.h"
#include "formats/track_file.h"

namespace tracks {

// Whether a file's first bytes begin a FIT file: a header size of 12 or 14
// and ".FIT" at byte 8.
bool looks_like_fit(const FileHead& head);

// Reads the file's tracks from the stream's start into `file` (all but its
// format).  Throws TrackFileError when nothing of it can be used.
void read_fit(InputStream& input, const ReadOptions& options, TrackFile& file);

}  // namespace tracks

#endif  // TRACKS_FIT_FIT_READER_H_
