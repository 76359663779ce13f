#include "tracksbin/make/make.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/console.h"
#include "core/input_stream.h"
#include "core/point_selection.h"
#include "core/track_image.h"
#include "formats/format_table.h"
#include "tracksbin/exit_status.h"
#include "tracksbin/files.h"
#include "tracksbin/make/dropped_names.h"
#include "tracksbin/make/input_names.h"
#include "tracksbin/make/local_time.h"
#include "tracksbin/make/option_values.h"
#include "tracksbin/make/simplify.h"
#include "tracksbin/make/time_span.h"
#include "tracksbin/make/time_split.h"
#include "tracksbin/make/track_cleaning.h"
#include "tracksbin/make/track_collection.h"
#include "tracksbin/make/track_stats.h"
#include "tracksbin/readback/decoded_image.h"

namespace tracks {
namespace {

// The first paragraph of the help, wrapped at kHelpWidth; the formats come
// from the table of formats.
constexpr const char* kHelpLead =
    "Puts the tracks of any number of files into one Tracks.bin image.";
constexpr const char* kHelpFormats = "Formats, found from the content: ";
constexpr const char* kHelpThinning =
    ".  When the tracks hold more points than the image, they are thinned "
    "together, keeping their shape and each track's first and last point.";
constexpr std::size_t kHelpWidth = 72;

constexpr const char* kHelpOptions =
    "\n"
    "  -o OUT      the image to write (default: Tracks.bin here); an existing\n"
    "              file is replaced only if it is itself an image\n"
    "  -d METRES   start a new track where two points lie farther apart\n"
    "              (default 1000; 0 keeps tracks whole)\n"
    "  --routes    take GPX routes as tracks too\n"
    "  --force     replace OUT even if it is not an image\n"
    "  --split-days\n"
    "              start a new track at local midnight\n"
    "  --utc-offset +HH:MM\n"
    "              local time is UTC plus this (-12:00 to +14:00; default:\n"
    "              this machine's time zone)\n"
    "  --gap MINUTES\n"
    "              start a new track where two points lie more than MINUTES\n"
    "              apart in time\n"
    "  --from WHEN, --to WHEN\n"
    "              keep only the points recorded from or up to WHEN, in\n"
    "              local time: 2026-07-02 or 2026-07-02T18:30[:SS]; a date\n"
    "              alone in --to means the end of that day; points without\n"
    "              a time are kept\n"
    "  --clean     drop points that cannot be real: spikes, and repeated\n"
    "              fixes while standing still\n"
    "  --max-speed KMH\n"
    "              with --clean, the speed no real movement exceeds\n"
    "              (default 300)\n"
    "  --leave-out LIST\n"
    "              leave out the tracks with these numbers of the summary,\n"
    "              as in 2,5-7\n"
    "  --skip-unreadable\n"
    "              leave out each file that cannot be read, saying why,\n"
    "              and store the rest (without it nothing is written)\n"
    "  --          what follows are file names\n"
    "\n"
    "/dMETRES and -dMETRES are -d METRES, as the converters take it.  A\n"
    "folder stands for the track files directly in it, in name order; its\n"
    "files of no known format are passed over.  On Windows, * and ? in a\n"
    "FILE match names as a shell would.  A file given twice is read once.\n"
    "A file of GPX routes and no track gives its routes as tracks.\n";

constexpr std::int32_t kDefaultBreakDistance = 1000;

// cmd.exe leaves * and ? to the program; other shells expand them.
#ifdef _WIN32
constexpr bool kExpandWildcards = true;
#else
constexpr bool kExpandWildcards = false;
#endif

// Fills lines of at most kHelpWidth characters, word by word; the blanks
// between two words stay as they are within a line and go at a break.
std::string wrapped(std::string_view text) {
  std::string result;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t word = text.find_first_not_of(' ', i);
    if (word == std::string_view::npos) break;
    std::size_t word_end = std::min(text.find(' ', word), text.size());
    std::size_t length = line.size() + (word - i) + (word_end - word);
    if (!line.empty() && length > kHelpWidth) {
      result += line + "\n";
      line.clear();
    }
    if (!line.empty()) line.append(text.substr(i, word - i));
    line.append(text.substr(word, word_end - word));
    i = word_end;
  }
  if (!line.empty()) result += line + "\n";
  return result;
}

std::string help_lead() {
  return wrapped(std::string(kHelpLead) + " " + kHelpFormats + format_list() +
                 kHelpThinning);
}

// Track numbers of --leave-out: ranges [first, last], from 1.
struct NumberRange {
  std::uint64_t first;
  std::uint64_t last;
};

struct MakeOptions {
  std::vector<std::string> inputs;
  std::string output = "Tracks.bin";
  std::int32_t break_distance = kDefaultBreakDistance;
  bool routes = false;
  bool force = false;
  bool skip_unreadable = false;
  bool output_given = false;
  std::string dropped_on;  // the droplet's file name, from --dropped-on
  bool help = false;
  // What goes into the image.
  bool has_utc_offset = false;
  std::int32_t utc_offset = 0;  // minutes east of UTC
  TimeSplitRule split;
  bool has_span = false;
  TimeSpanRule span;
  bool clean = false;
  bool has_max_speed = false;
  CleaningRule cleaning;
  std::vector<NumberRange> leave_out;
};

namespace fs = std::filesystem;

// The absolute, normalized spelling of a name, for the summary.
std::string full_path(const std::string& name) {
  std::error_code error;
  fs::path path =
      fs::weakly_canonical(fs::absolute(utf8_path(name), error), error);
  if (error) return name;
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// An existing file that may be replaced: an image as the programs write
// it, whose reserved word and slots past its points are all zero.
bool is_written_image(const std::string& name) {
  ImageFile file = read_image_file(name);
  if (!file.is_image) return false;
  TrackImageView image(file.bytes.data());
  return image.reserved() == 0 &&
         first_byte_past_count(image) == TrackImage::kSize;
}

// Whole metres: an optional sign and digits, within 32 bits.
std::int32_t parse_metres(const std::string& text) {
  std::size_t i = text.size() > 0 && (text[0] == '-' || text[0] == '+');
  if (i == text.size()) {
    throw CommandError(kTracksbinUsage,
                       "-d wants whole metres, not '" + text + "'");
  }
  std::int64_t value = 0;
  for (std::size_t j = i; j < text.size(); ++j) {
    if (text[j] < '0' || text[j] > '9') {
      throw CommandError(kTracksbinUsage,
                         "-d wants whole metres, not '" + text + "'");
    }
    // Past 32 bits the value stays put; the range check below reports it.
    if (value <= (std::int64_t{1} << 32)) value = value * 10 + (text[j] - '0');
  }
  if (text[0] == '-') value = -value;
  if (value > std::numeric_limits<std::int32_t>::max() ||
      value < std::numeric_limits<std::int32_t>::min()) {
    throw CommandError(kTracksbinUsage, "-d " + text + " is out of range");
  }
  return static_cast<std::int32_t>(value);
}

// A track number of --leave-out: digits, 1 or more.
std::uint64_t parse_track_number(std::string_view text,
                                 const std::string& list) {
  std::uint64_t value = 0;
  bool ok = !text.empty() && text.size() <= 18;
  for (char c : text) {
    if (c < '0' || c > '9') ok = false;
    if (ok) value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (!ok || value == 0) {
    throw CommandError(kTracksbinUsage,
                       "--leave-out: '" + list +
                           "' is no list of track numbers such as 2,5-7");
  }
  return value;
}

// "2,5-7": numbers and ranges of them, separated by commas.
std::vector<NumberRange> parse_track_list(const std::string& list) {
  std::vector<NumberRange> ranges;
  std::string_view rest = list;
  while (true) {
    std::size_t comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    std::size_t dash = item.find('-');
    NumberRange range;
    range.first = parse_track_number(item.substr(0, dash), list);
    range.last = dash == std::string_view::npos
                     ? range.first
                     : parse_track_number(item.substr(dash + 1), list);
    if (range.last < range.first) {
      throw CommandError(kTracksbinUsage, "--leave-out: " + std::string(item) +
                                              " runs backwards");
    }
    ranges.push_back(range);
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return ranges;
}

// The value of an option parser, or a usage error naming the option.
template <typename T>
T option_value(const OptionValue<T>& parsed, const std::string& option) {
  if (!parsed.ok()) {
    throw CommandError(kTracksbinUsage, option + ": " + parsed.message());
  }
  return parsed.value();
}

MakeOptions parse_options(const std::vector<std::string>& args) {
  MakeOptions options;
  bool names_only = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "/d500", "-d500" and "-D500", as the converters take them.
    std::optional<std::string> metres;
    if (!names_only && (metres = converter_break_distance(arg))) {
      options.break_distance = parse_metres(*metres);
      continue;
    }
    if (names_only || arg.size() < 2 || arg[0] != '-') {
      options.inputs.push_back(arg);
      continue;
    }
    // The value of -o or -d: attached (-d500) or the next argument.
    auto value = [&]() -> std::string {
      if (arg.size() > 2) return arg.substr(2);
      if (i + 1 == args.size()) {
        throw CommandError(kTracksbinUsage, arg + " wants a value");
      }
      return args[++i];
    };
    // The value of a long option: --gap=30 or --gap 30.
    std::string name = arg.substr(0, arg.find('='));
    auto long_value = [&]() -> std::string {
      if (name.size() < arg.size()) return arg.substr(name.size() + 1);
      if (i + 1 == args.size()) {
        throw CommandError(kTracksbinUsage, arg + " wants a value");
      }
      return args[++i];
    };
    if (arg == "--") {
      names_only = true;
    } else if (arg == "--split-days") {
      options.split.split_days = true;
    } else if (arg == "--clean") {
      options.clean = true;
    } else if (name == "--utc-offset") {
      options.utc_offset = option_value(parse_utc_offset(long_value()), name);
      options.has_utc_offset = true;
    } else if (name == "--gap") {
      options.split.gap = option_value(parse_minutes(long_value()), name);
    } else if (name == "--from") {
      options.span.from = option_value(parse_when(long_value()), name).begin;
      options.has_span = true;
    } else if (name == "--to") {
      options.span.to = option_value(parse_when(long_value()), name).end;
      options.has_span = true;
    } else if (name == "--max-speed") {
      options.cleaning.max_speed =
          option_value(parse_speed(long_value()), name);
      options.has_max_speed = true;
    } else if (name == "--leave-out") {
      std::vector<NumberRange> ranges = parse_track_list(long_value());
      options.leave_out.insert(options.leave_out.end(), ranges.begin(),
                               ranges.end());
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--routes") {
      options.routes = true;
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg == "--skip-unreadable") {
      options.skip_unreadable = true;
    } else if (arg == "--dropped-on") {
      if (i + 1 == args.size()) {
        throw CommandError(kTracksbinUsage, arg + " wants a value");
      }
      options.dropped_on = args[++i];
    } else if (arg.compare(0, 2, "-o") == 0) {
      options.output = value();
      options.output_given = true;
      if (options.output.empty()) {
        throw CommandError(kTracksbinUsage, "-o wants a file name");
      }
    } else if (arg.compare(0, 2, "-d") == 0) {
      options.break_distance = parse_metres(value());
    } else {
      throw CommandError(kTracksbinUsage, "unknown option " + arg);
    }
  }
  if (options.help) return options;
  if (options.inputs.empty() && options.dropped_on.empty()) {
    throw CommandError(kTracksbinUsage, "no input files");
  }
  if (options.has_max_speed && !options.clean) {
    throw CommandError(kTracksbinUsage, "--max-speed goes with --clean");
  }
  if (options.span.empty()) {
    throw CommandError(kTracksbinUsage,
                       "--to ends before --from begins: no time lies between");
  }
  return options;
}

class MakeRun {
 public:
  MakeRun(std::FILE* out, std::FILE* err, const InputFileReader& read)
      : out_(out), err_(err), read_(read) {}

  int run(const std::vector<std::string>& args) {
    MakeOptions options = parse_options(args);
    if (options.help) {
      out_.print("%s\n\n%s%s", kMakeUsage, help_lead().c_str(), kHelpOptions);
      return kTracksbinSuccess;
    }
    if (!options.dropped_on.empty()) take_dropped_names(options);
    take_input_files(options);
    make(options);
    return kTracksbinSuccess;
  }

 private:
  // What the output held before: nothing, an image, or something else.
  struct OldOutput {
    bool is_image = false;
    std::uint64_t points = 0;       // the image's points
    int input = -1;                 // the input that is the output, or -1
    std::uint64_t first_point = 0;  // that input's points in the collection
    std::uint64_t point_count = 0;
  };

  void take_dropped_names(MakeOptions& options);
  void take_input_files(MakeOptions& options);
  void make(const MakeOptions& options);
  OldOutput check_output(const MakeOptions& options);
  void read_inputs(const MakeOptions& options, TrackCollection& collection,
                   OldOutput& old);
  bool take_routes(const std::string& name, const ReadOptions& options,
                   TrackFile& file);
  void unreadable(const MakeOptions& options, const std::string& name,
                  const std::string& why, bool reading, std::size_t& left_out);
  void report_old_output(const OldOutput& old, const std::vector<bool>& keep);
  void choose(const MakeOptions& options, std::vector<Track>& tracks);
  void report_choices(const MakeOptions& options);
  std::vector<bool> left_out_tracks(const MakeOptions& options,
                                    const TrackCollection& collection);
  void list_tracks(const TrackCollection& collection,
                   const std::vector<bool>& left_out,
                   const std::vector<bool>& keep);
  std::string zone_name(std::int64_t utc);

  // What the passes before the collection did, over all files.
  LocalTime local_ = LocalTime::fixed(0);
  CleaningCounts cleaned_;
  TimeSpanCounts spanned_;
  TimeSplitCounts split_;

  Console out_;
  Console err_;
  const InputFileReader& read_;
  std::uint64_t passed_over_ = 0;  // files in folders of no known format
};

// The names dropped on the droplet, from its whole command line when that
// names it; the image goes beside the first, unless -o says where.
void MakeRun::take_dropped_names(MakeOptions& options) {
  std::optional<std::string> line = environment_text("TRACKSBIN_DROPPED");
  std::optional<std::vector<std::string>> names;
  if (line) names = dropped_names(*line, options.dropped_on);
  if (names) options.inputs = *names;
  if (options.inputs.empty()) {
    throw CommandError(kTracksbinUsage, "no input files");
  }
  if (!options.output_given) {
    const std::string& first = options.inputs.front();
    std::size_t folder_end = first.find_last_of("\\/");
    options.output =
        (folder_end == std::string::npos ? std::string()
                                         : first.substr(0, folder_end + 1)) +
        "Tracks.bin";
  }
}

// Puts the files that folders and, on Windows, patterns stand for in
// place of the names; a file reached twice is read once.
void MakeRun::take_input_files(MakeOptions& options) {
  auto known_format = [](const std::string& path) {
    std::unique_ptr<InputStream> input = InputStream::open(path);
    return input != nullptr && detect_format(*input) != nullptr;
  };
  InputFiles files =
      input_files(options.inputs, kExpandWildcards, known_format);
  options.inputs.clear();
  for (const InputFile& file : files.files) options.inputs.push_back(file.name);
  for (const std::string& name : files.twice) {
    err_.print("tracksbin make: %s: given twice; read once\n", name.c_str());
  }
  passed_over_ = files.passed_over;
  if (options.inputs.empty()) {
    throw CommandError(kTracksbinNothingToStore,
                       "nothing to store: the folders hold no track file "
                       "of a known format");
  }
}

// Checks the output before anything is written.  An existing image may be
// replaced, and may be an input too: it is read whole before the new image
// is written.  An empty file holds nothing to lose.  Everything else is
// refused unless --force says so.
MakeRun::OldOutput MakeRun::check_output(const MakeOptions& options) {
  const std::string& output = options.output;
  OldOutput old;
  std::error_code error;
  fs::file_status existing = fs::status(utf8_path(output), error);
  if (fs::is_directory(existing)) {
    throw CommandError(kTracksbinOutputFailed,
                       output + ": is a folder; name the image file after -o");
  }
  if (!fs::exists(existing)) return old;
  ImageFile file = read_image_file(output);
  if (file.is_image) {
    old.is_image = true;
    old.points = TrackImageView(file.bytes.data()).point_count();
  }
  for (std::size_t i = 0; i < options.inputs.size(); ++i) {
    if (!same_file(options.inputs[i], output)) continue;
    if (!old.is_image || old.input >= 0) {
      throw CommandError(kTracksbinRefusedToReplace,
                         output + ": is the input file " + options.inputs[i] +
                             "; it is not replaced");
    }
    old.input = static_cast<int>(i);
  }
  const bool empty = fs::is_regular_file(existing) &&
                     fs::file_size(utf8_path(output), error) == 0 && !error;
  if (!options.force && !empty && !is_written_image(output) &&
      !(old.is_image && old.input >= 0)) {
    throw CommandError(kTracksbinRefusedToReplace,
                       output +
                           ": exists and is not a Tracks.bin image; it is not "
                           "replaced (--force replaces it)");
  }
  return old;
}

// ", 2024-07-01 08:30 to 2024-07-03 17:45 UTC" for the span of times of a
// file's points, or "" when it has none.
std::string time_span_text(const std::vector<Track>& tracks) {
  std::int64_t first = std::numeric_limits<std::int64_t>::max();
  std::int64_t last = std::numeric_limits<std::int64_t>::min();
  for (const Track& track : tracks) {
    for (const GeoPoint& point : track.points) {
      if (!point.has_time()) continue;
      first = std::min(first, point.time);
      last = std::max(last, point.time);
    }
  }
  if (first > last) return "";
  auto text = [](std::int64_t time) {
    CivilTime c = civil_from_milliseconds(time);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02d %02d:%02d",
                  static_cast<long long>(c.year), c.month, c.day, c.hour,
                  c.minute);
    return std::string(buffer);
  };
  return ", " + text(first) + " to " + text(last) + " UTC";
}

void MakeRun::read_inputs(const MakeOptions& options,
                          TrackCollection& collection, OldOutput& old) {
  ReadOptions read_options;
  read_options.include_routes = options.routes;
  int routes_left_out = 0;
  std::size_t left_out = 0;
  for (std::size_t i = 0; i < options.inputs.size(); ++i) {
    const std::string& name = options.inputs[i];
    TrackFile file;
    TrackCollection::Added added;
    std::string times;
    bool reading = true;  // what fails while reading may be left out
    bool routes_as_tracks = false;
    try {
      file = read_(name, read_options);
      routes_as_tracks =
          !options.routes && take_routes(name, read_options, file);
      reading = false;
      times = time_span_text(file.tracks);
      choose(options, file.tracks);
      if (static_cast<int>(i) == old.input) {
        old.first_point = collection.point_count();
      }
      added = collection.add(file.tracks);
      if (static_cast<int>(i) == old.input) old.point_count = added.points;
    } catch (const TrackFileError& error) {
      unreadable(options, name, error.what(), reading, left_out);
      continue;
    } catch (const std::bad_alloc&) {
      unreadable(options, name, "too large to hold in memory", reading,
                 left_out);
      continue;
    } catch (const std::length_error& error) {
      unreadable(options, name, error.what(), reading, left_out);
      continue;
    }
    for (const std::string& warning : file.warnings) {
      err_.print("tracksbin make: %s: %s\n", name.c_str(), warning.c_str());
    }
    std::string line = name + ": " + file.format->name + ", " +
                       count_text(added.tracks, "track", "tracks") + ", " +
                       count_text(added.points, "point", "points") + times;
    if (routes_as_tracks) line += "; routes taken as tracks";
    if (file.routes_left_out > 0) {
      line += "; " + count_text(file.routes_left_out, "route", "routes") +
              " left out";
      if (!options.routes) {
        line += " (--routes takes GPX routes)";
        routes_left_out += file.routes_left_out;
      }
    }
    out_.print("%s\n", line.c_str());
  }
  if (collection.point_count() == 0) {
    if (left_out == options.inputs.size()) {
      throw CommandError(kTracksbinNothingToStore,
                         "nothing to store: no file could be read");
    }
    if (routes_left_out > 0) {
      throw CommandError(
          kTracksbinNothingToStore,
          "nothing to store: the files hold routes but no tracks; "
          "--routes takes GPX routes as tracks");
    }
    if (spanned_.removed > 0) {
      throw CommandError(kTracksbinNothingToStore,
                         "nothing to store: no point was recorded between "
                         "--from and --to");
    }
    throw CommandError(kTracksbinNothingToStore,
                       "nothing to store: the files hold no track points");
  }
}

// The passes that choose what of a file's tracks goes in, in this order:
// points that cannot be real go before they can cut a track or stretch
// its span of times.
void MakeRun::choose(const MakeOptions& options, std::vector<Track>& tracks) {
  if (options.clean) {
    CleaningCounts counts = clean_tracks(tracks, options.cleaning);
    cleaned_.spikes += counts.spikes;
    cleaned_.repeated += counts.repeated;
  }
  if (options.has_span) {
    TimeSpanCounts counts = keep_time_span(tracks, options.span, local_);
    spanned_.removed += counts.removed;
    spanned_.untimed_kept += counts.untimed_kept;
    spanned_.cuts += counts.cuts;
    spanned_.tracks_dropped += counts.tracks_dropped;
  }
  if (options.split.split_days || options.split.gap > 0) {
    TimeSplitCounts counts = split_by_time(tracks, options.split, local_);
    split_.day_splits += counts.day_splits;
    split_.gap_splits += counts.gap_splits;
  }
}

// One line for each pass that ran, with what it did.
void MakeRun::report_choices(const MakeOptions& options) {
  if (options.clean) {
    out_.print(
        "Cleaned: %s dropped as spikes (over %g km/h or far off the "
        "track), %s as repeated fixes while standing still\n",
        count_text(cleaned_.spikes, "point", "points").c_str(),
        options.cleaning.max_speed,
        count_text(cleaned_.repeated, "point", "points").c_str());
  }
  if (options.has_span) {
    std::string line =
        "Time span: " + count_text(spanned_.removed, "point", "points") +
        " outside it left out, " +
        count_text(spanned_.untimed_kept, "point", "points") +
        " without a time kept";
    if (spanned_.cuts > 0) {
      line += "; ";
      line += count_text(spanned_.cuts, "track", "tracks");
      line += " cut where points were left out";
    }
    out_.print("%s\n", line.c_str());
  }
  if (options.split.split_days || options.split.gap > 0) {
    std::string line = "Split by time:";
    if (options.split.split_days) {
      line += " ";
      line += count_text(split_.day_splits, "track", "tracks");
      line += " started at local midnight";
    }
    if (options.split.gap > 0) {
      line += options.split.split_days ? ", " : " ";
      line += count_text(split_.gap_splits, "track", "tracks");
      line += " started after a gap";
    }
    out_.print("%s\n", line.c_str());
  }
}

// Marks the tracks --leave-out names, by their number in the summary.
std::vector<bool> MakeRun::left_out_tracks(const MakeOptions& options,
                                           const TrackCollection& collection) {
  std::vector<bool> left_out;
  if (options.leave_out.empty()) return left_out;
  const std::uint64_t tracks = collection.track_count();
  left_out.assign(tracks, false);
  for (const NumberRange& range : options.leave_out) {
    if (range.last > tracks) {
      throw CommandError(kTracksbinUsage,
                         "--leave-out: there is no track " +
                             std::to_string(std::max(range.first, tracks + 1)) +
                             "; the tracks are numbered 1 to " +
                             std::to_string(tracks));
    }
    for (std::uint64_t t = range.first; t <= range.last; ++t) {
      left_out[t - 1] = true;
    }
  }
  if (std::find(left_out.begin(), left_out.end(), false) == left_out.end()) {
    throw CommandError(kTracksbinNothingToStore,
                       "nothing to store: --leave-out leaves out every track");
  }
  return left_out;
}

// The name of the local clock at a time: the abbreviation of the machine's
// zone then, or the offset (always on Windows, whose zone names are long
// and in the system's code page).
std::string MakeRun::zone_name(std::int64_t utc) {
  // The offset, not the zone's abbreviation: the C libraries of Linux,
  // Windows and the page name zones each their own way, and the summary is
  // the same bytes on all of them.
  std::int64_t minutes = local_.offset_at(utc) / 60000;
  std::int64_t size = minutes < 0 ? -minutes : minutes;
  char text[32];
  std::snprintf(text, sizeof text, "UTC%c%02lld:%02lld",
                minutes < 0 ? '-' : '+', static_cast<long long>(size / 60),
                static_cast<long long>(size % 60));
  return text;
}

// A local time as "2026-07-01 08:12".
std::string local_text(LocalTime& local, std::int64_t utc) {
  CivilTime c = local.civil(utc);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02d %02d:%02d",
                static_cast<long long>(c.year), c.month, c.day, c.hour,
                c.minute);
  return buffer;
}

// One line a track, numbered as --leave-out takes them: its points as
// stored, its length as read and its span of local times.
void MakeRun::list_tracks(const TrackCollection& collection,
                          const std::vector<bool>& left_out,
                          const std::vector<bool>& keep) {
  TrackRuns runs = collection.runs();
  std::vector<std::string> lines;
  lines.reserve(runs.starts.size());
  std::vector<std::string> zones;
  for (std::size_t t = 0; t < runs.starts.size(); ++t) {
    std::size_t begin = runs.starts[t];
    std::size_t end =
        t + 1 < runs.starts.size() ? runs.starts[t + 1] : runs.points.size();
    TrackStats stats = track_stats(runs.points.subspan(begin, end - begin));
    std::uint64_t stored = 0;
    for (std::size_t i = begin; i < end; ++i) stored += keep[i] ? 1 : 0;
    std::string line = "Track " + std::to_string(t + 1) + ": ";
    const bool out = !left_out.empty() && left_out[t];
    line += out ? "left out, " + count_text(stats.points, "point", "points")
                : count_text(stored, "point", "points");
    char length[64];
    std::snprintf(length, sizeof length, ", %.1f km", stats.length / 1000.0);
    line += length;
    if (stats.has_times()) {
      line += ", " + local_text(local_, stats.first_time) + " to " +
              local_text(local_, stats.last_time);
      for (std::int64_t time : {stats.first_time, stats.last_time}) {
        std::string zone = zone_name(time);
        if (std::find(zones.begin(), zones.end(), zone) == zones.end()) {
          zones.push_back(zone);
        }
      }
    }
    lines.push_back(std::move(line));
  }
  if (!zones.empty()) {
    std::string names;
    for (const std::string& zone : zones) {
      names += (names.empty() ? "" : ", ") + zone;
    }
    out_.print("Times in %s\n", names.c_str());
  }
  for (const std::string& line : lines) out_.print("%s\n", line.c_str());
}

// A file that holds routes but no track gives its routes as tracks: it is
// read again with them.  Says whether it did.
bool MakeRun::take_routes(const std::string& name, const ReadOptions& options,
                          TrackFile& file) {
  if (!file.tracks.empty() || file.routes_left_out == 0) return false;
  ReadOptions with_routes = options;
  with_routes.include_routes = true;
  TrackFile routes = read_(name, with_routes);
  if (routes.tracks.empty()) return false;
  file = std::move(routes);
  return true;
}

// A file that cannot be read ends the run, unless --skip-unreadable leaves
// it out; a failure past reading always ends it.
void MakeRun::unreadable(const MakeOptions& options, const std::string& name,
                         const std::string& why, bool reading,
                         std::size_t& left_out) {
  if (!reading || !options.skip_unreadable) {
    throw CommandError(kTracksbinBadInput,
                       name + ": " + why + "; nothing was written");
  }
  out_.print("Left out: %s: %s\n", name.c_str(), why.c_str());
  ++left_out;
}

// Says what became of the image that the new one replaced.
void MakeRun::report_old_output(const OldOutput& old,
                                const std::vector<bool>& keep) {
  if (!old.is_image) return;
  std::string line =
      "Replaced: an image of " + count_text(old.points, "point", "points");
  if (old.input >= 0) {
    std::uint64_t kept = 0;
    for (std::uint64_t i = 0; i < old.point_count; ++i) {
      kept += keep[old.first_point + i] ? 1 : 0;
    }
    line += ", read as an input: " + std::to_string(kept) + " of them kept";
  } else {
    line += ", not among the inputs: they are gone from it";
  }
  out_.print("%s\n", line.c_str());
}

void MakeRun::make(const MakeOptions& options) {
  local_ = options.has_utc_offset ? LocalTime::fixed(options.utc_offset)
                                  : LocalTime::machine_zone();
  // The inputs first, so that the first message names the real problem.
  OldOutput old;
  for (std::size_t i = 0; i < options.inputs.size(); ++i) {
    if (same_file(options.inputs[i], options.output)) old.input = 0;
  }
  TrackCollection collection(options.break_distance);
  if (old.input < 0) {
    read_inputs(options, collection, old);
    old = check_output(options);
  } else {
    // An input that is the output must be an image before it is read.
    old = check_output(options);
    read_inputs(options, collection, old);
  }

  std::vector<bool> left_out = left_out_tracks(options, collection);
  // The tracks that go in: all of them, or a copy of those not left out.
  std::vector<GeoPoint> kept_points;
  std::vector<std::uint32_t> kept_starts;
  TrackRuns runs = collection.runs();
  std::uint64_t kept_tracks = collection.track_count();
  if (!left_out.empty()) {
    TrackRuns all = collection.runs();
    for (std::size_t t = 0; t < all.starts.size(); ++t) {
      if (left_out[t]) continue;
      std::size_t end =
          t + 1 < all.starts.size() ? all.starts[t + 1] : all.points.size();
      kept_starts.push_back(static_cast<std::uint32_t>(kept_points.size()));
      kept_points.insert(kept_points.end(), all.points.begin() + all.starts[t],
                         all.points.begin() + end);
    }
    runs = {kept_points, kept_starts};
    kept_tracks = kept_starts.size();
  }

  std::uint64_t needed = end_points_needed(runs);
  if (needed > kMaxStoredPoints) {
    throw CommandError(kTracksbinTooManyTracks,
                       count_text(kept_tracks, "track", "tracks") + " need " +
                           std::to_string(needed) +
                           " points for their first and last points, more than "
                           "the " +
                           std::to_string(kMaxStoredPoints) +
                           " an image holds");
  }
  Thinning thinning = thin_tracks(runs, kMaxStoredPoints);
  const std::uint64_t stored = runs.points.size() - thinning.removed;
  if (!left_out.empty()) {
    // The flags for every point of the collection, none for those left out.
    std::vector<bool> keep(collection.point_count(), false);
    TrackRuns all = collection.runs();
    std::size_t kept = 0;
    for (std::size_t t = 0; t < all.starts.size(); ++t) {
      std::size_t end =
          t + 1 < all.starts.size() ? all.starts[t + 1] : all.points.size();
      if (left_out[t]) continue;
      for (std::size_t i = all.starts[t]; i < end; ++i) {
        keep[i] = thinning.keep[kept++];
      }
    }
    thinning.keep = std::move(keep);
    std::vector<GeoPoint>().swap(kept_points);
  }
  TrackImage image;
  collection.store(thinning.keep, image);

  write_whole_file(options.output,
                   std::string(image.bytes().begin(), image.bytes().end()));

  report_choices(options);
  if (passed_over_ > 0) {
    out_.print("Passed over in folders: %s of no known format\n",
               count_text(passed_over_, "file", "files").c_str());
  }
  out_.print("Stored: %s in %s\n",
             count_text(stored, "point", "points").c_str(),
             count_text(kept_tracks, "track", "tracks").c_str());
  if (thinning.removed == 0) {
    out_.print("Removed by thinning: none\n");
  } else {
    // Rounded up, so that no removed point lies farther than it says.
    double deviation = std::ceil(thinning.largest_deviation * 10.0) / 10.0;
    out_.print("Removed by thinning: %s, largest deviation %.1f m\n",
               count_text(thinning.removed, "point", "points").c_str(),
               deviation);
  }
  list_tracks(collection, left_out, thinning.keep);
  report_old_output(old, thinning.keep);
  out_.print("Output: %s\n", full_path(options.output).c_str());
}

}  // namespace

int run_make(const std::vector<std::string>& args, std::FILE* out,
             std::FILE* err, const InputFileReader& read) {
  return MakeRun(out, err, read).run(args);
}

}  // namespace tracks
