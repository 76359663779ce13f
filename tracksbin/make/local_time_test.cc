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
