/*
 * Opens a file by a UTF-8 name: on Windows through _wfopen with the name in UTF-16, elsewhere
 * straight through fopen.
 */
#include "core/open_file.h"

#ifdef _WIN32
#include "core/console.h"
#endif

namespace tracks {

#ifdef _WIN32
std::FILE* open_file(const std::string& name, const char* mode) {
  // Each mode char is widened as is, so the mode must be ASCII.
  std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
  std::u16string wide_name = utf8_to_utf16(name);
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  return _wfopen(reinterpret_cast<const wchar_t*>(wide_name.c_str()),
                 wide_mode.c_str());
}
#else
std::FILE* open_file(const std::string& name, const char* mode) {
  return std::fopen(name.c_str(), mode);
}
#endif

}  // namespace tracks
