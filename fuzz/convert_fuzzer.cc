// Fuzzes whole conversions, in-process: the first byte picks the program and
// the break distance, the rest is the input file.  On a regular file a run
// ends with 0, with a header failure (2) or with too few points (12), never
// with a failed second pass; a written image is always well formed, and a
// failed run leaves the existing output file alone.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/run.h"
#include "core/track_image.h"
#include "fuzz/fuzz_support.h"
#include "programs/converters.h"

namespace {

using namespace tracks;

const char* const kDistances[] = {"/d1000",   "/d0",          "/d-5", "/d1",
                                  "/d100000", "/d2147483647", "-D30", "/d5000"};

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const Converter& converter = *kConverters[data[0] % kConverterCount];
  const char* distance = kDistances[(data[0] / kConverterCount) % 8];
  std::string input = fuzz::file_on_disk(data + 1, size - 1, converter.suffix);
  std::string output = input + ".bin";
  const std::string marker = "earlier output";
  { std::ofstream(output, std::ios::binary) << marker; }

  int status =
      run_converter(converter, {input, distance, output}, fuzz::null_output());
  fuzz::require(status == 0 || status == 2 || status == 12,
                "a regular file converts, or fails its header, or is short");

  std::string image = slurp(output);
  if (status != 0) {
    fuzz::require(image == marker, "a failed run leaves the output alone");
    return 0;
  }
  fuzz::require(image.size() == TrackImage::kSize, "the image is 80008 bytes");
  TrackImageView view(reinterpret_cast<const unsigned char*>(image.data()));
  std::int32_t count = view.point_count();
  fuzz::require(count >= 2 && count <= 9996, "2 to 9996 points stored");
  fuzz::require(view.reserved() == 0, "reserved word is zero");
  fuzz::require(view.slot(0).starts_track, "the first point starts a track");
  for (std::size_t i = slot_offset(count); i < image.size(); ++i) {
    fuzz::require(image[i] == 0, "slots past the count are zero");
  }
  return 0;
}
