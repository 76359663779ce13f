// Fuzzes the GeoJSON reader: any bytes are either refused with
// TrackFileError or give tracks that pass the reader checks.
#include "fuzz/reader_checks.h"
#include "geojson/geojson_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace tracks;
  return fuzz::fuzz_reader(data, size, read_geojson);
}
