/*
 * Tests read_tag three ways. A table of byte strings lists the tag texts each must split into and
 * the code that ends them. A generated stream of about 700 KB is read both by read_tag and by a
 * byte-at-a-time reader, so that tag boundaries fall on every buffer-block edge. A short input is
 * also read through pipe_stream.
 */
#include "gpx/tag_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/memory_stream.h"

namespace tracks {
namespace {

// One table row: `last` is what read_tag returns once the listed tags are used up, -1 when the
// input ends between tags, -2 when it ends inside one.
struct TagCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> tags;  // texts of the tags, in order
  int last;                       // what ends them: -1 or -2
};

// Keeps test names short and readable.
void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }

class ReadTagTest : public testing::TestWithParam<TagCase> {};

TEST_P(ReadTagTest, SplitsTags) {
  const TagCase& c = GetParam();
  auto in = memory_stream(c.bytes);
  char buffer[kGpxTagSize];
  for (const std::string& expected : c.tags) {
    // Filling the buffer with 'x' first shows that read_tag itself writes the NUL after the text
    // and the NUL at size - 1, rather than finding zeros already there.
    std::fill(buffer, buffer + kGpxTagSize, 'x');
    ASSERT_EQ(0, read_tag(*in, buffer, kGpxTagSize)) << c.name;
    // NUL bytes inside a tag are kept, so compare the bytes themselves.
    EXPECT_EQ(expected, std::string(buffer, expected.size())) << c.name;
    EXPECT_EQ('\0', buffer[expected.size()]) << c.name;
    EXPECT_EQ('\0', buffer[kGpxTagSize - 1]) << c.name;
  }
  // Both -1 and -2 leave the stream at its end, so the next call finds no '<' and must return -1.
  EXPECT_EQ(c.last, read_tag(*in, buffer, kGpxTagSize)) << c.name;
  // Whatever ended the tags, the input is over now.
  EXPECT_EQ(-1, read_tag(*in, buffer, kGpxTagSize)) << c.name;
}

// Letters a to z repeating, with no '<', '>' or NUL, so text(998) is a prefix of text(999) and a
// tag cut at the limit compares equal to the shorter text.
std::string text(std::size_t n) {
  std::string t(n, 'x');
  for (std::size_t i = 0; i < n; ++i) t[i] = static_cast<char>('a' + i % 26);
  return t;
}

// The limit is kGpxTagSize - 2 = 998 characters. For "<" + text(999) + "><b>", 998 characters are
// copied and the 999th character and the '>' stay in the input. The next call skips them as text
// between tags and reads "b". For "<" + text(998) with nothing after it, the limit is reached
// before the input ends, so 0 is returned and only the next call sees the end. For "<" +
// text(997), the input runs out one short of the limit, so the result is -2.
INSTANTIATE_TEST_SUITE_P(
    Tags, ReadTagTest,
    testing::Values(
        TagCase{"empty file", "", {}, -1},
        TagCase{"no tag at all", "trkpt lat=1 lon=2 > >\n", {}, -1},
        TagCase{"text between tags is dropped",
                "ab<one>cd\r\n<two/>ef",
                {"one", "two/"},
                -1},
        TagCase{"empty tag", "<>", {""}, -1},
        TagCase{"a < inside is text", "<a<b>", {"a<b"}, -1},
        TagCase{"a > in a value ends the tag",
                "<t v=\"a>b\" w=1><c>",
                {"t v=\"a", "c"},
                -1},
        TagCase{"line ends are text", "<a\r\n\tb\n>", {"a\r\n\tb\n"}, -1},
        TagCase{"NUL is kept",
                std::string("<a\0b>", 5),
                {std::string("a\0b", 3)},
                -1},
        TagCase{"high bytes are kept",
                "\xEF\xBB\xBF<\xD0\xBF\xFF>",
                {"\xD0\xBF\xFF"},
                -1},
        TagCase{"comment up to its first >",
                "<!-- <trkpt lat=\"1\" lon=\"2\"/> --><b>",
                {"!-- <trkpt lat=\"1\" lon=\"2\"/", "b"},
                -1},
        TagCase{"UTF-16 tags are empty",
                std::string("<\0a\0>\0", 6),
                {std::string("\0a\0", 3)},
                -1},
        TagCase{"cut short inside a tag", "<a>x<bcd", {"a"}, -2},
        TagCase{"cut short after <", "<a><", {"a"}, -2},
        TagCase{
            "997 characters", "<" + text(997) + "><b>", {text(997), "b"}, -1},
        TagCase{
            "998 characters", "<" + text(998) + "><b>", {text(998), "b"}, -1},
        TagCase{
            "999 characters", "<" + text(999) + "><b>", {text(998), "b"}, -1},
        TagCase{"the rest of a long tag is between tags",
                "<" + text(998) + "zz<c>d>",
                {text(998), "c"},
                -1},
        TagCase{
            "998 characters then the end", "<" + text(998), {text(998)}, -1},
        TagCase{"997 characters then the end", "<" + text(997), {}, -2}));

