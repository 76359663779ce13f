/*
 * Tests LogLines against line-end mixes, truncation, cut last lines and lines spanning input
 * blocks. It also tests the wording of tally warnings and the acceptance and values of dates and
 * times. lines_text turns what the reader yields into one compact string per input.
 */
#include "logtext/log_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/memory_stream.h"

namespace tracks {
namespace {

// Each line as "number:text", with "+" when longer than kept and "!" when
// cut by the end of the input.
std::string lines_text(const std::string& bytes, std::size_t kept) {
  auto input = memory_stream(bytes);
  LogLines lines(*input, kept);
  std::string line, text;
  // The accessors describe the line just returned, so they are read before the next call.
  while (lines.next(line)) {
    text += std::to_string(lines.number()) + ":" + line;
    if (lines.overlong()) text += "+";
    if (lines.cut()) text += "!";
    text += " ";
  }
  return text;
}

TEST(LogLines, LineEndsNumbersAndCuts) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t kept;
    std::string lines;
  };
  const Case cases[] = {
      {"CR LF", "a\r\nb\r\n", 10, "1:a 2:b "},
      {"LF alone", "a\nb\n", 10, "1:a 2:b "},
      {"CR alone", "a\rb\r", 10, "1:a 2:b "},
      {"empty lines counted, not returned", "\r\n\na\r\n\r\r\nb", 10,
       "3:a 6:b! "},
      {"last line without a line end is cut", "a\nbc", 10, "1:a 2:bc! "},
      {"long line kept in part", "abcdef\nxy\n", 3, "1:abc+ 2:xy "},
      {"nothing", "", 10, ""},
      {"line ends only", "\r\n\n\r", 10, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lines_text(c.bytes, c.kept), c.lines) << c.what;
  }
}

TEST(LogLines, LinesAcrossBufferBlocks) {
  // A CR at the end of the first 64 KiB block and its LF in the next.
  std::string bytes(65535, 'x');
  bytes += "\r\ny\n";
  bytes += std::string(200000, 'z');
  bytes += "\nw";
  // With kept 4, each long line is truncated and marked "+". The 200000 z's need several refills
  // yet remain one line, number 3. "w" has no line end, so it is cut.
  EXPECT_EQ(lines_text(bytes, 4), "1:xxxx+ 2:y 3:zzzz+ 4:w! ");
}

TEST(LogLines, TallyWarning) {
  LineTally tally;
  tally.add(12);
  EXPECT_EQ(tally_warning(tally, "record", "records", "passed over"),
            "1 record passed over, at line 12");
  tally.add(30);
  tally.add(31);
  EXPECT_EQ(tally_warning(tally, "record", "records", "passed over"),
            "3 records passed over, the first at line 12");
}

TEST(LogLines, DatesAndTimes) {
  struct Case {
    const char* text;
    std::int64_t days;  // -1: no date
  };
  // 3652 is ten years of 365 days plus the leap days of 1972 and 1976. The refused dates are 29
  // February 2099 and 2023, 31 April, day 0, month 13, and two texts with a non-digit byte.
  const Case dates[] = {
      {"010180", 3652},   // 1980-01-01
      {"311279", 40176},  // 2079-12-31
      {"290200", 11016},  // 2000-02-29
      {"010324", 19783},  // 2024-03-01
      {"290299", -1},    {"290223", -1}, {"310424", -1}, {"000124", -1},
      {"011324", -1},    {"32012a", -1}, {"01 124", -1},
  };
  for (const Case& c : dates) {
    // days starts at -1 so a wrongly accepted date is visible against the expected value.
    std::int64_t days = -1;
    EXPECT_EQ(ddmmyy_days(c.text, days), c.days >= 0) << c.text;
    if (c.days >= 0) {
      EXPECT_EQ(days, c.days) << c.text;
    }
  }
  std::int64_t ms = -1;
  EXPECT_TRUE(hhmmss_ms("235959", ms));
  // One second before the day's end.
  EXPECT_EQ(ms, kMillisecondsPerDay - 1000);
  // These are hour 24, minute 60, second 60 and a non-digit byte.
  for (const char* wrong : {"240000", "236000", "235960", "12345x"}) {
    EXPECT_FALSE(hhmmss_ms(wrong, ms)) << wrong;
  }
}

}  // namespace
}  // namespace tracks
