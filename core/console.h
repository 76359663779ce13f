// Where a program's messages go.  Tests hand in any stream to capture them.
//
// Messages are UTF-8.  On Windows a stream that is a console gets them as
// UTF-16 through the console API, so that every character shows whatever
// the console's code page; a file or a pipe gets the UTF-8 bytes through
// the C runtime, exactly as printf would write them.
#ifndef TRACKS_CORE_CONSOLE_H_
#define TRACKS_CORE_CONSOLE_H_

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

namespace tracks {

class Console {
 public:
  explicit Console(std::FILE* out);
  void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Writes `utf8_text` as it stands, NUL bytes included.
  void write(std::string_view utf8_text);

 private:
  void write_console(std::string_view utf8_text);

  std::FILE* out_;
  void* console_;  // the Windows console handle behind out_, or nullptr
};

// The UTF-16 form of UTF-8 text.  Each ill-formed sequence (a stray or
// missing continuation byte, an overlong form, a surrogate, a code point
// past U+10FFFF) becomes one U+FFFD, as Unicode recommends, so that nothing
// vanishes silently.
std::u16string utf8_to_utf16(std::string_view utf8);

// printf formatting into a string of any length.
std::string format_text(const char* format, va_list args)
    __attribute__((format(printf, 1, 0)));

}  // namespace tracks

#endif  // TRACKS_CORE_CONSOLE_H_
