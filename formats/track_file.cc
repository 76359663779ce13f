/*
 * Reads a track file of any known format. read_track_stream notes the start, lets detect_format
 * look at the first bytes, seeks back and hands the stream to the matching reader. read_track_file
 * opens the path and then does the same.
 */
#include "formats/track_file.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "core/input_stream.h"
#include "formats/format_detect.h"
#include "gpx/gpx_reader.h"
#include "kml/kml_reader.h"
#include "mps/mps_reader.h"
#include "plt/plt_reader.h"
#include "formats/track_stream.h"

namespace tracks {

const char* format_name(TrackFileFormat format) {
  switch (format) {
    case TrackFileFormat::kPlt:
      return "OziExplorer .plt";
    case TrackFileFormat::kMps:
      return "MapSource .mps";
    case TrackFileFormat::kGpx:
      return "GPX";
    case TrackFileFormat::kKml:
      return "KML";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

TrackFile read_track_stream(InputStream& input, const ReadOptions& options) {
  std::int64_t start = input.tell();
  // A negative position means the stream cannot tell where it stands, and the reader needs to come
  // back to the start after detection.
  if (start < 0) throw TrackFileError("cannot be read: not a regular file");
  std::optional<TrackFileFormat> format = detect_format(input);
  if (!format) {
    throw TrackFileError(
        "not a track file of a known format (read: OziExplorer .plt, "
        "MapSource .mps, GPX, KML)");
  }
  // Detection has consumed bytes, and every reader expects the stream to stand at the file's first
  // byte.
  if (!input.seek(start)) throw TrackFileError("cannot be read again");
  TrackFile file;
  file.format = *format;
  switch (*format) {
    case TrackFileFormat::kPlt:
      read_plt(input, options, file);
      break;
    case TrackFileFormat::kMps:
      read_mps(input, options, file);
      break;
    case TrackFileFormat::kGpx:
      read_gpx(input, options, file);
      break;
    case TrackFileFormat::kKml:
      read_kml(input, options, file);
      break;
  }
  return file;
}

TrackFile read_track_file(const std::string& path, const ReadOptions& options) {
  // Cleared first so that a zero errno after a failed open means no system error was set, and the
  // generic reason is used instead.
  errno = 0;
  std::unique_ptr<InputStream> input = InputStream::open(path);
  if (input == nullptr) {
    std::string reason = errno != 0 ? std::strerror(errno) : "not a readable file";
    throw TrackFileError("cannot be opened: " + reason);
  }
  return read_track_stream(*input, options);
}

}  // namespace tracks
