/*
 * Checks that the first line begins with the .plt header words, keeping only as many bytes as
 * those words fill, then passes over the next five lines without keeping any.
 */
#include "plt/plt_format.h"

#include <cstring>

namespace tracks {

PltHeader read_plt_header(InputStream& input, bool need_end) {
  char words[kPltHeaderTagLength];
  std::size_t kept = 0;
  auto keep = [&](const unsigned char* bytes, std::size_t count) {
    std::memcpy(words + kept, bytes, count);
    kept += count;
  };
  if (!read_plt_line(input, sizeof words, need_end, keep)) {
    return PltHeader::kNoLine;
  }
  if (kept < sizeof words ||
      std::memcmp(words, kPltHeaderTag, sizeof words) != 0) {
    return PltHeader::kNotPlt;
  }
  auto drop = [](const unsigned char*, std::size_t) {};
  for (int i = 0; i < 5; ++i) {
    if (!read_plt_line(input, 0, need_end, drop)) return PltHeader::kCut;
  }
  return PltHeader::kRead;
}

}  // namespace tracks
