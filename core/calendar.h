// Dates and times of the proleptic Gregorian calendar, counted in days and
// milliseconds from 1970-01-01 00:00, with no time zone: the arithmetic
// that every reader of times and the local clock of tracksbin make share.
#ifndef TRACKS_CORE_CALENDAR_H_
#define TRACKS_CORE_CALENDAR_H_

#include <cstdint>

namespace tracks {

inline constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

// A date and time on a clock, proleptic Gregorian calendar.
struct CivilTime {
  std::int64_t year;
  int month;   // 1..12
  int day;     // 1..31
  int hour;    // 0..23
  int minute;  // 0..59
  int second;  // 0..59
  int millisecond;

  bool operator==(const CivilTime&) const = default;
};

// Days from 1970-01-01 to the date; month 1..12, day 1..31.  Exact for
// years within +-10^12.
std::int64_t days_from_civil(std::int64_t year, int month, int day);

// The calendar fields of local (or UTC) milliseconds.
CivilTime civil_from_milliseconds(std::int64_t milliseconds);

// floor(a / b) for b > 0.
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a / b - (a % b < 0 ? 1 : 0);
}

}  // namespace tracks

#endif  // TRACKS_CORE_CALENDAR_H_
