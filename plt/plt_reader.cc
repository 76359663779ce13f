#include "plt/plt_reader.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "formats/text_number.h"
#include "plt/plt_format.h"

namespace tracks {
namespace {

constexpr unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
// The most characters of a line that are looked at.
constexpr std::size_t kLineKept = 1024;

// The next non-empty line, at most kLineKept characters of it, the last one
// with or without its line end; false at the end of the input.
bool next_line(InputStream& input, std::string& line) {
  line.clear();
  return read_plt_line(input, kLineKept, false,
                       [&](const unsigned char* bytes, std::size_t count) {
                         line.append(reinterpret_cast<const char*>(bytes), count);
                       });
}

// The text of a field: from `begin` up to the next comma or the line's end.
const char* field_end(const char* begin, const char* end) {
  const void* comma = std::memchr(begin, ',', static_cast<std::size_t>(end - begin));
  return comma != nullptr ? static_cast<const char*>(comma) : end;
}

// Days from 1899-12-30 to 1970-01-01, and milliseconds in a day.
constexpr std::int64_t kEpochDays = 25569;
constexpr double kDayMilliseconds = 86400000.0;
// Dates further from 1899 than this are no time.
constexpr double kDaysLimit = 1e7;

// The date field: days since 1899-12-30 00:00, the fraction the time of day,
// in the recorder's zone, taken as UTC.  Milliseconds since 1970, rounded to
// the nearest (halves away from zero); kNoTime for an empty field, no
// number, zero or a date beyond kDaysLimit days.
std::int64_t date_time(const char* begin, const char* end) {
  double days;
  if (!field_number(begin, end, days) || days == 0 ||
      !(std::fabs(days) <= kDaysLimit)) {
    return kNoTime;
  }
  return std::llround(days * kDayMilliseconds) -
         kEpochDays * static_cast<std::int64_t>(kDayMilliseconds);
}

// The time of a point line from the field after the longitude on: break,
// altitude, date.  A date that runs to the end of a line cut at kLineKept
// may be cut itself, so it is no time.
std::int64_t line_time(const char* field, const char* end, bool cut) {
  for (int skip = 0; skip < 2; ++skip) {
    field = field_end(field, end);
    if (field == end) return kNoTime;
    ++field;
  }
  const char* date_end = field_end(field, end);
  if (date_end == end && cut) return kNoTime;
  return date_time(field, date_end);
}

bool is_break_field(const char* begin, const char* end) {
  while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
  while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
  return end - begin == 1 && *begin == '1';
}

}  // namespace

bool looks_like_plt(const FileHead& head) {
  const unsigned char* data = head.data;
  std::size_t size = head.size;
  const unsigned char* end = data + size;
  if (size >= sizeof kUtf8Mark &&
      std::memcmp(data, kUtf8Mark, sizeof kUtf8Mark) == 0) {
    data += sizeof kUtf8Mark;
  }
  while (data < end && is_plt_line_end(*data)) ++data;
  return static_cast<std::size_t>(end - data) >= kPltHeaderTagLength &&
         std::memcmp(data, kPltHeaderTag, kPltHeaderTagLength) == 0;
}

void read_plt(InputStream& input, const ReadOptions& /*options*/,
              TrackFile& file) {
  // A byte-order mark stands before the first line, never after a line end.
  if (input.data() == input.end()) input.refill();
  if (input.end() - input.data() >= 3 &&
      std::memcmp(input.data(), kUtf8Mark, sizeof kUtf8Mark) == 0) {
    input.advance(sizeof kUtf8Mark);
  }
  switch (read_plt_header(input, false)) {
    case PltHeader::kRead:
      break;
    case PltHeader::kNoLine:
    case PltHeader::kNotPlt:
      throw TrackFileError("not an OziExplorer track point file");
    case PltHeader::kCut:
      return;
  }

  Track track;
  bool new_track = true;
  std::string line;
  while (next_line(input, line)) {
    const char* p = line.data();
    const char* end = p + line.size();
    const char* latitude_end = field_end(p, end);
    if (latitude_end == end) continue;  // no comma: no point
    const char* longitude_end = field_end(latitude_end + 1, end);
    if (longitude_end < end &&
        is_break_field(longitude_end + 1, field_end(longitude_end + 1, end))) {
      new_track = true;
    }
    GeoPoint point;
    if (!field_number(p, latitude_end, point.latitude) ||
        !field_number(latitude_end + 1, longitude_end, point.longitude) ||
        !on_globe(point)) {
      continue;
    }
    if (longitude_end < end) {
      point.time = line_time(longitude_end + 1, end, line.size() >= kLineKept);
    }
    if (new_track && !track.points.empty()) {
      file.tracks.push_back(std::move(track));
      track = Track();
    }
    new_track = false;
    track.points.push_back(point);
  }
  if (!track.points.empty()) file.tracks.push_back(std::move(track));
}

}  // namespace tracks
