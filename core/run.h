// The run of one converter: command line, progress lines, input, the two
// passes, and the output file.  Each program's main() calls run_converter()
// with its converter: its texts and point source.
// The exit statuses are named in core/exit_status.h.
#ifndef TRACKS_CORE_RUN_H_
#define TRACKS_CORE_RUN_H_

#include <cstdio>
#include <string>
#include <vector>

#include "core/point_source.h"
#include "core/program_info.h"

namespace tracks {

// Runs one conversion and returns the exit status.  Messages go to `out`.
int run_converter(const ProgramInfo& program, PointSource& source,
                  const std::vector<std::string>& args, std::FILE* out);

// Runs `converter` with a new point source of its own, whose messages go
// to `out` in line with the core's.
int run_converter(const Converter& converter,
                  const std::vector<std::string>& args, std::FILE* out);

// The arguments of main() without the program's own name, as UTF-8 text.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace tracks

#endif  // TRACKS_CORE_RUN_H_
