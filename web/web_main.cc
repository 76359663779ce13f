// The WebAssembly entry of the converter page: every program in one module.
//
// The page asks web_track_formats() once, for the list of formats it shows,
// and calls web_run() once per program run, with the program's name as
// argv[0] ("Tarrow", "Keswin", "Ralder", "tracksbin").  The run goes through
// the very functions the native programs' main() calls, so the files it writes
// are the native programs' to the byte.  What a program prints to standard
// output goes to the file out_name, what it prints to standard error to
// err_name, so that the page gets the bytes unchanged, trailing blanks and
// all.
#include <cstdio>
#include <string>
#include <vector>

#include "core/run.h"
#include "formats/format_table.h"
#include "programs/converters.h"
#include "tracksbin/tracksbin.h"

// The module must take the same portable code paths on every browser; the
// vector paths of the readers are for x86 hosts only.
#if defined(__SSE2__)
#error "build the page without SSE: the portable byte search is the tested one"
#endif

namespace {

// Status of a name that names no program (the shell's "command not found").
constexpr int kUnknownProgram = 127;

int run_program(const std::vector<std::string>& argv, std::FILE* out,
                std::FILE* err) {
  const std::string& name = argv[0];
  std::vector<std::string> args(argv.begin() + 1, argv.end());
  if (const tracks::Converter* converter = tracks::find_converter(name)) {
    // A converter prints everything to standard output, its point source's
    // messages included, in one stream.
    return tracks::run_converter(*converter, args, out);
  }
  if (name == "tracksbin") return tracks::run_tracksbin(args, out, err);
  std::fprintf(err, "%s: no such program\n", name.c_str());
  return kUnknownProgram;
}

}  // namespace

extern "C" int web_run(const char* out_name, const char* err_name, int argc,
                       char** argv) {
  std::FILE* out = std::fopen(out_name, "wb");
  std::FILE* err = std::fopen(err_name, "wb");
  int status = -1;  // no run: the capture files did not open
  if (out != nullptr && err != nullptr && argc > 0) {
    status = run_program(std::vector<std::string>(argv, argv + argc), out, err);
  }
  if (out != nullptr) std::fclose(out);
  if (err != nullptr) std::fclose(err);
  return status;
}

// The names of the formats tracksbin make reads, "OziExplorer .plt, ...",
// from its table of formats.
extern "C" const char* web_track_formats() {
  static const std::string formats = tracks::format_list();
  return formats.c_str();
}
