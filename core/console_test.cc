#include "core/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tracks {
namespace {

// Every message the converters print, filled in as a run of a Russian user
// fills it.
template <typename Print>
void print_every_message(Print&& print) {
  print("%s", "Tarrow 1.20\n");
  print("Usage:\n");
  print("Input  file: %s \n", "Поход на Волгу.plt");
  print("Output file: %s \n", "D:\\Навигатор\\Tracks.bin");
  print("Track breaking distance: %d \n", -1000);
  print("Number of input points: %lld \n", 9997LL);
  print("Track %d start at %f , %f \n", 2, 55.75, -37.0000004);
  print("%s", "Input file read error (-1)!\nnum=3\n");
  print("Track read error!\n");
}

std::string format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  return text;
}

std::string read_all(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string bytes;
  int c;
  while ((c = std::fgetc(file)) != EOF) bytes += static_cast<char>(c);
  return bytes;
}

// What a console shows: the messages as UTF-16, every letter intact.
TEST(ConsoleTest, EveryMessageConvertsForTheConsole) {
  std::string text;
  print_every_message(
      [&text](const char* f, auto... args) { text += format(f, args...); });
  EXPECT_EQ(
      u"Tarrow 1.20\n"
      u"Usage:\n"
      u"Input  file: Поход на Волгу.plt \n"
      u"Output file: D:\\Навигатор\\Tracks.bin \n"
      u"Track breaking distance: -1000 \n"
      u"Number of input points: 9997 \n"
      u"Track 2 start at 55.750000 , -37.000000 \n"
      u"Input file read error (-1)!\nnum=3\n"
      u"Track read error!\n",
      utf8_to_utf16(text));
}

// A stream that is no console (always so on Linux) gets exactly the bytes
// that printf writes, and the messages stay in line with other writes.
TEST(ConsoleTest, FileGetsThePrintfBytes) {
  std::FILE* expected = std::tmpfile();
  std::FILE* actual = std::tmpfile();
  ASSERT_NE(nullptr, expected);
  ASSERT_NE(nullptr, actual);
  print_every_message([expected](const char* f, auto... args) {
    std::fprintf(expected, f, args...);
  });
  std::fputs("between\n", expected);
  std::fwrite("\xD0\x00\xFF\n", 1, 4, expected);

  Console console(actual);
  print_every_message(
      [&console](const char* f, auto... args) { console.print(f, args...); });
  std::fputs("between\n", actual);
  console.write(std::string_view("\xD0\x00\xFF\n", 4));

  EXPECT_EQ(read_all(expected), read_all(actual));
  std::fclose(expected);
  std::fclose(actual);
}

TEST(ConsoleTest, FormatsTextOfAnyLength) {
  std::string name(5000, 'x');
  name += "ф";
  EXPECT_EQ("Input  file: " + name + " \n",
            format("Input  file: %s \n", name.c_str()));
  EXPECT_EQ("", format("%s", ""));
}

struct Utf16Case {
  const char* label;
  std::string utf8;
  std::u16string utf16;
};

void PrintTo(const Utf16Case& c, std::ostream* os) { *os << c.label; }

class Utf8ToUtf16Test : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf8ToUtf16Test, Converts) {
  EXPECT_EQ(GetParam().utf16, utf8_to_utf16(GetParam().utf8));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8ToUtf16Test,
    testing::Values(
        Utf16Case{"empty", "", u""},
        Utf16Case{"ascii_and_nul", std::string("a\0b\r\n", 5),
                  std::u16string(u"a\0b\r\n", 5)},
        Utf16Case{"cyrillic", "Ёжик в тумане.gpx", u"Ёжик в тумане.gpx"},
        // Every length of sequence, at the edges of its range.
        Utf16Case{"edges", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF",
                  u"\u007F\u0080\u07FF\u0800\uFFFF"},
        Utf16Case{"last_before_surrogates", "\xED\x9F\xBF", u"\uD7FF"},
        // Outside the BMP: a surrogate pair.
        Utf16Case{"clef", "\xF0\x9D\x84\x9E.plt", u"\U0001D11E.plt"},
        Utf16Case{"smallest_and_largest_pair",
                  "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0010FFFF"},
        // Ill-formed input: one U+FFFD for each maximal ill-formed part,
        // and the text around it survives.
        Utf16Case{"stray_continuation",
                  "a\x80"
                  "b",
                  u"a\uFFFDb"},
        Utf16Case{"cp1251_name", "\xF2\xF0\xE5\xEA.gpx",
                  u"\uFFFD\uFFFD\uFFFD\uFFFD.gpx"},
        Utf16Case{"invalid_leads", "\xC0\xC1\xF5\xFF",
                  u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf16Case{"overlong_slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        Utf16Case{"overlong_three", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        Utf16Case{"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        Utf16Case{"past_10FFFF", "\xF4\x90\x80\x80",
                  u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf16Case{"cut_short_before_ascii",
                  "\xE2\x82"
                  "A\xF0\x9F\x98",
                  u"\uFFFDA\uFFFD"},
        Utf16Case{"cut_short_before_lead", "\xD0\xD0\x9F", u"\uFFFDП"}));

}  // namespace
}  // namespace tracks
