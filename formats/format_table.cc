/*
 * Keeps the table of formats and reads a file through it. detect_format puts the first
 * kFileHeadSize bytes, the size from the starting position and, when expat reaches a root start,
 * that root's local name into a FileHead, then asks each row's recognises in table order; the
 * first yes wins. read_track_stream detects, seeks back to the start and runs that row's reader,
 * and read_track_file opens a path and hands its stream on.
 */
#include "formats/format_table.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "fit/fit_reader.h"
#include "geojson/geojson_reader.h"
#include "gpx/gpx_reader.h"
#include "igc/igc_reader.h"
#include "image/image_reader.h"
#include "kml/kml_reader.h"
#include "kmz/kmz_reader.h"
#include "mps/mps_reader.h"
#include "nmea/nmea_reader.h"
#include "plt/plt_reader.h"
#include "tcx/tcx_reader.h"
#include "xml/xml_reader.h"

namespace tracks {
namespace {

// Row order is both the detection order and the listing order of format_list and
// format_extensions, so a row whose test would also accept another format's files must follow that
// format's row.
constexpr TrackFormat kFormats[] = {
    {"OziExplorer .plt", "plt", looks_like_plt, ".plt", read_plt},
    {"MapSource .mps", "mps", looks_like_mps, ".mps", read_mps},
    {"GPX", "gpx", looks_like_gpx, ".gpx", read_gpx},
    {"KML", "kml", looks_like_kml, ".kml", read_kml},
    {"KMZ", "kmz", looks_like_kmz, ".kmz", read_kmz},
    {"FIT", "fit", looks_like_fit, ".fit", read_fit},
    {"TCX", "tcx", looks_like_tcx, ".tcx", read_tcx},
    {"NMEA 0183", "nmea", looks_like_nmea, ".nmea,.nma,.log,.txt", read_nmea},
    {"IGC", "igc", looks_like_igc, ".igc", read_igc},
    {"GeoJSON", "geojson", looks_like_geojson, ".geojson,.json", read_geojson},
    // Last: an image is told by its size and point count alone.
    {"Tracks.bin", "image", looks_like_image, ".bin", read_image},
};

// Takes the root element's name and stops the parse there.
class RootFinder : public XmlHandler {
 public:
  void set_parser(XmlParser* parser) { parser_ = parser; }

  void start_element(const XmlName& name,
                     const char** /*attributes*/) override {
    // Only the local name is kept, so "p:gpx" gives "gpx"; stopping at once means a stopped parse
    // proves a root start was reached.
    root_.assign(name.local);
    parser_->stop();
  }
  void end_element() override {}

  const std::string& root() const { return root_; }

 private:
  XmlParser* parser_ = nullptr;
  std::string root_;
};

}  // namespace

std::span<const TrackFormat> track_formats() { return kFormats; }

// No row has an empty key, so "" gives nullptr.
const TrackFormat* find_format(std::string_view key) {
  for (const TrackFormat& format : kFormats) {
    if (key == format.key) return &format;
  }
  return nullptr;
}

std::string format_list() {
  std::string list;
  for (const TrackFormat& format : kFormats) {
    if (!list.empty()) list += ", ";
    list += format.name;
  }
  return list;
}

std::string format_extensions() {
  std::string list;
  for (const TrackFormat& format : kFormats) {
    if (!list.empty()) list += ",";
    list += format.extensions;
  }
  return list;
}

const TrackFormat* detect_format(InputStream& input) {
  std::int64_t start = input.tell();
  unsigned char data[kFileHeadSize];
  // file_size stays -1 when the size cannot be known, and xml_root stays empty unless the parse
  // below finds a root.
  FileHead head{data, input.read(data, sizeof data), -1, {}};
  // A head shorter than its room is the whole file.
  std::int64_t size = input.size();
  if (head.size < sizeof data) {
    head.file_size = static_cast<std::int64_t>(head.size);
  } else if (start >= 0 && size >= start) {
    head.file_size = size - start;
  }
  RootFinder finder;
  // The head read moved the stream, so the parse starts again from the start; an unseekable stream
  // gets no root.
  if (start >= 0 && input.seek(start)) {
    XmlParser parser(finder);
    finder.set_parser(&parser);
    if (parser.parse(input).stopped) head.xml_root = finder.root();
  }
  for (const TrackFormat& format : kFormats) {
    if (format.recognises(head)) return &format;
  }
  return nullptr;
}

TrackFile read_track_stream(InputStream& input, const ReadOptions& options) {
  std::int64_t start = input.tell();
  if (start < 0) throw TrackFileError("cannot be read: not a regular file");
  const TrackFormat* format = detect_format(input);
  if (format == nullptr) {
    throw TrackFileError(
        "not a track file of a known format (read: " + format_list() + ")");
  }
  // Detection read past the start, so the reader needs the stream put back there.
  if (!input.seek(start)) throw TrackFileError("cannot be read again");
  TrackFile file;
  format->read(input, options, file);
  file.format = format;
  return file;
}

TrackFile read_track_file(const std::string& path, const ReadOptions& options) {
  // Cleared so a failure left from an earlier call is not reported; an open that fails without
  // setting errno gets a plain reason.
  errno = 0;
  std::unique_ptr<InputStream> input = InputStream::open(path);
  if (input == nullptr) {
    std::string reason =
        errno != 0 ? std::strerror(errno) : "not a readable file";
    throw TrackFileError("cannot be opened: " + reason);
  }
  return read_track_stream(*input, options);
}

}  // namespace tracks
