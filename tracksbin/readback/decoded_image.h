// A Tracks.bin image taken apart into its tracks, with what a device may
// trip over.
//
// Lengths are great-circle distances (haversine) on a sphere of radius
// 6371.032 km, the radius the converters' break distance is based on.
// Steps across the 180th meridian are measured the short way round.  The
// bounding box takes longitudes as stored, -180 to under 180, unless a
// track crosses the 180th meridian: then it spans the fewest degrees of
// longitude that hold all points, and when that span crosses the meridian
// its west edge is greater than its east edge.
#ifndef TRACKS_TRACKSBIN_READBACK_DECODED_IMAGE_H_
#define TRACKS_TRACKSBIN_READBACK_DECODED_IMAGE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "core/track_image.h"

namespace tracks {

// A count with its noun: "1 point", "2 points".
std::string count_text(long long n, const char* one, const char* many);

struct TrackSummary {
  int first_slot = 0;
  int points = 0;
  double length_km = 0.0;
};

struct DecodedImage {
  std::vector<ImagePoint> points;                 // slots 0 .. count-1
  std::vector<TrackSummary> tracks;               // in slot order
  double min_latitude = 0.0, max_latitude = 0.0;  // 0 when no points
  // West and east edges; min_longitude > max_longitude when crossing.
  double min_longitude = 0.0, max_longitude = 0.0;
  bool crosses_antimeridian = false;
  double total_km = 0.0;
  std::vector<std::string> warnings;  // one sentence each, no line end
};

// Why `size` bytes are no Tracks.bin (a phrase such as "is empty, not a
// Tracks.bin"), or "" when they are one.  A count word below 0 or above
// 10000 names slots that do not exist, so such bytes are no image either.
// Only bytes that pass may be decoded.  `bytes` is read only when `size`
// is 80008.
std::string image_problem(const unsigned char* bytes, std::size_t size);

// The offset of the first nonzero byte past the slots in use, or
// TrackImage::kSize when there is none.  The count must be 0..10000.
std::size_t first_byte_past_count(const TrackImageView& view);

// Splits the slots in use into tracks: every slot with the track-start
// flag starts one, and so does slot 0 without it (with a warning).
DecodedImage decode_image(const TrackImageView& view);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_READBACK_DECODED_IMAGE_H_
