// The input names of tracksbin make turned into the files to read: a
// folder stands for the files directly in it, in name order; on Windows a
// name with * or ? stands for the files it matches, as a shell would
// expand it; a file reached twice is read once.
#ifndef TRACKS_TRACKSBIN_MAKE_INPUT_NAMES_H_
#define TRACKS_TRACKSBIN_MAKE_INPUT_NAMES_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tracks {

// True when `name` matches `pattern`, where * stands for any characters and
// ? for any one character (a UTF-8 sequence counts as one).  ASCII letters
// match in either case when `ignore_case`, as Windows names do.
bool wildcard_matches(std::string_view pattern, std::string_view name,
                      bool ignore_case);

// True when the last part of `name` holds * or ?.
bool has_wildcard(std::string_view name);

// The value of a break distance given as the converters take it: "/d500",
// "-d500", any case of d.  A "/" argument holding a further "/" is a path.
std::optional<std::string> converter_break_distance(std::string_view arg);

struct InputFile {
  std::string name;          // as given, or the folder's or pattern's name
                             // joined with the file's
  bool from_folder = false;  // found in a folder: passed over when of no
                             // known format
};

struct InputFiles {
  std::vector<InputFile> files;
  std::uint64_t passed_over = 0;   // files in folders of no known format
  std::vector<std::string> twice;  // names left out: reached before
};

// Whether the file at a path is of a known track format.
using FormatTest = std::function<bool(const std::string& path)>;

// The files that `names` stand for, in order.  A pattern that matches
// nothing throws a CommandError naming it.  A name that is neither a folder
// nor a pattern is kept as it is, for the reader to report.
InputFiles input_files(const std::vector<std::string>& names,
                       bool expand_wildcards, const FormatTest& known_format);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_MAKE_INPUT_NAMES_H_
