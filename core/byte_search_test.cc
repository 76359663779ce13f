#include "core/byte_search.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tracks {
namespace {

// Every version of the search, run directly whatever the build uses.  A new
// version is one more line in kVersions.
struct Version {
  const char* name;
  const unsigned char* (*find_first_of)(const unsigned char*,
                                        const unsigned char*);
  void (*byte_masks_64)(const unsigned char*, const unsigned char*,
                        std::uint64_t (&)[3]);
  const char* (*find_three)(const char*, const char*, const char[3]);
};

// The bytes sought, one with the high bit set; find_three looks for the
// three in this order.
template <typename Search>
constexpr Version version(const char* name) {
  return {name, &Search::template find_first_of<'\n', '<', 0xC3>,
          &Search::template byte_masks_64<'\n', '<', 0xC3>,
          &Search::find_three};
}
constexpr char kWord[3] = {'\n', '<', '\xC3'};

const Version kVersions[] = {
#if defined(__SSE2__)
    version<Sse2Search>("SSE2"),
#endif
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    version<WordSearch>("Word"),
#endif
    version<PlainSearch>("Plain"),
};

// `span` bytes of `filler` are searched, with `planted` written over them
// from `at` on; the buffer runs on for 80 more bytes of filler, which no
// version may report.  -1: nothing found.
struct Case {
  std::size_t span;
  std::size_t at;
  std::string planted;
  unsigned char filler;
  std::ptrdiff_t first_of;  // find_first_of; the lowest bit of byte_masks_64
  std::ptrdiff_t three;     // find_three
};

const Case kCases[] = {
    // Nothing there, at every length around the blocks.
    {0, 0, "", 'x', -1, -1},
    {1, 0, "", 'x', -1, -1},
    {15, 0, "", 'x', -1, -1},
    {16, 0, "", 'x', -1, -1},
    {17, 0, "", 'x', -1, -1},
    {64, 0, "", 'x', -1, -1},
    {100, 0, "", 'x', -1, -1},
    // One byte sought, at the edges of 8-, 16- and 64-byte blocks.
    {100, 0, "\n", 'x', 0, -1},
    {100, 7, "<", 'x', 7, -1},
    {100, 8, "\xC3", 'x', 8, -1},
    {100, 15, "<", 'x', 15, -1},
    {100, 16, "\n", 'x', 16, -1},
    {100, 17, "\xC3", 'x', 17, -1},
    {100, 31, "\n", 'x', 31, -1},
    {100, 32, "<", 'x', 32, -1},
    {100, 33, "\xC3", 'x', 33, -1},
    {100, 63, "<", 'x', 63, -1},
    {100, 64, "\n", 'x', 64, -1},
    {100, 65, "\xC3", 'x', 65, -1},
    // The last byte searched, and the first one past it.
    {1, 0, "<", 'x', 0, -1},
    {16, 15, "\xC3", 'x', 15, -1},
    {17, 16, "\n", 'x', 16, -1},
    {40, 39, "<", 'x', 39, -1},
    {64, 63, "\xC3", 'x', 63, -1},
    {16, 16, "<", 'x', -1, -1},
    {17, 17, "\n", 'x', -1, -1},
    {40, 40, "\xC3", 'x', -1, -1},
    {64, 64, "<", 'x', -1, -1},
    // The first of several, whichever byte it is.
    {100, 20, "\xC3x<x\n", 'x', 20, -1},
    {100, 62, "<\n", 'x', 62, -1},
    // The three in a row, across block edges; a repeated first byte.
    {100, 0, "\n<\xC3", 'x', 0, 0},
    {100, 14, "\n<\xC3", 'x', 14, 14},
    {100, 15, "\n<\xC3", 'x', 15, 15},
    {100, 16, "\n<\xC3", 'x', 16, 16},
    {100, 30, "\n\n\n<\xC3", 'x', 30, 32},
    {100, 62, "\n<\xC3", 'x', 62, 62},
    {100, 20, "\n<x\n<\xC3", 'x', 20, 23},
    // Three in a row ending on the last byte searched, or one past it.
    {40, 37, "\n<\xC3", 'x', 37, 37},
    {40, 38, "\n<\xC3", 'x', 38, -1},
    {18, 15, "\n<\xC3", 'x', 15, 15},
    {18, 16, "\n<\xC3", 'x', 16, -1},
    // Filler one high bit away from a byte sought, or all high bits.
    {100, 20, "<", '<' | 0x80, 20, -1},
    {100, 0, "", '\n' | 0x80, -1, -1},
    {100, 33, "\xC3", 0x43, 33, -1},
    {100, 0, "", 0xFF, -1, -1},
    {100, 47, "\n<\xC3", 0xC2, 47, 47},
    {100, 0, "", 0x80, -1, -1},
};

void PrintTo(const Version& v, std::ostream* os) { *os << v.name; }

class ByteSearchTest : public testing::TestWithParam<Version> {};

TEST_P(ByteSearchTest, FindsTheBytesOfTheTable) {
  const Version& v = GetParam();
  for (const Case& c : kCases) {
    std::vector<unsigned char> buffer(c.span + 80, c.filler);
    for (std::size_t k = 0; k < c.planted.size(); ++k) {
      buffer[c.at + k] = static_cast<unsigned char>(c.planted[k]);
    }
    const unsigned char* p = buffer.data();
    const unsigned char* stop = p + c.span;
    SCOPED_TRACE(testing::Message() << "span " << c.span << ", at " << c.at
                                    << ", filler " << int{c.filler});

    const unsigned char* found = v.find_first_of(p, stop);
    EXPECT_EQ(c.first_of, found == nullptr ? -1 : found - p);

    std::uint64_t masks[3];
    v.byte_masks_64(p, stop, masks);
    std::uint64_t any = masks[0] | masks[1] | masks[2];
    std::ptrdiff_t lowest = any == 0 ? -1 : std::countr_zero(any);
    EXPECT_EQ(c.first_of < 64 ? c.first_of : -1, lowest);
    // Each byte in its own mask.
    for (int i = 0; i < 3; ++i) {
      for (std::uint64_t bits = masks[i]; bits != 0; bits &= bits - 1) {
        EXPECT_EQ(static_cast<unsigned char>(kWord[i]),
                  p[std::countr_zero(bits)]);
      }
    }

    const char* text = reinterpret_cast<const char*>(p);
    const char* three = v.find_three(text, text + c.span, kWord);
    EXPECT_EQ(c.three, three == nullptr ? -1 : three - text);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, ByteSearchTest,
                         testing::ValuesIn(kVersions),
                         [](const testing::TestParamInfo<Version>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tracks
