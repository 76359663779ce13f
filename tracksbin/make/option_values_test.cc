/*
 * Checks the four option parsers against tables of texts. Each accepted text must give its exact
 * value, and each refused one must give a message that quotes the text. The cases sit at the edges
 * of each form's ranges, and SCOPED_TRACE names the text of any case that fails.
 */
#include "tracksbin/make/option_values.h"

#include <string>

#include <gtest/gtest.h>

#include "tracksbin/make/local_time.h"

namespace tracks {
namespace {

TEST(ParseUtcOffset, AcceptsTheWrittenForms) {
  struct Case {
    const char* text;
    std::int32_t minutes;
  };
  // The sign applies to the minutes as well as the hours: "+0330" is 3·60 + 30 = 210 and "-05:30"
  // is -330. "-0", "Z" and "0" all give 0.
  const Case cases[] = {
      {"+3", 180},      {"+03", 180},     {"+03:00", 180}, {"+0330", 210},
      {"-05:30", -330}, {"-12:00", -720}, {"+14:00", 840}, {"+00:00", 0},
      {"-0", 0},        {"Z", 0},         {"0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    OptionValue<std::int32_t> offset = parse_utc_offset(c.text);
    ASSERT_TRUE(offset.ok()) << offset.message();
    EXPECT_EQ(offset.value(), c.minutes);
  }
}

TEST(ParseUtcOffset, RejectsOthersNamingThem) {
  // The forms are exact. "3" lacks a sign, and "+3:00" and "+5:45" put one hour digit before a
  // colon. "+030" has three digits, "+15", "-12:01" and "+14:01" are outside the range, and a
  // trailing blank is refused.
  for (const char* text :
       {"", "3", "+", "+15", "-12:01", "+14:01", "+03:60", "+3:00", "+5:45",
        "+030", "+03:0", "+03-00", "UTC+3", "+03:00 ", "++3", "+a"}) {
    SCOPED_TRACE(text);
    OptionValue<std::int32_t> offset = parse_utc_offset(text);
    ASSERT_FALSE(offset.ok());
    // Every refusal gets the same whole message, with the text in single quotes, whatever the
    // reason.
    EXPECT_EQ(offset.message(), "'" + std::string(text) +
                                    "' is no UTC offset from -12:00 to +14:00 "
                                    "(+H, +HH, +HHMM or +HH:MM)");
  }
}

TEST(ParseWhen, GivesTheSpanOfTheLastUnit) {
  // The local midnight starting 2026-07-02 in local milliseconds; 18:30 lies (18·3600 +
  // 30·60)·1000 = 66,600,000 ms after it.
  const std::int64_t day = days_from_civil(2026, 7, 2) * kMillisecondsPerDay;
  const std::int64_t evening = day + (18 * 3600 + 30 * 60) * 1000;
  struct Case {
    const char* text;
    std::int64_t begin, end;
  };
  // Each end is one unit of the last field given after the begin: a day, 60,000 ms for HH:MM,
  // 1,000 ms for HH:MM:SS. The leap-day second ends exactly at midnight of 2024-03-01.
  const Case cases[] = {
      {"2026-07-02", day, day + kMillisecondsPerDay},
      {"2026-07-02T18:30", evening, evening + 60'000},
      {"2026-07-02 18:30", evening, evening + 60'000},
      {"2026-07-02T18:30:15", evening + 15'000, evening + 16'000},
      {"2024-02-29T23:59:59",
       days_from_civil(2024, 3, 1) * kMillisecondsPerDay - 1000,
       days_from_civil(2024, 3, 1) * kMillisecondsPerDay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    OptionValue<LocalSpan> span = parse_when(c.text);
    ASSERT_TRUE(span.ok()) << span.message();
    EXPECT_EQ(span.value().begin, c.begin);
    EXPECT_EQ(span.value().end, c.end);
  }
}

TEST(ParseWhen, SaysWhatIsWrong) {
  struct Case {
    const char* text;
    const char* why;
  };
  // Starts with a blank because the message is the quoted text followed directly by this reason.
  const char* form =
      " is no date YYYY-MM-DD or date and time YYYY-MM-DDTHH:MM[:SS]";
  // Texts that break the form get the form message. Well-formed texts naming a day or time that
  // does not exist, year 0000 among them, get ": no such date" or ": no such time" instead.
  const Case cases[] = {
      {"", form},
      {"2026-7-2", form},
      {"02.07.2026", form},
      {"2026-07-02T", form},
      {"2026-07-02T18", form},
      {"2026-07-02T18:3", form},
      {"2026-07-02T18:30:1", form},
      {"2026-07-02T18:30:15Z", form},
      {"2026-07-02X18:30", form},
      {"2026-07-02T18-30", form},
      {"+2026-07-02", form},
      {"2026-02-29", ": no such date"},
      {"2026-13-01", ": no such date"},
      {"2026-04-31", ": no such date"},
      {"0000-01-01", ": no such date"},
      {"2026-07-02T24:00", ": no such time"},
      {"2026-07-02T18:60", ": no such time"},
      {"2026-07-02T18:30:60", ": no such time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    OptionValue<LocalSpan> span = parse_when(c.text);
    ASSERT_FALSE(span.ok());
    EXPECT_EQ(span.message(), "'" + std::string(c.text) + "'" + c.why);
  }
}

TEST(ParseMinutes, TakesPositiveDecimalsToTheMillisecond) {
  struct Case {
    const char* text;
    // No accepted case yields 0 ms, so 0 can mark a refused text.
    std::int64_t milliseconds;  // 0: refused
  };
  // "0.00001" minutes is 0.6 ms and comes out as 1, while "0.000001" is 0.06 ms and is refused.
  // 10^7 minutes is 600,000,000,000 ms, and anything past it, such as "10000000.1", is refused.
  const Case cases[] = {
      {"30", 1'800'000}, {"0.5", 30'000}, {".5", 30'000},
      {"5.", 300'000},   {"0.00001", 1},  {"10000000", 600'000'000'000},
      {"0", 0},          {"0.000001", 0}, {"-5", 0},
      {"+5", 0},         {"1e3", 0},      {"5,5", 0},
      {"", 0},           {".", 0},        {"1.2.3", 0},
      {"10000000.1", 0}, {" 5", 0},       {"inf", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    OptionValue<std::int64_t> minutes = parse_minutes(c.text);
    if (c.milliseconds == 0) {
      ASSERT_FALSE(minutes.ok());
      // Only checks that the quoted text appears, not the whole wording.
      EXPECT_NE(minutes.message().find(std::string("'") + c.text + "'"),
                std::string::npos);
    } else {
      ASSERT_TRUE(minutes.ok()) << minutes.message();
      EXPECT_EQ(minutes.value(), c.milliseconds);
    }
  }
}

TEST(ParseSpeed, TakesPositiveKilometresAnHour) {
  ASSERT_TRUE(parse_speed("300").ok());
  EXPECT_EQ(parse_speed("300").value(), 300.0);
  EXPECT_EQ(parse_speed("12.5").value(), 12.5);
  EXPECT_EQ(parse_speed("1000000").value(), 1e6);
  // "1000001" is just over the limit, and "1e2" is refused because exponents are not accepted.
  for (const char* text : {"0", "-1", "1000001", "fast", "", "1e2"}) {
    SCOPED_TRACE(text);
    OptionValue<double> speed = parse_speed(text);
    ASSERT_FALSE(speed.ok());
    EXPECT_EQ(speed.message(),
              "'" + std::string(text) +
                  "' is no positive speed in km/h up to 1000000");
  }
}

}  // namespace
}  // namespace tracks
