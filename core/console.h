// Where a program's messages go.  Tests hand in any stream to capture them.
#ifndef TRACKS_CORE_CONSOLE_H_
#define TRACKS_CORE_CONSOLE_H_

#include <cstdio>

namespace tracks {

class Console {
 public:
  explicit Console(std::FILE* out) : out_(out) {}
  void print(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  std::FILE* out_;
};

}  // namespace tracks

#endif  // TRACKS_CORE_CONSOLE_H_
