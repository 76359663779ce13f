// Fuzzes the UTF-8 to UTF-16 conversion of the console writer: any bytes
// give well-formed UTF-16 (every surrogate paired), no longer than the
// input, and well-formed UTF-8 comes back byte for byte.
#include <string>
#include <string_view>

#include "core/console.h"
#include "fuzz/fuzz_support.h"

namespace {

std::string to_utf8(const std::u16string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c < 0x800) {
      bytes += static_cast<char>(0xC0 | (c >> 6));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes += static_cast<char>(0xE0 | (c >> 12));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | (c >> 18));
      bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace tracks;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::u16string text = utf8_to_utf16(bytes);
  fuzz::require(text.size() <= size, "no more UTF-16 units than bytes");
  bool replaced = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\uFFFD') replaced = true;
    if (c >= 0xDC00 && c < 0xE000) {
      fuzz::require(false, "a low surrogate follows a high one");
    }
    if (c >= 0xD800 && c < 0xDC00) {
      fuzz::require(
          i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000,
          "a high surrogate is followed by a low one");
      ++i;
    }
  }
  // Where nothing was replaced, the text was well-formed and survives.
  if (!replaced) {
    fuzz::require(to_utf8(text) == bytes, "well-formed UTF-8 round-trips");
  }
  return 0;
}
