#include "plt/plt_reader.h"

#include <algorithm>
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

// Reads the lines after the header and counts them: a line ends at \r\n,
// \n, \r or \0.
class PltLines {
 public:
  explicit PltLines(InputStream& input) : input_(input) {}

  // The next non-empty line, at most kLineKept characters of it, the last
  // one with or without its line end; false at the end of the input.  The
  // bytes are scanned where they lie in the stream's buffer.
  bool next(std::string& line) {
    line.clear();
    for (;;) {
      if (input_.data() == input_.end() && !input_.refill()) return false;
      const unsigned char* p = input_.data();
      const unsigned char* end = input_.end();
      while (p < end && is_plt_line_end(*p)) line_end(*p++);
      input_.advance(static_cast<std::size_t>(p - input_.data()));
      if (p < end) break;
    }
    line_number_ = breaks_ + 1;
    after_cr_ = false;
    for (;;) {
      const unsigned char* p = input_.data();
      const unsigned char* end = input_.end();
      const unsigned char* stop = p;
      while (stop < end && !is_plt_line_end(*stop)) ++stop;
      std::size_t room = kLineKept - std::min(line.size(), kLineKept);
      line.append(reinterpret_cast<const char*>(p),
                  std::min(static_cast<std::size_t>(stop - p), room));
      input_.advance(static_cast<std::size_t>(stop - p));
      if (stop < end) {
        line_end(*stop);
        input_.advance(1);
        return true;
      }
      if (!input_.refill()) return true;
    }
  }

  // The number of the line that next() gave last.
  std::uint64_t line_number() const { return line_number_; }

 private:
  void line_end(int c) {
    if (c != '\n' || !after_cr_) ++breaks_;
    after_cr_ = c == '\r';
  }

  InputStream& input_;
  // The header's six lines are passed; its last may have ended at \r.
  std::uint64_t breaks_ = 6;
  bool after_cr_ = true;
  std::uint64_t line_number_ = 0;
};

// The text of a field: from `begin` up to the next comma or the line's end.
const char* field_end(const char* begin, const char* end) {
  const void* comma =
      std::memchr(begin, ',', static_cast<std::size_t>(end - begin));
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
  PltLines lines(input);
  // Lines that are no point: how many, and the first one's number.
  std::uint64_t passed_over = 0;
  std::uint64_t first_passed_over = 0;
  auto pass_over = [&] {
    if (passed_over++ == 0) first_passed_over = lines.line_number();
  };
  while (lines.next(line)) {
    const char* p = line.data();
    const char* end = p + line.size();
    const char* latitude_end = field_end(p, end);
    if (latitude_end == end) {  // no comma: no point
      pass_over();
      continue;
    }
    const char* longitude_end = field_end(latitude_end + 1, end);
    if (longitude_end < end &&
        is_break_field(longitude_end + 1, field_end(longitude_end + 1, end))) {
      new_track = true;
    }
    GeoPoint point;
    if (!field_number(p, latitude_end, point.latitude) ||
        !field_number(latitude_end + 1, longitude_end, point.longitude) ||
        !on_globe(point)) {
      pass_over();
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
  if (passed_over > 0) {
    file.warnings.push_back(
        std::to_string(passed_over) +
        (passed_over == 1 ? " line that is no point passed over, at line "
                          : " lines that are no points passed over, the "
                            "first at line ") +
        std::to_string(first_passed_over));
  }
}

}  // namespace tracks
