#include "tracksbin/readback/fixed_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/track_image.h"

namespace tracks {
namespace {

// The decimals written for a code read back, by the converters' own number
// reader and coding, as the same code: at the ends of both fields and for
// many codes in between.
TEST(FixedTextTest, CoordinatesConvertBackToTheSameCodes) {
  std::vector<std::int32_t> codes = {
      INT32_MIN,     INT32_MIN + 1, -(1 << 30), -(1 << 30) + 1, -1,       0, 1,
      (1 << 30) - 1, INT32_MAX - 1, INT32_MAX,  665123408,      448824082};
  std::mt19937 random(12);
  for (int i = 0; i < 200000; ++i) {
    codes.push_back(static_cast<std::int32_t>(random()));
  }
  for (std::int32_t code : codes) {
    std::string text = fixed_text(code_degrees(code), kCoordinateDecimals);
    double degrees =
        decimal_value(text.data(), text.data() + text.size(), nullptr);
    ASSERT_EQ(code, coordinate_code(degrees)) << text;
  }
}

}  // namespace
}  // namespace tracks