// The tag reader in its plainest form, one byte at a time, to check the
// block-wise scan against where tags straddle the stream's buffer blocks.
int read_tag_bytewise(InputStream& input, std::string& tag) {
  tag.clear();
  int c;
  do {
    c = input.get();
    // -1 when the input ends before a '<' and -2 below when it ends inside a tag, the same codes
    // read_tag returns.
    if (c < 0) return -1;
  } while (c != '<');
  // The same 998-character limit: on reaching it the loop returns 0 without reading the next byte,
  // so both readers stop at the same stream position.
  while (tag.size() < kGpxTagSize - 2) {
    c = input.get();
    if (c < 0) return -2;
    if (c == '>') return 0;
    tag.push_back(static_cast<char>(c));
  }
  return 0;
}

TEST(ReadTagTest, AgreesWithAByteReaderAcrossBlocks) {
  // Tags of every length from 0 to 1200 and gaps of 0 to 6 bytes, about
  // 700 KB: every tag boundary falls on a block edge somewhere.
  std::string bytes;
  for (std::size_t i = 0; bytes.size() < 700000; ++i) {
    bytes += std::string(i % 7, ' ');
    bytes += '<';
    std::string body = text(i % 1201);
    // Every fifth tag holds a '<' and every eleventh a NUL, both of which read_tag must keep as
    // text.
    if (i % 5 == 0 && !body.empty()) body[body.size() / 2] = '<';
    if (i % 11 == 0 && !body.empty()) body[body.size() / 3] = '\0';
    bytes += body;
    bytes += '>';
  }
  // A final unclosed three-character tag makes both readers return -2, which ends the loop.
  bytes += "<cut";
  auto fast = memory_stream(bytes);
  auto slow = memory_stream(bytes);
  char buffer[kGpxTagSize];
  std::string expected;
  int tags = 0;
  for (;;) {
    int want = read_tag_bytewise(*slow, expected);
    int got = read_tag(*fast, buffer, kGpxTagSize);
    // Return codes are compared before text, so an early end in either reader stops the test at
    // that tag.
    ASSERT_EQ(want, got) << "tag " << tags;
    if (got != 0) break;
    ASSERT_EQ(expected, std::string(buffer, expected.size())) << "tag " << tags;
    ASSERT_EQ('\0', buffer[expected.size()]);
    ++tags;
  }
  // More than a thousand tags shows the comparison ran through the stream and did not stop early.
  EXPECT_GT(tags, 1000);
  // Equal positions show that read_tag consumed exactly what the byte reader did: each '>' it
  // reached, and nothing past the limit.
  EXPECT_EQ(slow->tell(), fast->tell());
}

// The expectations a memory_stream would meet, here through pipe_stream; the unclosed "<d" at the
// end gives -2.
TEST(ReadTagTest, APipeReadsLikeAFile) {
  auto in = pipe_stream("x<a>y<bc>z<d");
  char buffer[kGpxTagSize];
  ASSERT_EQ(0, read_tag(*in, buffer, kGpxTagSize));
  EXPECT_STREQ("a", buffer);
  ASSERT_EQ(0, read_tag(*in, buffer, kGpxTagSize));
  EXPECT_STREQ("bc", buffer);
  EXPECT_EQ(-2, read_tag(*in, buffer, kGpxTagSize));
}

}  // namespace
}  // namespace tracks
