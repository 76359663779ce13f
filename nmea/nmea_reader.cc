#include "nmea/nmea_reader.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/decimal.h"
#include "logtext/log_lines.h"

namespace tracks {
namespace {

// Sentences are at most 82 bytes; a line keeps room for bytes before its $.
constexpr std::size_t kLineKept = 512;
constexpr std::int64_t kHalfDay = kMillisecondsPerDay / 2;
constexpr unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool is_address_byte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

enum class Check { kRight, kWrong, kAbsent };

// Checks the sentence that starts after a $: `body` becomes the bytes
// between the $ and the * (or the line's end when there is no *).
Check check_sentence(std::string_view sentence, std::string_view& body) {
  std::size_t star = sentence.find('*');
  if (star == std::string_view::npos) {
    while (!sentence.empty() &&
           (sentence.back() == ' ' || sentence.back() == '\t')) {
      sentence.remove_suffix(1);
    }
    body = sentence;
    return Check::kAbsent;
  }
  body = sentence.substr(0, star);
  std::string_view tail = sentence.substr(star + 1);
  while (!tail.empty() && (tail.back() == ' ' || tail.back() == '\t')) {
    tail.remove_suffix(1);
  }
  if (tail.size() != 2) return Check::kWrong;
  int high = hex_value(tail[0]);
  int low = hex_value(tail[1]);
  if (high < 0 || low < 0) return Check::kWrong;
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  return sum == static_cast<unsigned>(high * 16 + low) ? Check::kRight
                                                       : Check::kWrong;
}

// The comma-separated fields of a sentence's body, the address first.
constexpr std::size_t kMostFields = 16;
struct Fields {
  std::string_view at[kMostFields];
  std::size_t count = 0;
};

void split_fields(std::string_view body, Fields& fields) {
  fields.count = 0;
  for (;;) {
    std::size_t comma = body.find(',');
    if (fields.count == kMostFields) return;
    fields.at[fields.count++] = body.substr(0, comma);
    if (comma == std::string_view::npos) return;
    body.remove_prefix(comma + 1);
  }
}

// Time hhmmss with an optional fraction of a second: milliseconds of the day.
bool read_time(std::string_view field, std::int64_t& ms) {
  if (field.size() < 6 || !hhmmss_ms(field.data(), ms)) return false;
  field.remove_prefix(6);
  if (field.empty()) return true;
  if (field[0] != '.') return false;
  int scale = 100;
  for (std::size_t i = 1; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
    ms += (field[i] - '0') * scale;
    scale /= 10;
  }
  return true;
}

// An angle written (d)ddmm.mmmm and its hemisphere letter: degrees, the
// positive hemisphere first in `letters` ("NS", "EW").
bool read_angle(std::string_view field, std::string_view hemisphere,
                const char* letters, int most_degrees, double& value) {
  std::size_t point = field.find('.');
  std::size_t whole = point == std::string_view::npos ? field.size() : point;
  // At least the two digits of minutes and one of degrees.
  if (whole < 3 || whole > 5) return false;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (i != point && (field[i] < '0' || field[i] > '9')) return false;
  }
  if (whole + 1 == field.size()) return false;  // a full stop with no digit
  int degrees;
  digits_value(field.data(), static_cast<int>(whole - 2), degrees);
  const char* minutes_begin = field.data() + whole - 2;
  double minutes =
      decimal_value(minutes_begin, field.data() + field.size(), nullptr);
  if (degrees > most_degrees || !(minutes < 60.0)) return false;
  value = degrees + minutes / 60.0;
  if (value > most_degrees) return false;
  if (hemisphere.size() != 1) return false;
  if (hemisphere[0] == letters[1]) {
    value = -value;
  } else if (hemisphere[0] != letters[0]) {
    return false;
  }
  return true;
}

bool read_position(const Fields& fields, std::size_t first, GeoPoint& point) {
  return read_angle(fields.at[first], fields.at[first + 1], "NS", 90,
                    point.latitude) &&
         read_angle(fields.at[first + 2], fields.at[first + 3], "EW", 180,
                    point.longitude);
}

// The track being built: each valid fix once, dated as the header says.
class FixTrack {
 public:
  // A fix at `tod` ms of the day; `days` is the date of an RMC, or null.
  void add(const GeoPoint& position, std::int64_t tod,
           const std::int64_t* days) {
    if (days != nullptr) {
      if (!dated_) date_waiting(*days, tod);
      dated_ = true;
      days_ = *days;
    } else if (dated_ && last_tod_ >= 0 && tod < last_tod_ - kHalfDay) {
      ++days_;
    }
    if (tod == last_tod_) return;  // the RMC and GGA of one fix
    last_tod_ = tod;
    GeoPoint point = position;
    // A point waiting for a date holds its time of day meanwhile.
    point.time = dated_ ? days_ * kMillisecondsPerDay + tod : tod;
    points_.push_back(point);
  }

  // The points; without a date, those waiting keep no time.
  std::vector<GeoPoint> finish() {
    if (!dated_) {
      for (GeoPoint& point : points_) point.time = kNoTime;
    }
    return std::move(points_);
  }

  bool dated() const { return dated_; }

 private:
  // Dates the points that wait, from the last back: a day earlier wherever
  // the time of day rises by more than 12 hours going back.
  void date_waiting(std::int64_t days, std::int64_t tod) {
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
      if (it->time > tod + kHalfDay) --days;
      tod = it->time;
      it->time = days * kMillisecondsPerDay + tod;
    }
  }

