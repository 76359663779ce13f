#include "tracksbin/make/local_time.h"

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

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
    EXPECT_EQ(days_from_civil(civil.year, civil.month, civil.day),
              floor_div(ms, kMillisecondsPerDay));
  }
}

TEST(LocalTime, FixedOffsetShiftsTheClockAndTheDay) {
  const std::int64_t evening = 20635 * kMillisecondsPerDay + 21 * kHour +
                               30 * 60'000;  // 2026-07-01 21:30 UTC
  LocalTime moscow = LocalTime::fixed(180);
  EXPECT_EQ(moscow.civil(evening), (CivilTime{2026, 7, 2, 0, 30, 0, 0}));
  EXPECT_EQ(moscow.day(evening), 20636);
  LocalTime new_york = LocalTime::fixed(-240);
  EXPECT_EQ(new_york.civil(evening), (CivilTime{2026, 7, 1, 17, 30, 0, 0}));
  EXPECT_FALSE(moscow.is_machine_zone());
}

TEST(LocalTime, StopsAtTheInt64Ends) {
  EXPECT_EQ(LocalTime::fixed(14 * 60).local_milliseconds(kMax - 1), kMax);
  EXPECT_EQ(LocalTime::fixed(-12 * 60).local_milliseconds(kMin + 1), kMin);
  EXPECT_EQ(LocalTime::fixed(-12 * 60).local_milliseconds(kMax),
            kMax - 12 * kHour);
  LocalTime utc = LocalTime::fixed(0);
  for (std::int64_t ms :
       {kMax, kMin, kMax, std::int64_t{-1}, std::int64_t{0}}) {
    EXPECT_EQ(utc.day(ms), floor_div(ms, kMillisecondsPerDay));
  }
}

#ifndef _WIN32
// Sets TZ for one test and puts the old value back.
class MachineZone : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  }
  void TearDown() override {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  std::optional<std::string> old_;
};

TEST_F(MachineZone, FollowsDaylightSavingBothWays) {
  LocalTime local = LocalTime::machine_zone();
  EXPECT_TRUE(local.is_machine_zone());
  // Summer time starts at 2026-03-29 01:00 UTC and ends 2026-10-25 01:00.
  const std::int64_t spring = 1'774'746'000'000;
  const std::int64_t autumn =
      days_from_civil(2026, 10, 25) * kMillisecondsPerDay + kHour;
  struct Case {
    std::int64_t utc;
    std::int64_t offset;
  };
  // Out of order on purpose: the cache must follow any step.
  const Case cases[] = {
      {spring - 1, kHour}, {spring, 2 * kHour},     {autumn - 1, 2 * kHour},
      {autumn, kHour},     {spring + 1, 2 * kHour}, {spring - 900'001, kHour},
      {0, kHour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utc);
    EXPECT_EQ(local.offset_at(c.utc), c.offset);
    EXPECT_EQ(local.local_milliseconds(c.utc), c.utc + c.offset);
  }
  // The hour after the change repeats on the clock.
  EXPECT_EQ(local.civil(autumn - 1).hour, 2);
  EXPECT_EQ(local.civil(autumn).hour, 2);
  // Far from any date the C library knows: no failure, some offset.
  local.local_milliseconds(kMax);
  local.local_milliseconds(kMin);
}
#endif

}  // namespace
}  // namespace tracks
