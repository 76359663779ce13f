// The tags of a .gpx file, as the format note in gpx/gpx_source.h defines
// them: read_tag copies the next tag's text out, and TagScanner finds the
// next point tag, in place wherever it can.
//
// How TagScanner reads in place.  It scans the stream's buffered bytes with
// a pointer of its own and tells the stream nothing while it passes over
// tags: the stream's position lags behind the scan pointer and catches up
// (InputStream::advance) only before a return or before a refill, which
// drops the buffered bytes.  Everything between the stream's position and
// the scan pointer is already read and dropped.  A point tag handed back in
// place lies in the buffer up to the next read.
#ifndef TRACKS_GPX_TAG_SCANNER_H_
#define TRACKS_GPX_TAG_SCANNER_H_

#include "core/input_stream.h"

namespace tracks {

// The size of the tag buffer; a tag keeps at most kGpxTagSize - 2
// characters.
inline constexpr int kGpxTagSize = 1000;

// Reads the next tag's text into `buffer` (`size` characters, at least 2),
// NUL-terminated, keeping at most size - 2 characters.  Returns 0 when a tag
// was read, -1 when the input ended before a '<', and -2 when it ended inside
// a tag before its '>' and before size - 2 characters were kept.  A read
// error counts as the end of the input.
int read_tag(InputStream& input, char* buffer, int size);

class TagScanner {
 public:
  // A point tag's searched text, [text, limit): its kept characters up to
  // the first NUL.  In the stream's buffer where the whole tag lies in it,
  // else in the scanner's tag buffer.  Valid until the next read.
  struct PointTag {
    const char* text;
    const char* limit;
  };

  // Reads tags as read_tag does up to the next point tag; false at the end
  // of the input.
  bool next_point_tag(InputStream& input, PointTag& tag);

 private:
  char tag_buffer_[kGpxTagSize];
};

}  // namespace tracks

#endif  // TRACKS_GPX_TAG_SCANNER_H_
