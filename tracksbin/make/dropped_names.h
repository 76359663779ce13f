// The names of the files and folders dropped on the droplet
// (packaging/windows/tracksbin-make.cmd), taken from the whole command line
// of cmd.exe.  Explorer quotes only names with blanks, and cmd.exe cuts a
// name without quotes at "&"; the droplet hands its command line over in
// the environment variable TRACKSBIN_DROPPED instead.
#ifndef TRACKS_TRACKSBIN_MAKE_DROPPED_NAMES_H_
#define TRACKS_TRACKSBIN_MAKE_DROPPED_NAMES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tracks {

// The names that follow the droplet's file name `droplet` (any case) in
// cmd.exe's command line `line`, as cmd.exe and Windows split them: blanks
// part them, quotes hold blanks and are dropped.  Nothing when the line
// does not name the droplet.
std::optional<std::vector<std::string>> dropped_names(std::string_view line,
                                                      std::string_view droplet);

// The value of the environment variable `name` as UTF-8, or nothing.
std::optional<std::string> environment_text(const char* name);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_MAKE_DROPPED_NAMES_H_
