// Fuzzes the GPX reader of tracksbin: any bytes are either refused with
// TrackFileError or give tracks that pass the reader checks.
#include "fuzz/reader_checks.h"
#include "gpx/gpx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace tracks;
  return fuzz::fuzz_reader(
      data, size, [](InputStream& input, const ReadOptions& options, TrackFile& file) {
        read_gpx(input, options, file);
      });
}
