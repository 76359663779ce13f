// Fuzzes tracksbin: the image check, the decoder, every writer and every
// subcommand on the same bytes.  The first byte picks whether the rest is
// the file as it is, or the start of an 80008-byte image padded with zeros
// (which reaches the decoder far more often).
#include <cstring>
#include <string>
#include <vector>

#include "core/track_image.h"
#include "fuzz/fuzz_support.h"
#include "tracksbin/readback/decoded_image.h"
#include "tracksbin/readback/geojson_text.h"
#include "tracksbin/readback/gpx_text.h"
#include "tracksbin/readback/summary.h"
#include "tracksbin/readback/svg.h"
#include "tracksbin/tracksbin.h"

namespace {

using namespace tracks;

std::size_t occurrences(const std::string& text, const char* word) {
  std::size_t n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos;
       at = text.find(word, at + 1)) {
    ++n;
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  if (data[0] & 1) bytes.resize(TrackImage::kSize, 0);

  const std::string problem = image_problem(bytes.data(), bytes.size());
  if (problem.empty()) {
    DecodedImage image = decode_image(TrackImageView(bytes.data()));
    const std::size_t count = image.points.size();
    fuzz::require(count <= 10000, "no more points than slots");
    std::size_t in_tracks = 0;
    for (const TrackSummary& track : image.tracks) {
      fuzz::require(track.points > 0, "no empty track");
      fuzz::require(track.length_km >= 0.0, "lengths are not negative");
      in_tracks += static_cast<std::size_t>(track.points);
    }
    fuzz::require(in_tracks == count, "every point in one track");
    for (const ImagePoint& point : image.points) {
      fuzz::require(point.latitude() >= -90.0 && point.latitude() < 90.0,
                    "latitudes from -90 to under 90");
      fuzz::require(point.longitude() >= -180.0 && point.longitude() < 180.0,
                    "longitudes from -180 to under 180");
    }
    summary_text(image, "fuzz.bin");
    std::string gpx = gpx_text(image);
    fuzz::require(occurrences(gpx, "<trkpt ") == count, "a trkpt per point");
    std::string geojson = geojson_text(image);
    fuzz::require(
        occurrences(geojson, "\"type\": \"Feature\"") == image.tracks.size(),
        "a feature per track");
    std::string svg = svg_text(image, "fuzz\xFF<&.bin");
    fuzz::require(svg.find("nan") == std::string::npos &&
                      svg.find("inf") == std::string::npos,
                  "the picture has finite coordinates");
  }

  // The whole program on the bytes as a file.
  std::string path = fuzz::file_on_disk(bytes.data(), bytes.size(), ".bin");
  std::string output = path + ".out";
  for (const char* command : {"info", "gpx", "geojson", "svg"}) {
    std::vector<std::string> args = {command, path};
    if (std::strcmp(command, "info") != 0) args.push_back(output);
    int status = run_tracksbin(args, fuzz::null_output(), fuzz::null_output());
    fuzz::require(status == (problem.empty() ? 0 : 2),
                  "an image converts, anything else is a bad input");
  }
  return 0;
}
