/*
 * Converts proleptic Gregorian dates to day counts from 1970-01-01 and back, and splits
 * milliseconds into calendar fields. Both directions count years from March and group them into
 * 400-year eras of 146097 days.
 */
#include "core/calendar.h"

namespace tracks {

std::int64_t days_from_civil(std::int64_t year, int month, int day) {
  // Starting the year in March puts February 29 last, so leap days need no month test.
  year -= month <= 2;
  std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  std::int64_t year_of_era = year - era * 400;
  std::int64_t day_of_year =
      (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // 719468 is what the steps above give for 1970-01-01 (era 4, year_of_era 369, day_of_year 306,
  // day_of_era 135080), so that date maps to 0.
  return era * 146097 + day_of_era - 719468;
}

CivilTime civil_from_milliseconds(std::int64_t milliseconds) {
  std::int64_t days = floor_div(milliseconds, kMillisecondsPerDay);
  std::int64_t in_day = milliseconds % kMillisecondsPerDay;
  // This keeps the remainder in line with floor_div: -1 ms is day -1 at 86399999 ms, which is
  // 23:59:59.999.
  if (in_day < 0) in_day += kMillisecondsPerDay;
  std::int64_t z = days + 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t day_of_era = z - era * 146097;
  std::int64_t year_of_era = (day_of_era - day_of_era / 1460 +
                              day_of_era / 36524 - day_of_era / 146096) /
                             365;
  std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  CivilTime civil;
  civil.day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  civil.month = static_cast<int>(shifted_month < 10 ? shifted_month + 3
                                                    : shifted_month - 9);
  civil.year = year_of_era + era * 400 + (civil.month <= 2);
  civil.hour = static_cast<int>(in_day / 3'600'000);
  civil.minute = static_cast<int>(in_day / 60'000 % 60);
  civil.second = static_cast<int>(in_day / 1000 % 60);
  civil.millisecond = static_cast<int>(in_day % 1000);
  return civil;
}

}  // namespace tracks
