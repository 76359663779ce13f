/*
 * Reads an IGC flight log into one track. Lines come from LogLines, given a kept length of 256
 * bytes. H date records set the current day, and B records are parsed at fixed columns into points
 * timed as that day plus the record's time of day, with a backward step in time of day adding a
 * day. Malformed, cut-off and undated B records are counted and reported as warnings, and a file
 * yielding no point throws. looks_like_igc judges only the first bytes: a printable A record
 * followed by an H record.
 */
#include "igc/igc_reader.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "logtext/log_lines.h"

namespace tracks {
namespace {

// B records are 35 bytes before their extensions; headers are short too.
constexpr std::size_t kLineKept = 256;
// A B record needs bytes 0 to 34, through the GNSS altitude; bytes from 35 on are extensions and
// are not read.
constexpr std::size_t kFixBytes = 35;
constexpr unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};

// An angle of `degree_digits` degrees and five digits of thousandths of
// minutes at `text`, then its hemisphere letter ("NS", "EW").
bool read_angle(const char* text, int degree_digits, const char* letters,
                int most_degrees, double& value) {
  // Example: "4807038N" gives degrees 48 and thousandths 07038, so value = 48 + 7038 / 60000 =
  // 48.1173; thousandths of 60000 or more would be 60 minutes or more and fail.
  int degrees, thousandths;
  if (!digits_value(text, degree_digits, degrees) ||
      !digits_value(text + degree_digits, 5, thousandths) ||
      thousandths >= 60000) {
    return false;
  }
  value = degrees + thousandths / 60000.0;
  // Exactly 90 or 180 passes; "9100000N" (91 degrees) fails.
  if (value > most_degrees) return false;
  char hemisphere = text[degree_digits + 5];
  // The second letter (S or W) makes the value negative, the first keeps it positive, and any
  // other byte fails.
  if (hemisphere == letters[1]) {
    value = -value;
  } else if (hemisphere != letters[0]) {
    return false;
  }
  return true;
}

// Five bytes of altitude: digits, a minus sign allowed in front.
bool is_altitude(const char* text) {
  // The field is five bytes wide either way: a leading '-' leaves four digits, as in "-0012".
  int value;
  return text[0] == '-' ? digits_value(text + 1, 4, value)
                        : digits_value(text, 5, value);
}

// A B record's position and time of day; false when a field is malformed.
bool read_fix(std::string_view line, GeoPoint& point, std::int64_t& tod) {
  // The size test comes first, so every fixed offset below lies inside the line. tod is in
  // milliseconds, since read_igc adds it to days * kMillisecondsPerDay.
  return line.size() >= kFixBytes && hhmmss_ms(line.data() + 1, tod) &&
         read_angle(line.data() + 7, 2, "NS", 90, point.latitude) &&
         read_angle(line.data() + 15, 3, "EW", 180, point.longitude) &&
         (line[24] == 'A' || line[24] == 'V') &&
         is_altitude(line.data() + 25) && is_altitude(line.data() + 30);
}

// The date of an H record of the date, "HFDTE" then DDMMYY or
// "DATE:DDMMYY[,NN]"; false for any other line.
bool read_date(std::string_view line, std::int64_t& days) {
  // Byte 1 (the F of HFDTE) is not tested. A bare "HFDTE" leaves an empty line and returns false.
  if (line.size() < 5 || line[0] != 'H' || line.substr(2, 3) != "DTE")
    return false;
  line.remove_prefix(5);
  // "HFDTEDATE:311223,01" loses "DATE" and ':' here, leaving "311223,01", whose first six bytes
  // are the date.
  if (line.substr(0, 4) == "DATE") line.remove_prefix(4);
  if (!line.empty() && line[0] == ':') line.remove_prefix(1);
  while (!line.empty() && line[0] == ' ') line.remove_prefix(1);
  return line.size() >= 6 && ddmmyy_days(line.data(), days);
}

// Bytes 1 to 3 of the A record, the maker, must be upper-case letters or digits.
bool is_maker_byte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool looks_like_igc(const FileHead& head) {
  std::string_view rest(reinterpret_cast<const char*>(head.data), head.size);
  // A UTF-8 byte-order mark before the A record is skipped.
  if (rest.size() >= 3 && std::memcmp(rest.data(), kUtf8Mark, 3) == 0) {
    rest.remove_prefix(3);
  }
  std::size_t end = rest.find_first_of("\r\n");
  // The first line must end within the head, hold at least 4 bytes and begin with 'A'; a head
  // without any line end is refused.
  if (end == std::string_view::npos || end < 4 || rest[0] != 'A') return false;
  for (std::size_t i = 0; i < end; ++i) {
    if (rest[i] < ' ' || rest[i] > '~') return false;
    if (i >= 1 && i <= 3 && !is_maker_byte(rest[i])) return false;
  }
  rest.remove_prefix(end);
  // Any run of CR and LF bytes is skipped, so blank lines may come before the H record; a head
  // that ends there is refused.
  std::size_t next = rest.find_first_not_of("\r\n");
  return next != std::string_view::npos && rest[next] == 'H';
}

void read_igc(InputStream& input, const ReadOptions& /*options*/,
              TrackFile& file) {
  LogLines lines(input, kLineKept);
  Track track;
  // last_tod starts at -1 and is set back to -1 by each new date, so the first B record after a
  // date never counts as a midnight crossing.
  bool dated = false;
  std::int64_t days = 0;
  std::int64_t last_tod = -1;
  LineTally malformed, undated;
  long long cut_line = 0;
  std::string line;
  while (lines.next(line)) {
    if (line[0] == 'H') {
      std::int64_t date;
      if (read_date(line, date)) {
        dated = true;
        days = date;
        last_tod = -1;
      }
      continue;
    }
    if (line[0] != 'B') continue;
    GeoPoint point{};
    std::int64_t tod;
    if (!read_fix(line, point, tod)) {
      // A line that failed because the file ended inside it is reported apart from the malformed
      // ones; only the last such line number is kept.
      if (lines.cut()) {
        cut_line = lines.number();
      } else {
        malformed.add(lines.number());
      }
      continue;
    }
    // Example: 23:59:59 then 00:00:00 adds a day, and 12:00:00 then 00:00:01 adds another.
    // Malformed records never reach here, so they do not move last_tod.
    if (tod < last_tod) ++days;  // past midnight
    last_tod = tod;
    // Undated points keep the time of the zero-initialised GeoPoint; days still counts crossings,
    // but a later date replaces it.
    if (dated) {
      point.time = days * kMillisecondsPerDay + tod;
    } else {
      undated.add(lines.number());
    }
    track.points.push_back(point);
  }

  if (track.points.empty())
    throw TrackFileError("IGC file holds no readable B record");
  if (malformed.count > 0) {
    file.warnings.push_back(
        tally_warning(malformed, "B record", "B records",
                      "with a malformed field passed over"));
  }
  if (cut_line > 0) {
    file.warnings.push_back("file ends inside the B record at line " +
                            std::to_string(cut_line) +
                            ", which is passed over");
  }
  if (undated.count > 0) {
    file.warnings.push_back(
        tally_warning(undated, "B record", "B records",
                      "before any date kept without a time"));
  }
  file.tracks.push_back(std::move(track));
}

}  // namespace tracks
