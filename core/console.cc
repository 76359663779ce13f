#include "core/console.h"

#include "core/utf8.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace tracks {

namespace {

#ifdef _WIN32
// The console behind `out`, or nullptr when `out` is a file, a pipe or no
// stream at all: only a console answers GetConsoleMode.
HANDLE console_handle(std::FILE* out) {
  if (out == nullptr) return nullptr;
  int fd = _fileno(out);
  if (fd < 0) return nullptr;
  intptr_t os_handle = _get_osfhandle(fd);
  if (os_handle == -1 || os_handle == -2) return nullptr;
  HANDLE handle = reinterpret_cast<HANDLE>(os_handle);
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) ? handle : nullptr;
}
#endif

}  // namespace

Console::Console(std::FILE* out) : out_(out), console_(nullptr) {
#ifdef _WIN32
  console_ = console_handle(out);
#endif
}

void Console::print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (console_ != nullptr) {
    write_console(format_text(format, args));
  } else {
    std::vfprintf(out_, format, args);
  }
  va_end(args);
}

void Console::write(std::string_view utf8_text) {
  if (console_ != nullptr) {
    write_console(utf8_text);
  } else {
    std::fwrite(utf8_text.data(), 1, utf8_text.size(), out_);
  }
}

void Console::write_console(std::string_view utf8_text) {
#ifdef _WIN32
  // Whatever went into the stream's buffer comes first.
  std::fflush(out_);
  HANDLE handle = static_cast<HANDLE>(console_);
  std::u16string text = utf8_to_utf16(utf8_text);
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  const wchar_t* rest = reinterpret_cast<const wchar_t*>(text.data());
  std::size_t left = text.size();
  while (left > 0) {
    // Older consoles refuse very long writes; pieces end between the two
    // halves of no surrogate pair.
    DWORD piece = static_cast<DWORD>(left < 8192 ? left : 8192);
    if (piece < left && rest[piece - 1] >= 0xD800 && rest[piece - 1] < 0xDC00) {
      --piece;
    }
    DWORD written = 0;
    if (!WriteConsoleW(handle, rest, piece, &written, nullptr) ||
        written == 0) {
      break;
    }
    rest += written;
    left -= written;
  }
  // A console that takes nothing (gone, or no console after all) leaves
  // the text to the stream, as bytes.
  if (left == text.size()) {
    std::fwrite(utf8_text.data(), 1, utf8_text.size(), out_);
  }
#else
  std::fwrite(utf8_text.data(), 1, utf8_text.size(), out_);
#endif
}

std::u16string utf8_to_utf16(std::string_view utf8) {
  std::u16string text;
  text.reserve(utf8.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  for (std::size_t i = 0; i < n;) {
    Utf8Sequence sequence = utf8_sequence(bytes + i, n - i);
    i += sequence.length;
    char32_t c = sequence.code_point;
    if (!sequence.well_formed) {
      text += u'\uFFFD';
    } else if (c >= 0x10000) {
      c -= 0x10000;
      text += static_cast<char16_t>(0xD800 + (c >> 10));
      text += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      text += static_cast<char16_t>(c);
    }
  }
  return text;
}

std::string format_text(const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  char small[256];
  int length = std::vsnprintf(small, sizeof small, format, args);
  std::string text;
  if (length < 0) {
    va_end(again);
    return text;
  }
  if (static_cast<std::size_t>(length) < sizeof small) {
    text.assign(small, static_cast<std::size_t>(length));
  } else {
    text.resize(static_cast<std::size_t>(length));
    std::vsnprintf(text.data(), text.size() + 1, format, again);
  }
  va_end(again);
  return text;
}

}  // namespace tracks
