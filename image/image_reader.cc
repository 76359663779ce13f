/*
 * Reads a fixed-size track image into tracks. It asks for one byte more than an image, so that a
 * shorter or a longer file is refused, and checks the stored point count against the slot count.
 * It then walks the counted slots through TrackImageView and starts a new track at each flagged
 * slot. looks_like_image applies the same size and count checks to a file's head alone.
 */
#include "image/image_reader.h"

#include <string>
#include <vector>

#include "core/little_endian.h"
#include "core/track_image.h"

namespace tracks {
namespace {

// Shared by both readers, so they refuse the same counts: a negative one as well as one above
// kSlots.
bool count_fits(std::int32_t count) {
  return count >= 0 && count <= TrackImage::kSlots;
}

}  // namespace

void read_image(InputStream& input, const ReadOptions& /*options*/,
                TrackFile& file) {
  // One byte more than an image, to tell a longer file.
  std::vector<unsigned char> bytes(TrackImage::kSize + 1);
  // A return of kSize + 1 means the file is longer than an image, and anything under kSize means
  // it is shorter.
  std::size_t size = input.read(bytes.data(), bytes.size());
  if (size != TrackImage::kSize) {
    throw TrackFileError("not a Tracks.bin image: not " +
                         std::to_string(TrackImage::kSize) + " bytes long");
  }
  TrackImageView image(bytes.data());
  std::int32_t count = image.point_count();
  if (!count_fits(count)) {
    throw TrackFileError("not a Tracks.bin image: its point count " +
                         std::to_string(count) + " is not within 0.." +
                         std::to_string(TrackImage::kSlots));
  }
  Track track;
  for (int i = 0; i < count; ++i) {
    ImagePoint slot = image.slot(i);
    // A flag on the first slot finds the track still empty and opens nothing new, so slot 0 starts
    // a track whether flagged or not. For example, flags at slots 2 and 3 of 5 give the tracks
    // [0,1], [2] and [3,4].
    if (slot.starts_track && !track.points.empty()) {
      file.tracks.push_back(std::move(track));
      track = Track();
    }
    track.points.push_back(GeoPoint{slot.latitude(), slot.longitude()});
  }
  // With a count of 0 nothing was gathered, so the file gets no tracks.
  if (!track.points.empty()) file.tracks.push_back(std::move(track));
}

bool looks_like_image(const FileHead& head) {
  if (head.file_size != static_cast<std::int64_t>(TrackImage::kSize) ||
      head.size < 4) {
    return false;
  }
  // Only the first four bytes are read, little-endian, as the point count; the head.size check
  // above keeps the load inside the head.
  return count_fits(static_cast<std::int32_t>(load_le32(head.data)));
}

}  // namespace tracks
