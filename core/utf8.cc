#include "core/utf8.h"

namespace tracks {

Utf8Sequence utf8_sequence(const unsigned char* bytes, std::size_t n) {
  unsigned char lead = bytes[0];
  if (lead < 0x80) return {lead, 1, true};
  // The length of the sequence and the range its second byte must lie in;
  // the range excludes overlong forms, surrogates and code points past
  // U+10FFFF.
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;
  char32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  std::size_t i = 1;
  for (int k = 1; k < length; ++k) {
    if (i >= n || bytes[i] < low || bytes[i] > high) return {0, i, false};
    c = (c << 6) | (bytes[i] & 0x3F);
    ++i;
    low = 0x80;
    high = 0xBF;
  }
  return {c, i, length > 0};
}

}  // namespace tracks
