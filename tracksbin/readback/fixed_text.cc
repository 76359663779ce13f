#include "tracksbin/readback/fixed_text.h"

#include <charconv>
#include <cstdio>

namespace tracks {

void append_fixed(std::string& text, double value, int decimals) {
  // Decoded angles, lengths and picture coordinates all fit many times.
  char buffer[400];
#if defined(__cpp_lib_to_chars)
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                              std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) {
    text += '0';
    return;
  }
  text.append(buffer, result.ptr);
#else
  // A C++ library without to_chars for doubles (the WebAssembly build's):
  // its C library prints the exactly rounded digits too, and always with a
  // full stop.
  int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  if (length < 0 || length >= static_cast<int>(sizeof buffer)) {
    text += '0';
    return;
  }
  text.append(buffer, static_cast<std::size_t>(length));
#endif
}

std::string fixed_text(double value, int decimals) {
  std::string text;
  append_fixed(text, value, decimals);
  return text;
}

}  // namespace tracks
