// Fuzzes the reader of Tracks.bin images.  The first byte picks whether the
// rest is the file as it is, or the start of an 80008-byte image padded with
// zeros (which reaches the slots far more often).  An image read must be one
// that looks_like_image takes, with no more points than slots.
#include <algorithm>
#include <vector>

#include "core/track_image.h"
#include "fuzz/reader_checks.h"
#include "image/image_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace tracks;
  if (size == 0) return 0;
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  if (data[0] & 1) bytes.resize(TrackImage::kSize, 0);
  auto input = fuzz::file_stream(bytes.data(), bytes.size());
  TrackFile file;
  try {
    read_image(*input, ReadOptions(), file);
  } catch (const TrackFileError&) {
    return 0;
  }
  fuzz::check_track_file(file, false);
  std::size_t points = 0;
  for (const Track& track : file.tracks) points += track.points.size();
  fuzz::require(points <= TrackImage::kSlots, "no more points than slots");
  FileHead head{bytes.data(), std::min(bytes.size(), kFileHeadSize),
                static_cast<std::int64_t>(bytes.size()), ""};
  fuzz::require(looks_like_image(head), "an image read is recognised");
  return 0;
}
