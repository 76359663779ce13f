// A converter whose input yields one point fewer the second time it is read,
// as if the file had been cut short between the two passes.  Run as
//   ShortSecondPass PROGRAM ARGS...
// it is that program in every other respect, so the end-to-end tests can
// reach the failure of the converting pass.
#include <cstdio>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/run.h"
#include "programs/converters.h"
#include "tests/short_second_pass.h"

int main(int argc, char** argv) {
  const tracks::Converter* converter =
      argc > 1 ? tracks::find_converter(argv[1]) : nullptr;
  if (converter == nullptr) {
    std::fprintf(stderr, "usage: ShortSecondPass PROGRAM ARGS...\n");
    return 64;
  }
  tracks::Console console(stdout);
  auto source = converter->make_source(console);
  tracks::ShortSecondPass short_source(*source);
  std::vector<std::string> args(argv + 2, argv + argc);
  return tracks::run_converter(*converter->program, short_source, args, stdout);
}
