// The tracks of one input file, as the readers of `tracksbin make` deliver
// them: every segment the file itself marks (a GPX trkseg, a KML line, an
// .mps track record, a .plt segment) is a track of its own, in file order.
//
// Every format plugs in the same way: a reader of the signature
// TrackFileReader, and a row in the table of formats that says how the
// format's first bytes are recognised.
#ifndef TRACKS_FORMATS_TRACK_FILE_H_
#define TRACKS_FORMATS_TRACK_FILE_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/input_stream.h"

namespace tracks {

// The time of a point that the file gives none for.
inline constexpr std::int64_t kNoTime =
    std::numeric_limits<std::int64_t>::min();

struct GeoPoint {
  double latitude;   // degrees, north positive
  double longitude;  // degrees, east positive
  // Milliseconds since 1970-01-01 00:00:00 UTC, or kNoTime.
  std::int64_t time = kNoTime;

  bool has_time() const { return time != kNoTime; }
};

struct Track {
  std::vector<GeoPoint> points;
  bool is_route = false;  // a GPX rte or a KML route, taken with --routes
};

// A row of the table of formats (formats/format_table.h).
struct TrackFormat;

struct ReadOptions {
  bool include_routes = false;
};

struct TrackFile {
  // The format the file was read as; set by read_track_file, not the reader.
  const TrackFormat* format = nullptr;
  std::vector<Track> tracks;  // empty segments are dropped
  // Routes seen but not taken: GPX rte elements with points, without
  // include_routes; .mps route records always, since they are not read
  // (with include_routes a warning says so).  KML has no routes.
  int routes_left_out = 0;
  std::vector<std::string> warnings;  // e.g. a file cut short: points kept
};

// A file that cannot be read as a track file: cannot be opened, of no known
// format, or damaged beyond use.  The message names no file; the caller adds
// the name.
class TrackFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A reader fills `file` (all but its format) from the stream, which stands
// at the file's first byte.  It keeps what it can of a damaged file, with a
// warning that says where reading stopped, and throws TrackFileError when
// nothing of the file can be used.
using TrackFileReader = void (*)(InputStream& input, const ReadOptions& options,
                                 TrackFile& file);

// What a format is recognised by: the file's first bytes and, for XML, the
// local name of its root element.
struct FileHead {
  const unsigned char* data;  // the first bytes of the file...
  std::size_t size;           // ...up to kFileHeadSize of them
  std::int64_t file_size;     // -1 when the stream cannot tell
  std::string_view xml_root;  // empty when the file is no XML
};
inline constexpr std::size_t kFileHeadSize = 4096;

}  // namespace tracks

#endif  // TRACKS_FORMATS_TRACK_FILE_H_
