// A Tracks.bin image read back as a track file, for tracksbin make: the
// layout is the one of core/track_image.h, 80008 bytes exactly.
//
// The point count (first word) must lie within 0..10000; slots 0 to
// count-1 hold the points.  A slot whose latitude word has bit 31 set
// starts a track, and so does the first slot whether it has the bit or
// not.  Points are decoded to degrees as TrackImageView decodes them (so
// they always lie on the globe); an image carries no times.  The reserved
// word and the slots past the count are not read.  An image of 0 points
// gives no tracks.
#ifndef TRACKS_IMAGE_IMAGE_READER_H_
#define TRACKS_IMAGE_IMAGE_READER_H_

#include "core/input_stream.h"
#include "formats/track_file.h"

namespace tracks {

// Reads the image's tracks from where the stream stands into `file`.
// Throws TrackFileError when the file is not 80008 bytes long or its point
// count lies outside 0..10000.
void read_image(InputStream& input, const ReadOptions& options,
                TrackFile& file);

// Whether the file is 80008 bytes long and its point count lies within
// 0..10000.
bool looks_like_image(const FileHead& head);

}  // namespace tracks

#endif  // TRACKS_IMAGE_IMAGE_READER_H_
