/*
 * Turns the input names of tracksbin make into the files to read. input_files takes each name in
 * turn. A pattern, when expand_wildcards is set, is matched against the regular files of its
 * folder. A folder yields its regular files that known_format accepts. Any other name passes
 * through. Every file goes through file_key, so a file reached again under another name goes to
 * twice instead of being read twice.
 */
#include "tracksbin/make/input_names.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "tracksbin/exit_status.h"
#include "tracksbin/files.h"

namespace tracks {
namespace {

namespace fs = std::filesystem;

// The name split into characters: each a UTF-8 lead byte with the
// continuation bytes after it.
std::vector<std::string_view> characters(std::string_view text) {
  // A character starts at each byte that is not a continuation byte (10xxxxxx). "\xD0\xB4.gpx"
  // gives "\xD0\xB4", ".", "g", "p", "x"; empty text gives none.
  std::vector<std::string_view> result;
  std::size_t start = 0;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    if (i == text.size() ||
        (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      result.push_back(text.substr(start, i - start));
      start = i;
    }
  }
  return result;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Bytes are compared one by one and only ASCII letters fold, so a Cyrillic capital never matches
// its small letter.
bool same_character(std::string_view a, std::string_view b, bool ignore_case) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = ignore_case ? lower(a[i]) : a[i];
    char y = ignore_case ? lower(b[i]) : b[i];
    if (x != y) return false;
  }
  return true;
}

bool is_separator(char c) {
  return c == '/' || (fs::path::preferred_separator == '\\' && c == '\\');
}

// Where the last part of a name starts.
std::size_t last_part(std::string_view name) {
  std::size_t i = name.size();
  while (i > 0 && !is_separator(name[i - 1]) &&
         !(fs::path::preferred_separator == '\\' && i == 2 && name[1] == ':')) {
    --i;
  }
  return i;
}

std::string utf8_text(const fs::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The regular files directly in `folder` whose names pass `take`, in name
// order, each as `prefix` followed by its name.
template <typename Take>
std::vector<std::string> files_in(const std::string& folder,
                                  const std::string& prefix, Take take) {
  std::vector<std::string> names;
  std::error_code error;
  // An empty folder part means the current folder; the prefix stays empty, so the names come back
  // bare.
  fs::directory_iterator it(utf8_path(folder.empty() ? "." : folder), error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code type_error;
    // Folders, and entries whose type cannot be read, are skipped. The test follows links, so a
    // link to a regular file counts.
    if (!it->is_regular_file(type_error)) continue;
    std::string name = utf8_text(it->path().filename());
    if (take(name)) names.push_back(name);
  }
  // Both opening and advancing set error, which ends the loop and is reported as bad input.
  if (error) {
    throw CommandError(kTracksbinBadInput, (folder.empty() ? "." : folder) +
                                               ": the folder cannot be read (" +
                                               error.message() + ")");
  }
  // The sort is by bytes, so "B.gpx" comes before "a.gpx".
  std::sort(names.begin(), names.end());
  for (std::string& name : names) name = prefix + name;
  return names;
}

// A key that two names of one file share: the absolute path, normalized
// as text, any case on Windows.  Links are not followed: the page names
// each file by a link of its own, and a file system in memory may resolve
// them all alike.
std::string file_key(const std::string& name) {
  std::error_code error;
  // lexically_normal folds "trips/../trips/a.gpx" into "trips/a.gpx". If absolute fails, the name
  // itself is the key.
  fs::path path = fs::absolute(utf8_path(name), error).lexically_normal();
  std::string key = error ? name : utf8_text(path);
  if (fs::path::preferred_separator == '\\') {
    for (char& c : key) c = lower(c);
  }
  return key;
}

}  // namespace

bool wildcard_matches(std::string_view pattern, std::string_view name,
                      bool ignore_case) {
  std::vector<std::string_view> p = characters(pattern);
  std::vector<std::string_view> n = characters(name);
  // Greedy matching; at a mismatch the last * takes one character more.
  std::size_t i = 0, j = 0;
  std::size_t star = p.size(), star_j = 0;
  while (j < n.size()) {
    if (i < p.size() && p[i] == "*") {
      star = i++;
      star_j = j;
    } else if (i < p.size() &&
               (p[i] == "?" || same_character(p[i], n[j], ignore_case))) {
      ++i;
      ++j;
    } else if (star < p.size()) {
      i = star + 1;
      j = ++star_j;
    } else {
      return false;
    }
  }
  while (i < p.size() && p[i] == "*") ++i;
  return i == p.size();
}

bool has_wildcard(std::string_view name) {
  return name.find_first_of("*?", last_part(name)) != std::string_view::npos;
}

std::optional<std::string> converter_break_distance(std::string_view arg) {
  // At least one character must follow the d, so "/d" and "-d" are no distance.
  if (arg.size() < 3 || (arg[0] != '/' && arg[0] != '-') ||
      (arg[1] != 'd' && arg[1] != 'D')) {
    return std::nullopt;
  }
  // "/data/walk.gpx" holds a second '/' and is a path.
  if (arg[0] == '/' && arg.find('/', 1) != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(arg.substr(2));
}

InputFiles input_files(const std::vector<std::string>& names,
                       bool expand_wildcards, const FormatTest& known_format) {
  InputFiles result;
  std::set<std::string> seen;
  // Only the first name of a file is kept, in its place in the order; later names go to twice as
  // given.
  auto add = [&](const std::string& name, bool from_folder) {
    if (!seen.insert(file_key(name)).second) {
      result.twice.push_back(name);
      return;
    }
    result.files.push_back({name, from_folder});
  };
  for (const std::string& name : names) {
    std::error_code error;
    // Only the last part is a pattern; the folder part is used literally, and the results keep its
    // spelling as the prefix.
    if (expand_wildcards && has_wildcard(name)) {
      std::size_t part = last_part(name);
      std::string pattern = name.substr(part);
      std::vector<std::string> found =
          files_in(name.substr(0, part), name.substr(0, part),
                   [&](const std::string& each) {
                     return wildcard_matches(pattern, each, true);
                   });
      // Unlike a plain name that does not exist, a pattern that matches nothing stops the whole
      // command.
      if (found.empty()) {
        throw CommandError(kTracksbinBadInput,
                           name + ": no file matches this name");
      }
      // Pattern matches are not from_folder, so known_format does not filter them.
      for (const std::string& each : found) add(each, false);
    } else if (fs::is_directory(utf8_path(name), error)) {
      std::string prefix = name;
      // A separator is added only when missing, so "trips" and "trips/" give the same names.
      if (!is_separator(prefix.back())) {
        prefix += static_cast<char>(fs::path::preferred_separator);
      }
      std::vector<std::string> found =
          files_in(name, prefix, [](const std::string&) { return true; });
      for (const std::string& each : found) {
        if (known_format(each)) {
          add(each, true);
        } else {
          // Files are counted as passed over before any check for a second name.
          ++result.passed_over;
        }
      }
    } else {
      add(name, false);
    }
  }
  return result;
}

}  // namespace tracks
