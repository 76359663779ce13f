/*
 * Checks the calendar functions on known dates in both directions, on the fields within a day, and
 * at the two ends of int64 milliseconds.
 */
#include "core/calendar.h"

#include <gtest/gtest.h>

#include <limits>

namespace tracks {
namespace {

constexpr std::int64_t kHour = 3'600'000;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(CivilTime, DaysFromDatesAndBack) {
  struct Case {
    std::int64_t year;
    int month, day;
    std::int64_t days;
  };
  // Each row pairs a date with its day count. Dates before 1970 give negative counts, 2000-02-29
  // is a leap day, and 1900-03-01 follows the February of a century year that is not leap.
  const Case cases[] = {
      {1970, 1, 1, 0},         {1969, 12, 31, -1},   {2000, 2, 29, 11016},
      {2026, 7, 2, 20636},     {1900, 3, 1, -25508}, {1, 1, 1, -719162},
      {9999, 12, 31, 2932896},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(days_from_civil(c.year, c.month, c.day), c.days);
    CivilTime civil = civil_from_milliseconds(c.days * kMillisecondsPerDay);
    EXPECT_EQ(civil, (CivilTime{c.year, c.month, c.day, 0, 0, 0, 0}));
  }
}

TEST(CivilTime, FieldsOfTheDayAndTheInt64Ends) {
  // One millisecond before the epoch lands on the last millisecond of the previous day.
  EXPECT_EQ(civil_from_milliseconds(-1),
            (CivilTime{1969, 12, 31, 23, 59, 59, 999}));
  EXPECT_EQ(civil_from_milliseconds(20636 * kMillisecondsPerDay + 18 * kHour +
                                    30 * 60'000 + 5'007),
            (CivilTime{2026, 7, 2, 18, 30, 5, 7}));
  // About 292 million years either way: fields in range, no overflow.
  for (std::int64_t ms : {kMin, kMax}) {
    CivilTime civil = civil_from_milliseconds(ms);
    EXPECT_GE(civil.month, 1);
    EXPECT_LE(civil.month, 12);
    EXPECT_GE(civil.day, 1);
    // At the ends only the round trip is checked: the day count of the fields must equal the
    // floored day of the milliseconds.
    EXPECT_EQ(days_from_civil(civil.year, civil.month, civil.day),
              floor_div(ms, kMillisecondsPerDay));
  }
}

}  // namespace
}  // namespace tracks
