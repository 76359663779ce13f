// Fuzzes the reader of one row of the table of formats, the row whose key
// TRACKS_FUZZ_FORMAT names: any bytes are either refused with
// TrackFileError or give tracks that pass the reader checks.
#include "formats/format_table.h"
#include "fuzz/reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const tracks::TrackFormat* format =
      tracks::find_format(TRACKS_FUZZ_FORMAT);
  return tracks::fuzz::fuzz_reader(data, size, format->read);
}
