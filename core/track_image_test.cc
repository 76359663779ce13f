#include "core/track_image.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tracks {
namespace {

struct CodeCase {
  double degrees;
  std::int64_t code;
};

// Keeps test names short and readable.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.degrees; }

class CoordinateCodeTest : public testing::TestWithParam<CodeCase> {};

TEST_P(CoordinateCodeTest, RoundsToTheNearestUnit) {
  EXPECT_EQ(GetParam().code, coordinate_code(GetParam().degrees))
      << GetParam().degrees;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CoordinateCodeTest,
    testing::Values(
        CodeCase{55.75, 665123408}, CodeCase{37.62, 448824082},
        CodeCase{45.0, 536870912}, CodeCase{-45.0, -536870912},
        CodeCase{0.0, 0}, CodeCase{-0.0, 0}, CodeCase{180.0, 2147483648LL},
        CodeCase{-180.0, -2147483648LL}, CodeCase{190.0, 2266788295LL},
        // Exactly half a unit goes up, on both sides of zero.
        CodeCase{180.0 / 4294967296.0, 1}, CodeCase{-180.0 / 4294967296.0, 0},
        CodeCase{370.0, 4414271943LL}, CodeCase{std::nan(""), 0}));

TEST(TrackImageTest, WritesFieldsLittleEndian) {
  TrackImage image;
  image.set_point_count(0x01020304);
  image.set_slot(0, 0xA1B2C3D4u, 0x80000001u);
  image.set_slot(TrackImage::kSlots - 1, 0x11223344u, 0x55667788u);
  const auto& b = image.bytes();
  ASSERT_EQ(80008u, b.size());
  EXPECT_EQ(0x04, b[0]);
  EXPECT_EQ(0x01, b[3]);
  for (int i = 4; i < 8; ++i) EXPECT_EQ(0, b[i]) << i;
  EXPECT_EQ(0xD4, b[8]);
  EXPECT_EQ(0xA1, b[11]);
  EXPECT_EQ(0x01, b[12]);
  EXPECT_EQ(0x80, b[15]);
  EXPECT_EQ(0x44, b[80000]);
  EXPECT_EQ(0x55, b[80007]);
  image.clear();
  for (unsigned char byte : image.bytes()) ASSERT_EQ(0, byte);
}

struct SlotCase {
  std::int64_t latitude_code;
  std::int64_t longitude_code;
  bool starts_track;
  std::int32_t latitude_back;  // what the 31-bit field reads back as
  std::int32_t longitude_back;
};

// Every slot of one image, written and read back: the field edges, the
// wrap of codes past them, and the start bit on and off.
TEST(TrackImageTest, DecodingInvertsEncoding) {
  const SlotCase cases[] = {
      {0, 0, true, 0, 0},
      {-1, -1, false, -1, -1},
      {-(1LL << 30), INT32_MIN, true, -(1 << 30), INT32_MIN},  // south, -180
      {(1LL << 30) - 1, INT32_MAX, false, (1 << 30) - 1, INT32_MAX},
      {665123408, 448824082, true, 665123408, 448824082},
      {-536870912, -448824082, false, -536870912, -448824082},
      // +90 and +180 wrap to the codes of -90 and -180.
      {1LL << 30, 1LL << 31, true, -(1 << 30), INT32_MIN},
      // 190 degrees reads back as -170.
      {0, 2266788295LL, false, 0, -2028179001},
  };
  TrackImage image;
  int slot = 0;
  for (const SlotCase& c : cases) {
    image.store_codes(slot++, c.latitude_code, c.longitude_code,
                      c.starts_track);
  }
  image.set_point_count(slot);
  TrackImageView view(image);
  EXPECT_EQ(slot, view.point_count());
  EXPECT_EQ(0u, view.reserved());
  slot = 0;
  for (const SlotCase& c : cases) {
    ImagePoint point = view.slot(slot++);
    EXPECT_EQ(c.latitude_back, point.latitude_code) << c.latitude_code;
    EXPECT_EQ(c.longitude_back, point.longitude_code) << c.longitude_code;
    EXPECT_EQ(c.starts_track, point.starts_track) << slot;
    // Degrees of a code go back to the same code.
    EXPECT_EQ(point.latitude_code, coordinate_code(point.latitude()));
    EXPECT_EQ(point.longitude_code, coordinate_code(point.longitude()));
  }
  EXPECT_EQ(-90.0, view.slot(2).latitude());
  EXPECT_EQ(-180.0, view.slot(2).longitude());
  EXPECT_NEAR(55.75, view.slot(4).latitude(), 90.0 / 2147483648.0);
}

TEST(TrackImageTest, StorePointEncodesDegrees) {
  TrackImage image;
  image.store_point(3, -45.0, 37.62, true);
  TrackImageView view(image);
  EXPECT_EQ(0x80000000u | 1610612736u, view.latitude_word(3));
  EXPECT_EQ(448824082u, view.longitude_field(3));
  image.set_point_count(-7);
  image.set_reserved(5);
  EXPECT_EQ(-7, view.point_count());
  EXPECT_EQ(5u, view.reserved());
}

}  // namespace
}  // namespace tracks
