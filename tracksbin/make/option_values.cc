/*
 * Turns option text into typed values: a UTC offset in minutes, a local date or date-time as a
 * millisecond span, a duration in milliseconds and a speed in km/h. Each parser returns either the
 * value or an error message built through OptionValue's error, with the given text quoted. The
 * helpers above the parsers check digits, read fixed-width numbers and validate calendar days. No
 * state is shared, so the parsers can be called in any order.
 */
#include "tracksbin/make/option_values.h"

#include <cmath>

#include "core/decimal.h"
#include "tracksbin/make/local_time.h"

namespace tracks {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view text) {
  for (char c : text) {
    if (!is_digit(c)) return false;
  }
  return true;
}

// The value of `count` digits at `at`, or -1 when they are no digits.
int digits_at(std::string_view text, std::size_t at, std::size_t count) {
  // Reading past the end gives -1 rather than failing, so callers may read fields before they
  // check the text's length.
  if (at + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!is_digit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::string quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// A positive decimal number: digits with at most one full stop, at least
// one digit, within (0, limit].
bool positive_decimal(std::string_view text, double limit, double& value) {
  std::size_t stop = text.find('.');
  std::string_view whole = text.substr(0, stop);
  std::string_view fraction = stop == std::string_view::npos
                                  ? std::string_view()
                                  : text.substr(stop + 1);
  // An empty whole or fraction passes all_digits, so "5." and ".5" are accepted, but "." alone
  // fails the size check.
  if (whole.size() + fraction.size() == 0 || !all_digits(whole) ||
      !all_digits(fraction)) {
    return false;
  }
  // The digits were checked above, so the whole text is the number; the
  // project's own conversion, since the page's C++ library has no
  // from_chars for doubles.
  const char* end = nullptr;
  value = decimal_value(text.data(), text.data() + text.size(), &end);
  // Requiring value > 0 rejects zero written in any form, such as "0" or "0.00".
  return end == text.data() + text.size() && value > 0.0 && value <= limit;
}

bool is_leap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Month must already be in 1..12, because kDays is indexed by month - 1; parse_when checks this
  // first.
  return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

}  // namespace

OptionValue<std::int32_t> parse_utc_offset(std::string_view text) {
  auto bad = [&] {
    return OptionValue<std::int32_t>::error(
        quoted(text) +
        " is no UTC offset from -12:00 to +14:00 (+H, +HH, +HHMM or +HH:MM)");
  };
  // "+0" and "-0" are not special-cased here; they go through the one-digit form below.
  if (text == "Z" || text == "0") return std::int32_t{0};
  if (text.size() < 2 || (text[0] != '+' && text[0] != '-')) return bad();
  std::string_view rest = text.substr(1);
  int hours = -1;
  int minutes = 0;
  if (rest.size() == 1 || rest.size() == 2) {
    hours = digits_at(rest, 0, rest.size());
  } else if (rest.size() == 4) {
    hours = digits_at(rest, 0, 2);
    minutes = digits_at(rest, 2, 2);
  } else if (rest.size() == 5 && rest[2] == ':') {
    hours = digits_at(rest, 0, 2);
    minutes = digits_at(rest, 3, 2);
  }
  // Hours have no upper bound here, so "+15" (900 minutes) is rejected only by the range check.
  // For "-05:30", hours is 5, minutes is 30, total is 330, then -330.
  if (hours < 0 || minutes < 0 || minutes > 59) return bad();
  int total = hours * 60 + minutes;
  if (text[0] == '-') total = -total;
  if (total < -12 * 60 || total > 14 * 60) return bad();
  return std::int32_t{total};
}

OptionValue<LocalSpan> parse_when(std::string_view text) {
  auto bad = [&](const char* why) {
    return OptionValue<LocalSpan>::error(quoted(text) + why);
  };
  constexpr const char* kForm =
      " is no date YYYY-MM-DD or date and time YYYY-MM-DDTHH:MM[:SS]";
  int year = digits_at(text, 0, 4);
  int month = digits_at(text, 5, 2);
  int day = digits_at(text, 8, 2);
  // The size test comes first, so text[4] and text[7] are read only when they exist.
  if (text.size() < 10 || year < 0 || text[4] != '-' || month < 0 ||
      text[7] != '-' || day < 0) {
    return bad(kForm);
  }
  if (year < 1 || month < 1 || month > 12 || day < 1 ||
      day > days_in_month(year, month)) {
    return bad(": no such date");
  }
  std::int64_t begin = days_from_civil(year, month, day) * kMillisecondsPerDay;
  // unit is the span's length: a whole day for a date, one minute for HH:MM and one second for
  // HH:MM:SS.
  std::int64_t unit = kMillisecondsPerDay;
  if (text.size() > 10) {
    int hour = digits_at(text, 11, 2);
    int minute = digits_at(text, 14, 2);
    int second = 0;
    unit = 60'000;
    // Length 19 is the form with seconds and 16 the form without; any other length beyond 10 is
    // malformed.
    if (text.size() == 19) {
      second = text[16] == ':' ? digits_at(text, 17, 2) : -1;
      unit = 1000;
    } else if (text.size() != 16) {
      return bad(kForm);
    }
    // Either 'T' or a space may separate the date from the time.
    if ((text[10] != 'T' && text[10] != ' ') || hour < 0 || text[13] != ':' ||
        minute < 0 || second < 0) {
      return bad(kForm);
    }
    if (hour > 23 || minute > 59 || second > 59) return bad(": no such time");
    begin += (hour * 3600 + minute * 60 + second) * std::int64_t{1000};
  }
  return LocalSpan{begin, begin + unit};
}

OptionValue<std::int64_t> parse_minutes(std::string_view text) {
  double minutes = 0.0;
  if (!positive_decimal(text, 1e7, minutes)) {
    return OptionValue<std::int64_t>::error(
        quoted(text) + " is no positive number of minutes up to 10000000");
  }
  // "0.5" gives 30000 ms, and "0.00001" gives 0.6 ms, which rounds to 1. "0.000001" rounds to 0
  // and is rejected below.
  std::int64_t milliseconds = std::llround(minutes * 60'000.0);
  if (milliseconds < 1) {
    return OptionValue<std::int64_t>::error(quoted(text) +
                                            " minutes is less than 1 ms");
  }
  return milliseconds;
}

OptionValue<double> parse_speed(std::string_view text) {
  double speed = 0.0;
  if (!positive_decimal(text, 1e6, speed)) {
    return OptionValue<double>::error(
        quoted(text) + " is no positive speed in km/h up to 1000000");
  }
  return speed;
}

}  // namespace tracks
