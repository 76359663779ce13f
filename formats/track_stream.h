// Reading a track file from an open stream, for tests and fuzz targets
// that hold the bytes in memory.
#ifndef TRACKS_FORMATS_TRACK_STREAM_H_
#define TRACKS_FORMATS_TRACK_STREAM_H_

#include "core/input_stream.h"
#include "formats/track_file.h"

namespace tracks {

// read_track_file for a seekable stream standing at the file's start.
TrackFile read_track_stream(InputStream& input, const ReadOptions& options);

}  // namespace tracks

#endif  // TRACKS_FORMATS_TRACK_STREAM_H_
