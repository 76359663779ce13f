// The summary of `tracksbin info`, built whole in memory from a decoded
// image.
#ifndef TRACKS_TRACKSBIN_READBACK_SUMMARY_H_
#define TRACKS_TRACKSBIN_READBACK_SUMMARY_H_

#include <string>

#include "tracksbin/readback/decoded_image.h"

namespace tracks {

// Counts, one line per track, bounding box, total length, then
// "Warning: ..." lines.  `name` is the file's name.
std::string summary_text(const DecodedImage& image, const std::string& name);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_READBACK_SUMMARY_H_
