// The tracks of one input file, as the readers of `tracksbin make` deliver
// them: every segment the file itself marks (a GPX trkseg, a KML line, an
// .mps track record, a .plt segment) is a track of its own, in file order.
#ifndef TRACKS_TRACKSBIN_TRACK_FILE_H_
#define TRACKS_TRACKSBIN_TRACK_FILE_H_

#include <stdexcept>
#include <string>
#include <vector>

namespace tracks {

struct GeoPoint {
  double latitude;   // degrees, north positive
  double longitude;  // degrees, east positive
};

struct Track {
  std::vector<GeoPoint> points;
  bool is_route = false;  // a GPX rte or a KML route, taken with --routes
};

enum class TrackFileFormat { kPlt, kMps, kGpx, kKml };

// "OziExplorer .plt", "MapSource .mps", "GPX", "KML".
const char* format_name(TrackFileFormat format);

struct ReadOptions {
  bool include_routes = false;
};

struct TrackFile {
  TrackFileFormat format;
  std::vector<Track> tracks;       // empty segments are dropped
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

// Reads the file at `path` (UTF-8), finding its format from its content.
TrackFile read_track_file(const std::string& path, const ReadOptions& options);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_TRACK_FILE_H_
