/*
 * Finds the droplet's own file name in a cmd.exe command line and splits what follows into names;
 * also reads environment variables as UTF-8. droplet_end matches the name in any ASCII case, but
 * only where it stands whole. dropped_names splits from just after it at blanks outside quotes,
 * and drops the quotes.
 */
#include "tracksbin/make/dropped_names.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tracks {
namespace {

// Only ASCII letters are lowered; bytes of UTF-8 sequences pass unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Where `droplet` ends as a whole file name in `line`: after a separator,
// a quote, a blank or the line's start, and before a quote, a blank or the
// line's end.  npos when it is not there.
std::size_t droplet_end(std::string_view line, std::string_view droplet) {
  if (droplet.empty()) return std::string_view::npos;
  // The first match standing whole wins. One inside "my-tracksbin-make.cmd" is rejected because
  // '-' comes before it, and the scan goes on.
  for (std::size_t i = 0; i + droplet.size() <= line.size(); ++i) {
    bool same = true;
    for (std::size_t j = 0; j < droplet.size() && same; ++j) {
      same = lower(line[i + j]) == lower(droplet[j]);
    }
    if (!same) continue;
    std::size_t end = i + droplet.size();
    char before = i == 0 ? ' ' : line[i - 1];
    char after = end == line.size() ? ' ' : line[end];
    if ((before == '\\' || before == '/' || before == '"' ||
         is_blank(before)) &&
        (after == '"' || is_blank(after))) {
      return end;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<std::vector<std::string>> dropped_names(
    std::string_view line, std::string_view droplet) {
  std::size_t i = droplet_end(line, droplet);
  if (i == std::string_view::npos) return std::nullopt;
  // The quote that closes the droplet's own name.
  if (i < line.size() && line[i] == '"') ++i;
  std::vector<std::string> names;
  std::string name;
  bool quoted = false;
  // The loop runs to i == size so the last name is added. Quotes only toggle, so a"b c"d gives the
  // one name ab cd. A trailing extra quote leaves nothing, since empty names are not added.
  for (; i <= line.size(); ++i) {
    if (i == line.size() || (!quoted && is_blank(line[i]))) {
      if (!name.empty()) names.push_back(name);
      name.clear();
    } else if (line[i] == '"') {
      quoted = !quoted;
    } else {
      name += line[i];
    }
  }
  return names;
}

std::optional<std::string> environment_text(const char* name) {
#ifdef _WIN32
  // Each byte of the name becomes one wide character.
  std::wstring wide_name(name, name + std::char_traits<char>::length(name));
  DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  // The first call gave the size including the terminator; this call returns the length without
  // it, which the resize keeps.
  size = GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
  value.resize(size);
  int n = WideCharToMultiByte(CP_UTF8, 0, value.data(),
                              static_cast<int>(value.size()), nullptr, 0,
                              nullptr, nullptr);
  // A conversion that gives no bytes yields empty text.
  std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) {
    WideCharToMultiByte(CP_UTF8, 0, value.data(),
                        static_cast<int>(value.size()), text.data(), n, nullptr,
                        nullptr);
  }
  return text;
#else
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
#endif
}

}  // namespace tracks
