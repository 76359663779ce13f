// The table of the track file formats that tracksbin make reads, one row
// each, and reading a file through it.
//
// A file's format is found from its content, whatever its name: the first
// kFileHeadSize bytes, the file's size and, when the bytes are XML, the
// local name of the root element (expat reads up to the root's start, so a
// byte-order mark, UTF-16, an XML declaration, comments and a DOCTYPE
// before it are all taken as expat takes them) make a FileHead, and the
// first row that recognises it reads the file.
//
// Everything that lists the formats takes this table: the message for a
// file of no known format, `tracksbin make --help`, the page's file chooser
// and the fuzz targets.  Adding a format is its folder and one row here.
#ifndef TRACKS_FORMATS_FORMAT_TABLE_H_
#define TRACKS_FORMATS_FORMAT_TABLE_H_

#include <span>
#include <string>
#include <string_view>

#include "core/input_stream.h"
#include "formats/track_file.h"

namespace tracks {

struct TrackFormat {
  const char* name;  // as messages name it: "OziExplorer .plt"
  const char* key;   // its folder and fuzz target's name: "plt"
  bool (*recognises)(const FileHead& head);
  const char* extensions;  // for a file chooser, comma-separated: ".plt"
  TrackFileReader read;
};

// The rows, in the order the formats are listed and tried.
std::span<const TrackFormat> track_formats();

// The row of `key`, or nullptr.
const TrackFormat* find_format(std::string_view key);

// "OziExplorer .plt, MapSource .mps, GPX, KML".
std::string format_list();

// ".plt,.mps,.gpx,.kml": every row's extensions, for a file chooser.
std::string format_extensions();

// The format of the content from the stream's position on, or nullptr when
// it is of no known format.  Leaves the stream anywhere.
const TrackFormat* detect_format(InputStream& input);

// Reads the file at `path` (UTF-8), finding its format from its content.
TrackFile read_track_file(const std::string& path, const ReadOptions& options);

// read_track_file for a seekable stream standing at the file's start.
TrackFile read_track_stream(InputStream& input, const ReadOptions& options);

}  // namespace tracks

#endif  // TRACKS_FORMATS_FORMAT_TABLE_H_
