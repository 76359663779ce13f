// Fuzzes the IGC reader: any bytes are either refused with
// TrackFileError or give tracks that pass the reader checks; the test of
// the file's first bytes takes them too.
#include "igc/igc_reader.h"
#include "fuzz/reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace tracks;
  if (size > 0) {
    std::size_t file_size = size - 1;
    FileHead head{data + 1, file_size < kFileHeadSize ? file_size : kFileHeadSize,
                  static_cast<std::int64_t>(file_size), {}};
    (void)looks_like_igc(head);
  }
  return fuzz::fuzz_reader(
      data, size, [](InputStream& input, const ReadOptions& options, TrackFile& file) {
        read_igc(input, options, file);
      });
}
