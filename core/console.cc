#include "core/console.h"

#include <cstdarg>

namespace tracks {

void Console::print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(out_, format, args);
  va_end(args);
}

}  // namespace tracks
