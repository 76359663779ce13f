#include "plt/plt_source.h"

#include <cstring>

#include "core/byte_search.h"
#include "core/coordinate_bounds.h"
#include "core/decimal.h"
#include "core/point_reading.h"
#include "core/run_error.h"

namespace tracks {

int read_text_line(InputStream& input, char* buffer, int limit) {
  int count = 0;
  auto keep = [&](const unsigned char* bytes, std::size_t n) {
    std::memcpy(buffer + count, bytes, n);
    count += static_cast<int>(n);
  };
  if (!read_plt_line(input, static_cast<std::size_t>(limit), true, keep)) {
    return -1;
  }
  buffer[count] = '\0';
  return count;
}

void PltSource::check_header(InputStream& input) {
  // Datum, reserved line, track settings and point count: passed over.
  switch (read_plt_header(input, true)) {
    case PltHeader::kRead:
      return;
    case PltHeader::kNotPlt:
      throw RunError(kExitOpenOrFormat, "Incorrect file format!\n");
    case PltHeader::kNoLine:
    case PltHeader::kCut:
      break;
  }
  throw RunError(kExitOpenOrFormat, "Input file read error!\n");
}

bool PltSource::next_line(InputStream& input, Line& line) {
  if (!skip_plt_line_ends(input)) return false;
  // Most lines end inside the buffered block within the limit: take them
  // where they are.  The rest (cut at the block's end, or too long) go
  // through the line buffer.
  const unsigned char* p = input.data();
  std::size_t available = static_cast<std::size_t>(input.end() - p);
  std::size_t window = kPltLineLimit + 1;
  if (available < window) window = available;
  if (const unsigned char* line_end =
          find_first_of<'\n', '\r', '\0'>(p, p + window)) {
    line.begin = reinterpret_cast<const char*>(p);
    line.end = reinterpret_cast<const char*>(line_end);
    input.advance(static_cast<std::size_t>(line_end - p) + 1);
    return true;
  }
  int length = read_text_line(input, line_buffer_, kPltLineLimit);
  if (length < 0) return false;
  line.begin = line_buffer_;
  line.end = line_buffer_ + length;
  return true;
}

namespace {

// The first comma of a line, searched from `from`, which lies at or before
// it: a number holds no comma, so the search starts where the latitude ends.
const char* first_comma(const char* from, const char* end) {
  if (from < end && *from == ',') return from;
  return static_cast<const char*>(
      std::memchr(from, ',', static_cast<std::size_t>(end - from)));
}

}  // namespace

PltSource::LineResult PltSource::parse_point(InputStream& input,
                                             TrackPoint& point) {
  Line line;
  if (!next_line(input, line)) return LineResult::kEnd;
  const char* after = nullptr;
  double latitude = decimal_value(line.begin, line.end, &after);
  const char* comma = first_comma(after, line.end);
  if (comma == nullptr) return LineResult::kNoComma;
  clear_name(point);
  point.latitude = latitude;
  if (!within_bound(point.latitude, kLatitudeBound)) {
    return LineResult::kOutOfRange;
  }
  point.longitude = decimal_value(comma + 1, line.end, nullptr);
  if (!within_bound(point.longitude, kLongitudeBound)) {
    return LineResult::kOutOfRange;
  }
  return LineResult::kPoint;
}

int PltSource::read_point(InputStream& input, TrackPoint& point) {
  return read_first_point([&] { return parse_point(input, point); });
}

int PltSource::skip_point(InputStream& input) {
  // The lines of parse_point, with the range checks decided from the digits
  // where they suffice.
  Line line;
  while (next_line(input, line)) {
    const char* after = nullptr;
    bool latitude_within =
        decimal_within(line.begin, line.end, kLatitudeBound, &after);
    const char* comma = first_comma(after, line.end);
    if (comma != nullptr && latitude_within &&
        decimal_within(comma + 1, line.end, kLongitudeBound, nullptr)) {
      return 0;
    }
  }
  return -1;
}

}  // namespace tracks
