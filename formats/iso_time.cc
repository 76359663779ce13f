/*
 * Parses one ISO 8601 date and time into milliseconds in a single left-to-right scan. Fixed-width
 * fields are read with digits and separators with expect, both advancing the shared pos, and any
 * mismatch returns nothing. The fields are range-checked before the optional fraction and zone are
 * read, and the zone offset is subtracted to give UTC.
 */
#include "formats/iso_time.h"

#include "core/calendar.h"

namespace tracks {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads exactly `count` digits at `pos`.
bool digits(std::string_view text, std::size_t& pos, int count, int& value) {
  // The size test comes before any indexing, so a field cut short by the end of the text fails
  // instead of reading past it.
  if (text.size() - pos < static_cast<std::size_t>(count)) return false;
  value = 0;
  for (int i = 0; i < count; ++i, ++pos) {
    if (!is_digit(text[pos])) return false;
    value = value * 10 + (text[pos] - '0');
  }
  return true;
}

bool is_leap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  // Needs month in 1..12; parse_iso_time tests that first, and the || stops before this call, so
  // kDays is never indexed out of range.
  return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<std::int64_t> parse_iso_time(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);

  std::size_t pos = 0;
  int year, month, day, hour, minute, second;
  auto expect = [&](char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
  };
  if (!digits(text, pos, 4, year) || !expect('-') ||
      !digits(text, pos, 2, month) || !expect('-') ||
      !digits(text, pos, 2, day)) {
    return std::nullopt;
  }
  if (pos >= text.size() ||
      (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ')) {
    return std::nullopt;
  }
  ++pos;
  if (!digits(text, pos, 2, hour) || !expect(':') ||
      !digits(text, pos, 2, minute) || !expect(':') ||
      !digits(text, pos, 2, second)) {
    return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) ||
      hour > 23 || minute > 59 || second > 60) {
    return std::nullopt;
  }

  int millisecond = 0;
  if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
    ++pos;
    int count = 0;
    for (; pos < text.size() && is_digit(text[pos]); ++pos, ++count) {
      if (count < 3) millisecond = millisecond * 10 + (text[pos] - '0');
    }
    if (count == 0) return std::nullopt;
    // Scales what was read up to three digits: .5 gives 5, then 50, then 500 milliseconds. Digits
    // past the third were counted but dropped.
    for (; count < 3; ++count) millisecond *= 10;
  }

  int offset_minutes = 0;
  if (pos < text.size()) {
    char sign = text[pos++];
    if (sign == 'Z' || sign == 'z') {
      if (pos != text.size()) return std::nullopt;
    } else if (sign == '+' || sign == '-') {
      int offset_hours, offset_rest = 0;
      if (!digits(text, pos, 2, offset_hours)) return std::nullopt;
      // The colon is optional, so +03:00 and +0300 both read. A bare +03 ends the text here and
      // keeps offset_rest at zero.
      if (pos < text.size()) {
        expect(':');
        if (!digits(text, pos, 2, offset_rest)) return std::nullopt;
      }
      if (pos != text.size() || offset_hours > 23 || offset_rest > 59) {
        return std::nullopt;
      }
      offset_minutes = offset_hours * 60 + offset_rest;
      if (sign == '-') offset_minutes = -offset_minutes;
    } else {
      return std::nullopt;
    }
  }

  // The offset is subtracted to reach UTC: 11:30:15+03:00 has offset_minutes 180, which takes
  // 10800 seconds off and gives 08:30:15.
  std::int64_t seconds = days_from_civil(year, month, day) * 86400 +
                         hour * 3600 + minute * 60 + second -
                         offset_minutes * 60;
  return seconds * 1000 + millisecond;
}

}  // namespace tracks
