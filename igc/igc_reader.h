// The track of an IGC flight log, for tracksbin make.
//
// The log is text, one record a line, its kind in the first byte:
//
//   AXCT7f3a2b1c                   first line: the recorder's maker and id
//   HFDTE230394                    the date, DDMMYY (yy from 80 on is 19yy,
//   HFDTEDATE:230394,01            else 20yy); newer files write this form
//   B1235194807038N01131000EA0054500561
//
// A B record is a fix, at fixed places:
//
//   0      B
//   1-6    time HHMMSS, UTC
//   7-13   latitude DDMMmmm (degrees, minutes in thousandths)
//   14     N or S
//   15-22  longitude DDDMMmmm
//   23     E or W
//   24     validity: A (3D) or V (2D); both are positions
//   25-29  pressure altitude, metres (a minus sign may lead)
//   30-34  GNSS altitude, metres
//   35-    extensions that the I record names: not read
//
// Lines end with CR LF (LF or CR alone are taken too).  The B records take
// the date of the last HFDTE before them; when the time of day goes back
// from one B record to the next, the flight crossed UTC midnight and the date
// moves on a day.  B records before any date keep no time.  A B record with
// a malformed field is passed over.  The whole file is one track.
#ifndef TRACKS_IGC_IGC_READER_H_
#define TRACKS_IGC_IGC_READER_H_

#include "core/input_stream.h"
#include "formats/track_file.h"

namespace tracks {

// Whether the first bytes of a file begin an IGC file: an A record of
// printable bytes, its maker's three letters or digits first, and an H
// record on the next line.
bool looks_like_igc(const FileHead& head);

// Reads the file's B records from the stream's start into `file`.  Throws
// TrackFileError when none of them can be read.
void read_igc(InputStream& input, const ReadOptions& options, TrackFile& file);

}  // namespace tracks

#endif  // TRACKS_IGC_IGC_READER_H_
