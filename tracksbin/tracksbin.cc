#include "tracksbin/tracksbin.h"

#include <string_view>

#include "core/console.h"
#include "core/track_image.h"
#include "formats/format_table.h"
#include "tracksbin/exit_status.h"
#include "tracksbin/files.h"
#include "tracksbin/make/make.h"
#include "tracksbin/readback/decoded_image.h"
#include "tracksbin/readback/geojson_text.h"
#include "tracksbin/readback/gpx_text.h"
#include "tracksbin/readback/summary.h"
#include "tracksbin/readback/svg.h"

namespace tracks {

namespace {

// Runs a subcommand with the arguments that follow its name and returns
// its exit status; every failure is a CommandError.
using Run = int (*)(const std::vector<std::string>& args, std::FILE* out,
                    std::FILE* err, const InputFileReader& read);

struct Subcommand {
  const char* name;
  const char* arguments;    // as in the usage line
  const char* description;  // what it gives
  Run run;
  // A usage line of its own, or nullptr for the one of --help.  A
  // subcommand with its own names itself in its messages
  // ("tracksbin make: ...").
  const char* usage;
};

int run_info(const std::vector<std::string>& args, std::FILE* out,
             std::FILE* err, const InputFileReader& read);
int run_gpx(const std::vector<std::string>& args, std::FILE* out,
            std::FILE* err, const InputFileReader& read);
int run_geojson(const std::vector<std::string>& args, std::FILE* out,
                std::FILE* err, const InputFileReader& read);
int run_svg(const std::vector<std::string>& args, std::FILE* out,
            std::FILE* err, const InputFileReader& read);

// Every subcommand, in the order --help lists them.  A new subcommand is
// one entry here, with its run function declared in a header of its own
// (tracksbin/make/make.h for `make`).
const Subcommand kSubcommands[] = {
    {"make", "[OPTIONS] FILE...",
     "one Tracks.bin from .plt, .mps, GPX and KML files", run_make, kMakeUsage},
    {"info", "FILE", "points, tracks, lengths and warnings", run_info, nullptr},
    {"gpx", "FILE [OUT]", "GPX 1.1, one <trk> per track", run_gpx, nullptr},
    {"geojson", "FILE [OUT]", "GeoJSON, one LineString per track", run_geojson,
     nullptr},
    {"svg", "FILE [OUT]", "a picture of the tracks", run_svg, nullptr},
};

void print_usage(std::FILE* to) {
  Console console(to);
  console.print(
      "Usage: tracksbin COMMAND ARGUMENTS\n"
      "Makes and reads Navitel Tracks.bin images.\n\n");
  for (const Subcommand& command : kSubcommands) {
    std::string line =
        std::string("tracksbin ") + command.name + " " + command.arguments;
    console.print("  %-34s %s\n", line.c_str(), command.description);
  }
  console.print("  %-34s %s\n", "tracksbin --help", "this text");
  console.print("\nWithout OUT the output goes to standard output.\n");
}

// FILE and, where `with_out`, an optional OUT.
void check_file_arguments(const std::vector<std::string>& args, bool with_out,
                          const char* command) {
  const std::size_t most = with_out ? 2 : 1;
  if (args.empty() || args.size() > most) {
    throw CommandError(kTracksbinUsage,
                       std::string(args.empty() ? "missing" : "too many") +
                           " arguments for '" + command + "'");
  }
}

// Reads and decodes the image FILE.
DecodedImage load(const std::string& path) {
  ImageFile file = read_image_file(path);
  if (!file.is_image) {
    throw CommandError(kTracksbinBadInput, path + ": " + file.problem);
  }
  return decode_image(TrackImageView(file.bytes.data()));
}

// Writes `text` to standard output: through the console API where that is
// a Windows console, so that any letter shows, else as the bytes.
void to_standard_output(const std::string& text, std::FILE* out) {
  Console(out).write(text);
  if (std::fflush(out) != 0 || std::ferror(out)) {
    throw CommandError(kTracksbinOutputFailed,
                       "standard output cannot be written");
  }
}

// `text` to OUT when given, else to `out`.
void deliver(const std::string& text, const std::vector<std::string>& args,
             std::FILE* out) {
  if (args.size() < 2) return to_standard_output(text, out);
  const std::string& output = args[1];
  if (same_file(args[0], output)) {
    throw CommandError(kTracksbinRefusedToReplace,
                       output + ": is the input file; not replaced");
  }
  write_whole_file(output, text);
}

// The file's name without its folder, for captions.
std::string base_name(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int run_info(const std::vector<std::string>& args, std::FILE* out,
             std::FILE* /*err*/, const InputFileReader& /*read*/) {
  check_file_arguments(args, false, "info");
  to_standard_output(summary_text(load(args[0]), args[0]), out);
  return kTracksbinSuccess;
}

template <typename Render>
int run_output(const std::vector<std::string>& args, const char* command,
               Render render, std::FILE* out) {
  check_file_arguments(args, true, command);
  deliver(render(load(args[0])), args, out);
  return kTracksbinSuccess;
}

int run_gpx(const std::vector<std::string>& args, std::FILE* out,
            std::FILE* /*err*/, const InputFileReader& /*read*/) {
  return run_output(args, "gpx", gpx_text, out);
}

int run_geojson(const std::vector<std::string>& args, std::FILE* out,
                std::FILE* /*err*/, const InputFileReader& /*read*/) {
  return run_output(args, "geojson", geojson_text, out);
}

int run_svg(const std::vector<std::string>& args, std::FILE* out,
            std::FILE* /*err*/, const InputFileReader& /*read*/) {
  return run_output(
      args, "svg",
      [&args](const DecodedImage& image) {
        return svg_text(image, base_name(args[0]));
      },
      out);
}

}  // namespace

int run_tracksbin(const std::vector<std::string>& args, std::FILE* out,
                  std::FILE* err) {
  return run_tracksbin(args, out, err, read_track_file);
}

int run_tracksbin(const std::vector<std::string>& args, std::FILE* out,
                  std::FILE* err, const InputFileReader& read) {
  if (args.empty()) {
    print_usage(err);
    return kTracksbinUsage;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    print_usage(out);
    return kTracksbinSuccess;
  }
  const Subcommand* command = nullptr;
  for (const Subcommand& each : kSubcommands) {
    if (args[0] == each.name) command = &each;
  }
  try {
    if (command == nullptr) {
      throw CommandError(kTracksbinUsage, "unknown command '" + args[0] + "'");
    }
    return command->run(std::vector<std::string>(args.begin() + 1, args.end()),
                        out, err, read);
  } catch (const CommandError& error) {
    const bool own_usage = command != nullptr && command->usage != nullptr;
    const std::string speaker =
        own_usage ? std::string("tracksbin ") + command->name : "tracksbin";
    std::string message = error.what();
    if (error.status() == kTracksbinUsage) {
      message += own_usage ? std::string("\n") + command->usage
                           : "\nTry 'tracksbin --help'.";
    }
    Console(err).print("%s: %s\n", speaker.c_str(), message.c_str());
    return error.status();
  }
}

}  // namespace tracks
