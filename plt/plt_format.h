// OziExplorer track point files (.plt): the text, as Tarrow's point source
// (plt_source.h) and the reader of tracksbin make (plt_reader.h) read it.
//
// The file is text, read byte for byte without translation:
//
//   line 1      begins with "OziExplorer Track Point File"
//   lines 2-6   datum, a reserved line, track settings, point count
//   line 7 on   one point a line: latitude,longitude,break[,anything else]
//
// CR, LF and NUL each end a line, and runs of them count as one, so LF, CR LF
// and CR files read alike and blank lines count for nothing.
//
// Both read lines with read_plt_line; they differ in how much of a line they
// keep and whether text after the last line end is a line.
#ifndef TRACKS_PLT_PLT_FORMAT_H_
#define TRACKS_PLT_PLT_FORMAT_H_

#include <cstddef>

#include "core/byte_search.h"
#include "core/input_stream.h"

namespace tracks {

// The words the first line begins with.
inline constexpr char kPltHeaderTag[] = "OziExplorer Track Point File";
inline constexpr std::size_t kPltHeaderTagLength = sizeof kPltHeaderTag - 1;

inline bool is_plt_line_end(unsigned char c) {
  return c == '\n' || c == '\r' || c == '\0';
}

// Passes over line ends left over from earlier lines, and blank lines.
// False when the input ends first.  Inline: Tarrow calls it for every line.
inline bool skip_plt_line_ends(InputStream& input) {
  for (;;) {
    const unsigned char* p = input.data();
    const unsigned char* end = input.end();
    while (p < end && is_plt_line_end(*p)) ++p;
    input.advance(static_cast<std::size_t>(p - input.data()));
    if (p < end) return true;
    if (!input.refill()) return false;
  }
}

// Reads the next non-empty line and its line end: hands its first `limit`
// characters to append(const unsigned char* bytes, std::size_t count), in
// one or more pieces, and drops the rest.  False when the input ends before
// the line begins, or, with `need_end`, before its line end.
template <typename Append>
bool read_plt_line(InputStream& input, std::size_t limit, bool need_end,
                   Append&& append) {
  if (!skip_plt_line_ends(input)) return false;
  std::size_t kept = 0;
  for (;;) {
    const unsigned char* p = input.data();
    const unsigned char* end = input.end();
    const unsigned char* line_end = find_first_of<'\n', '\r', '\0'>(p, end);
    std::size_t n = static_cast<std::size_t>((line_end ? line_end : end) - p);
    std::size_t take = n < limit - kept ? n : limit - kept;
    if (take > 0) append(p, take);
    kept += take;
    if (line_end != nullptr) {
      input.advance(n + 1);
      return true;
    }
    input.advance(n);
    if (!input.refill()) return !need_end;
  }
}

// What passing over the header gave.
enum class PltHeader {
  kRead,    // the input stands after the sixth line
  kNoLine,  // the input ends before the first line (with need_end: its end)
  kNotPlt,  // the first line does not begin with the header words
  kCut,     // the input ends within lines 2 to 6
};

// Checks the first line's words and passes over the five lines after it,
// reading lines as read_plt_line does with `need_end`.
PltHeader read_plt_header(InputStream& input, bool need_end);

}  // namespace tracks

#endif  // TRACKS_PLT_PLT_FORMAT_H_
