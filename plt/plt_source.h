// The point source of Tarrow: OziExplorer track point files (.plt), whose
// text plt_format.h describes.
//
// Lines 2-6 may hold anything; from line 7 on, a point line is
// latitude,longitude[,anything else].  Text after the last line end is not
// a line.  Of a line, at most 150 characters are kept.
// A point line needs a comma among those; its latitude must lie within
// -100..100 and its longitude within -370..370, bounds included.  Lines that
// are no point are skipped silently.
#ifndef TRACKS_PLT_PLT_SOURCE_H_
#define TRACKS_PLT_PLT_SOURCE_H_

#include <cstddef>

#include "core/input_stream.h"
#include "core/point_source.h"
#include "plt/plt_format.h"

namespace tracks {

// The most characters of a line that are kept.
inline constexpr int kPltLineLimit = 150;

// Reads the next non-empty line into `buffer` (room for limit + 1
// characters), keeping at most `limit` characters and dropping the rest of a
// longer line.  Returns the number of characters kept, or -1 when the input
// ends before a complete line.
int read_text_line(InputStream& input, char* buffer, int limit);

class PltSource : public PointSource {
 public:
  void check_header(InputStream& input) override;
  int read_point(InputStream& input, TrackPoint& point) override;
  int skip_point(InputStream& input) override;

  // What one line holds.
  enum class LineResult {
    kPoint,       // a point was placed
    kNoComma,     // no comma among the kept characters
    kOutOfRange,  // a coordinate out of range
    kEnd,         // the input ended before a complete line
  };
  // read_point's step, one line at a time; public for the tests, which
  // check each outcome.
  LineResult parse_point(InputStream& input, TrackPoint& point);

 private:
  // A line's kept text, [begin, end): in the stream's buffer where the
  // whole line lies in it, else in line_buffer_.  Valid until the next read.
  struct Line {
    const char* begin;
    const char* end;
  };
  // Reads the next line as read_text_line does; false at the end of the
  // input.
  bool next_line(InputStream& input, Line& line);

  char line_buffer_[160];
};

}  // namespace tracks

#endif  // TRACKS_PLT_PLT_SOURCE_H_
