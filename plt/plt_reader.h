// The tracks of an OziExplorer track point file (.plt), for tracksbin make.
//
// The text is Tarrow's (plt_format.h), with a UTF-8 byte-order mark allowed
// before the first line; lines 2-6 are ignored.  Unlike Tarrow, nothing of a
// point is lost to the line reader: the last line counts without a line end,
// and a line is read however long it is (fields past its first 1024
// characters are not looked at; the five that matter come first).
//
// Each of latitude and longitude must be a decimal number (full stop as the
// separator, blanks and tabs around it allowed) within -90..90 and
// -180..180, bounds included; a line that fails is skipped.  A break field
// of "1" starts a new track at its point; when that point's line is skipped,
// the next point starts the track instead.
//
// A point's time is its fifth field, the date: days since 1899-12-30 00:00
// as a decimal number whose fraction is the time of day, in the recorder's
// time zone, taken as UTC; it is rounded to the nearest millisecond.  A
// missing or empty date, one that is no number or zero, one beyond 10^7
// days either way, or one that runs up to the 1024 characters looked at
// (and may be cut there) gives no time.  The date and time texts after it
// are not read.
#ifndef TRACKS_PLT_PLT_READER_H_
#define TRACKS_PLT_PLT_READER_H_

#include <cstddef>

#include "core/input_stream.h"
#include "formats/track_file.h"

namespace tracks {

// Whether a file's first bytes begin a .plt file: its first non-empty line
// begins with the header words.
bool looks_like_plt(const FileHead& head);

// Reads the file's tracks from the stream's start into `file`.  Throws
// TrackFileError when the first line is not the .plt header.
void read_plt(InputStream& input, const ReadOptions& options, TrackFile& file);

}  // namespace tracks

#endif  // TRACKS_PLT_PLT_READER_H_