  std::vector<GeoPoint> points_;
  bool dated_ = false;
  std::int64_t days_ = 0;
  std::int64_t last_tod_ = -1;
};

enum class Outcome { kTaken, kPassed, kMalformed };

Outcome read_rmc(const Fields& fields, FixTrack& track) {
  if (fields.count >= 3 && fields.at[2] == "V") return Outcome::kPassed;
  if (fields.count < 10 || fields.at[2] != "A") return Outcome::kMalformed;
  // Newer receivers add a mode; N marks the data not valid.
  if (fields.count > 12 && fields.at[12] == "N") return Outcome::kPassed;
  GeoPoint point{};
  std::int64_t tod, days;
  if (!read_time(fields.at[1], tod) || !read_position(fields, 3, point) ||
      fields.at[9].size() != 6 || !ddmmyy_days(fields.at[9].data(), days)) {
    return Outcome::kMalformed;
  }
  track.add(point, tod, &days);
  return Outcome::kTaken;
}

Outcome read_gga(const Fields& fields, FixTrack& track) {
  if (fields.count < 7) return Outcome::kMalformed;
  std::string_view quality = fields.at[6];
  if (quality.empty() || quality.size() > 2) return Outcome::kMalformed;
  int value;
  if (!digits_value(quality.data(), static_cast<int>(quality.size()), value)) {
    return Outcome::kMalformed;
  }
  if (value == 0) return Outcome::kPassed;
  GeoPoint point{};
  std::int64_t tod;
  if (!read_time(fields.at[1], tod) || !read_position(fields, 2, point)) {
    return Outcome::kMalformed;
  }
  track.add(point, tod, nullptr);
  return Outcome::kTaken;
}

// The address of a sentence: a talker and a type, or "P" and a maker's
// sentence.
bool is_address(std::string_view address) {
  if (address.size() < 4 || address.size() > 10) return false;
  for (char c : address) {
    if (!is_address_byte(c)) return false;
  }
  return address.size() == 5 || address[0] == 'P';
}

}  // namespace

bool looks_like_nmea(const FileHead& head) {
  std::string_view rest(reinterpret_cast<const char*>(head.data), head.size);
  if (rest.size() >= 3 && std::memcmp(rest.data(), kUtf8Mark, 3) == 0) {
    rest.remove_prefix(3);
  }
  for (int line = 0; line < 2; ++line) {
    std::size_t start = rest.find_first_not_of("\r\n");
    if (start == std::string_view::npos) return false;
    rest.remove_prefix(start);
    std::size_t end = rest.find_first_of("\r\n");
    std::string_view text = rest.substr(0, end);
    rest.remove_prefix(text.size());
    for (char c : text) {
      if (c < ' ' || c > '~') return false;
    }
    if (text[0] != '$') continue;
    std::string_view body;
    // A line cut by the end of the head may lack its last checksum digit.
    if (check_sentence(text.substr(1), body) == Check::kWrong &&
        end != std::string_view::npos) {
      return false;
    }
    return is_address(body.substr(0, body.find(',')));
  }
  return false;
}

void read_nmea(InputStream& input, const ReadOptions& /*options*/,
               TrackFile& file) {
  LogLines lines(input, kLineKept);
  FixTrack track;
  LineTally wrong_checksums, malformed;
  long long cut_line = 0;
  std::string line;
  Fields fields;
  while (lines.next(line)) {
    std::size_t dollar = line.rfind('$');
    if (dollar == std::string::npos) continue;
    std::string_view body;
    Check check =
        check_sentence(std::string_view(line).substr(dollar + 1), body);
    split_fields(body, fields);
    std::string_view address = fields.at[0];
    bool standard = address.size() == 5 && is_address(address);
    bool rmc = standard && address.substr(2) == "RMC";
    bool gga = standard && address.substr(2) == "GGA";
    Outcome outcome = Outcome::kPassed;
    if (check == Check::kWrong || (lines.overlong() && (rmc || gga))) {
      outcome = Outcome::kMalformed;
    } else if (rmc) {
      outcome = read_rmc(fields, track);
    } else if (gga) {
      outcome = read_gga(fields, track);
    }
    if (outcome != Outcome::kMalformed) continue;
    if (lines.cut()) {
      cut_line = lines.number();
    } else if (check == Check::kWrong) {
      wrong_checksums.add(lines.number());
    } else {
      malformed.add(lines.number());
    }
  }

  bool dated = track.dated();
  Track result;
  result.points = track.finish();
  if (result.points.empty())
    throw TrackFileError("NMEA log holds no valid fix");
  if (wrong_checksums.count > 0) {
    file.warnings.push_back(tally_warning(wrong_checksums, "sentence",
                                          "sentences",
                                          "with a wrong checksum passed over"));
  }
  if (malformed.count > 0) {
    file.warnings.push_back(
        tally_warning(malformed, "RMC or GGA sentence", "RMC or GGA sentences",
                      "with a malformed field passed over"));
  }
  if (cut_line > 0) {
    file.warnings.push_back("file ends inside the sentence at line " +
                            std::to_string(cut_line) +
                            ", which is passed over");
  }
  if (!dated) {
    file.warnings.push_back(
        "no RMC sentence gives the date: the points keep no time");
  }
  file.tracks.push_back(std::move(result));
}

}  // namespace tracks
