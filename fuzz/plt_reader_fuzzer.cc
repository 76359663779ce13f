// Fuzzes the .plt reader of tracksbin: any bytes are either refused with
// TrackFileError or give tracks that pass the reader checks.
#include "fuzz/reader_checks.h"
#include "plt/plt_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace tracks;
  return fuzz::fuzz_reader(
      data, size, [](InputStream& input, const ReadOptions& options, TrackFile& file) {
        read_plt(input, options, file);
      });
}
