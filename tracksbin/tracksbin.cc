#include "tracksbin/tracksbin.h"

#include <string_view>

#include "core/console.h"
#include "core/track_image.h"
#include "tracksbin/decoded_image.h"
#include "tracksbin/exit_status.h"
#include "tracksbin/files.h"
#include "tracksbin/make.h"
#include "tracksbin/svg.h"
#include "tracksbin/writers.h"

namespace tracks {

namespace {

using Run = int (*)(const std::vector<std::string>& args, std::FILE* out,
                    std::FILE* err);

struct Subcommand {
  const char* name;
  const char* arguments;    // as in the usage line
  const char* description;  // what it gives
  Run run;
};

int run_info(const std::vector<std::string>& args, std::FILE* out,
             std::FILE* err);
int run_gpx(const std::vector<std::string>& args, std::FILE* out,
            std::FILE* err);
int run_geojson(const std::vector<std::string>& args, std::FILE* out,
                std::FILE* err);
int run_svg(const std::vector<std::string>& args, std::FILE* out,
            std::FILE* err);

// Every subcommand, in the order --help lists them.  A new subcommand is
// one entry here, with its run function declared in a header of its own
// (tracksbin/make.h for `make`).
const Subcommand kSubcommands[] = {
    {"make", "[OPTIONS] FILE...",
     "one Tracks.bin from .plt, .mps, GPX and KML files", run_make},
    {"info", "FILE", "points, tracks, lengths and warnings", run_info},
    {"gpx", "FILE [OUT]", "GPX 1.1, one <trk> per track", run_gpx},
    {"geojson", "FILE [OUT]", "GeoJSON, one LineString per track",
     run_geojson},
    {"svg", "FILE [OUT]", "a picture of the tracks", run_svg},
};

void print_usage(std::FILE* to) {
  Console console(to);
  console.print("Usage: tracksbin COMMAND ARGUMENTS\n"
                "Makes and reads Navitel Tracks.bin images.\n\n");
  for (const Subcommand& command : kSubcommands) {
    std::string line = std::string("tracksbin ") + command.name + " " +
                       command.arguments;
    console.print("  %-34s %s\n", line.c_str(), command.description);
  }
  console.print("  %-34s %s\n", "tracksbin --help", "this text");
  console.print("\nWithout OUT the output goes to standard output.\n");
}

int usage_error(std::FILE* err, const std::string& problem) {
  Console(err).print("tracksbin: %s\nTry 'tracksbin --help'.\n",
                     problem.c_str());
  return exit_status::kUsage;
}

// FILE and an optional OUT, or a usage error for `command`.
bool file_arguments(const std::vector<std::string>& args, bool with_out,
                    const char* command, std::FILE* err, int& status) {
  const std::size_t most = with_out ? 2 : 1;
  if (args.empty() || args.size() > most) {
    status = usage_error(
        err, std::string(args.empty() ? "missing" : "too many") +
                 " arguments for '" + command + "'");
    return false;
  }
  return true;
}

// Reads and decodes the image FILE, or says why not on `err`.
bool load(const std::string& path, DecodedImage& image, std::FILE* err) {
  std::vector<unsigned char> bytes;
  std::string problem = read_image_file(path, bytes);
  if (!problem.empty()) {
    Console(err).print("tracksbin: %s: %s\n", path.c_str(), problem.c_str());
    return false;
  }
  image = decode_image(TrackImageView(bytes.data()));
  return true;
}

// Writes `text` to standard output: through the console API where that is
// a Windows console, so that any letter shows, else as the bytes.
int to_standard_output(const std::string& text, std::FILE* out,
                       std::FILE* err) {
  Console(out).write(text);
  if (std::fflush(out) != 0 || std::ferror(out)) {
    Console(err).print("tracksbin: standard output cannot be written\n");
    return exit_status::kOutputFailed;
  }
  return exit_status::kSuccess;
}

// `text` to OUT when given, else to `out`.
int deliver(const std::string& text, const std::vector<std::string>& args,
            std::FILE* out, std::FILE* err) {
  if (args.size() < 2) return to_standard_output(text, out, err);
  const std::string& output = args[1];
  if (same_file(args[0], output)) {
    Console(err).print("tracksbin: %s: is the input file; not replaced\n",
                       output.c_str());
    return exit_status::kRefusedToReplace;
  }
  std::string problem = write_whole_file(output, text);
  if (!problem.empty()) {
    Console(err).print("tracksbin: %s: %s\n", output.c_str(), problem.c_str());
    return exit_status::kOutputFailed;
  }
  return exit_status::kSuccess;
}

// The file's name without its folder, for captions.
std::string base_name(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int run_info(const std::vector<std::string>& args, std::FILE* out,
             std::FILE* err) {
  int status;
  if (!file_arguments(args, false, "info", err, status)) return status;
  DecodedImage image;
  if (!load(args[0], image, err)) return exit_status::kBadInput;
  return to_standard_output(summary_text(image, args[0]), out, err);
}

template <typename Render>
int run_output(const std::vector<std::string>& args, const char* command,
               Render render, std::FILE* out, std::FILE* err) {
  int status;
  if (!file_arguments(args, true, command, err, status)) return status;
  DecodedImage image;
  if (!load(args[0], image, err)) return exit_status::kBadInput;
  return deliver(render(image), args, out, err);
}

int run_gpx(const std::vector<std::string>& args, std::FILE* out,
            std::FILE* err) {
  return run_output(args, "gpx", gpx_text, out, err);
}

int run_geojson(const std::vector<std::string>& args, std::FILE* out,
                std::FILE* err) {
  return run_output(args, "geojson", geojson_text, out, err);
}

int run_svg(const std::vector<std::string>& args, std::FILE* out,
            std::FILE* err) {
  return run_output(
      args, "svg",
      [&args](const DecodedImage& image) {
        return svg_text(image, base_name(args[0]));
      },
      out, err);
}

}  // namespace

int run_tracksbin(const std::vector<std::string>& args, std::FILE* out,
                  std::FILE* err) {
  if (args.empty()) {
    print_usage(err);
    return exit_status::kUsage;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    print_usage(out);
    return exit_status::kSuccess;
  }
  for (const Subcommand& command : kSubcommands) {
    if (args[0] == command.name) {
      return command.run(std::vector<std::string>(args.begin() + 1, args.end()),
                         out, err);
    }
  }
  return usage_error(err, "unknown command '" + args[0] + "'");
}

}  // namespace tracks
