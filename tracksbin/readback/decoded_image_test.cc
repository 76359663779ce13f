/*
 * Tests for image_problem and decode_image on images built through TrackImage and read back
 * through TrackImageView. Each test walks a table of cases and labels every failure with its case,
 * so one run reports every case that differs. Several made-up tracks lie at the 180th meridian,
 * where the bounding box and the step lengths take their special path.
 */
#include "tracksbin/readback/decoded_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tracks {
namespace {

struct ProblemCase {
  std::size_t size;
  std::int32_t count;
  std::string problem;
};

TEST(ImageProblemTest, TellsWhatIsNoImage) {
  const ProblemCase cases[] = {
      {0, 0, "is empty, not a Tracks.bin"},
      {1, 0, "is 1 byte, not a Tracks.bin of 80008"},
      {80007, 0, "is 80007 bytes, not a Tracks.bin of 80008"},
      {80009, 0, "is 80009 bytes, not a Tracks.bin of 80008"},
      {80008, -1, "has a negative point count (-1), not a Tracks.bin"},
      {80008, INT32_MIN,
       "has a negative point count (-2147483648), not a Tracks.bin"},
      {80008, 10001,
       "has a point count of 10001, above 10000: not a Tracks.bin"},
      {80008, 0, ""},
      {80008, 10000, ""},
  };
  for (const ProblemCase& c : cases) {
    TrackImage image;
    image.set_point_count(c.count);
    std::string bytes(image.bytes().begin(), image.bytes().end());
    // resize cuts the 80008 bytes short or pads them with zero bytes.
    bytes.resize(c.size);
    EXPECT_EQ(
        c.problem,
        image_problem(reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size()))
        << c.size << " " << c.count;
  }
}

// Slots of made-up images: (latitude, longitude, track start).
struct Slot {
  double latitude, longitude;
  bool start;
};

// Stores each slot in order, then sets the count to the number of slots, so the image holds
// exactly these points and zeros past them.
TrackImage make_image(const std::vector<Slot>& slots) {
  TrackImage image;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    image.store_point(static_cast<int>(i), slots[i].latitude,
                      slots[i].longitude, slots[i].start);
  }
  image.set_point_count(static_cast<std::int32_t>(slots.size()));
  return image;
}

TEST(DecodeImageTest, SplitsAtTrackStarts) {
  TrackImage image = make_image({{10, 20, true},
                                 {11, 20, false},
                                 {12, 20, false},
                                 {-30, -40, true},
                                 {50, 179.5, true},
                                 {50, -179.5, false}});
  DecodedImage decoded = decode_image(TrackImageView(image));
  ASSERT_EQ(6u, decoded.points.size());
  ASSERT_EQ(3u, decoded.tracks.size());
  EXPECT_EQ(0, decoded.tracks[0].first_slot);
  EXPECT_EQ(3, decoded.tracks[0].points);
  // A degree of latitude on a sphere of radius 6371.032 km is about 111.1955 km, and track 0
  // climbs two degrees along one meridian.
  EXPECT_NEAR(2 * 111.1955, decoded.tracks[0].length_km, 1e-3);
  EXPECT_EQ(3, decoded.tracks[1].first_slot);
  EXPECT_EQ(1, decoded.tracks[1].points);
  EXPECT_EQ(0.0, decoded.tracks[1].length_km);
  EXPECT_EQ(2, decoded.tracks[2].points);
  // Track 2 steps from 179.5 to -179.5: across the meridian that is one degree, not 359, shortened
  // by the cosine of latitude 50.
  EXPECT_NEAR(111.1955 * std::cos(50 * 3.14159265358979 / 180),
              decoded.tracks[2].length_km, 1e-2);
  EXPECT_DOUBLE_EQ(decoded.tracks[0].length_km + decoded.tracks[2].length_km,
                   decoded.total_km);
  EXPECT_NEAR(-30.0, decoded.min_latitude, 1e-7);
  EXPECT_NEAR(50.0, decoded.max_latitude, 1e-7);
  // The narrowest span runs east from 179.5 E across the 180th meridian
  // to 20 E: 200.5 degrees rather than 359.
  EXPECT_NEAR(179.5, decoded.min_longitude, 1e-7);
  EXPECT_NEAR(20.0, decoded.max_longitude, 1e-7);
  // Sorted, the longitudes are -179.5, -40, 20, 20, 20, 179.5; the gap from 20 to 179.5 (159.5) is
  // wider than the 1 degree across the meridian, so the box runs from 179.5 east to 20.
  EXPECT_TRUE(decoded.crosses_antimeridian);
  // Every track starts with the flag, slot 0 included, so nothing is warned about.
  EXPECT_TRUE(decoded.warnings.empty());
}

struct BoxCase {
  const char* label;
  std::vector<Slot> slots;
  double west, east;
  bool crosses;
};

// As stored, unless a track crosses the 180th meridian: then the narrowest
// span that holds all points.
TEST(DecodeImageTest, BoundingBoxOfTracksAcrossTheMeridian) {
  // In "tracks either side" no step crosses, so the box stays as stored though the points lie 0.5
  // degree apart across the meridian. In "and one across" the third track crosses, and the widest
  // gap of the sorted -179.9, -179.7, 179.8, 179.9 is the 359.5 between -179.7 and 179.8. A step
  // of exactly 180, as in "half the world", does not cross.
  const BoxCase cases[] = {
      {"one point", {{65, 179.9, true}}, 179.9, 179.9, false},
      {"moscow", {{55, 37, true}, {56, 38, false}}, 37, 38, false},
      {"near the meridian",
       {{65, 179.5, true}, {65, 179.9, false}},
       179.5,
       179.9,
       false},
      {"chukotka",
       {{65, 179.5, true},
        {65, 179.9, false},
        {65, -179.8, false},
        {65, -179.6, false}},
       179.5,
       -179.6,
       true},
      {"westward",
       {{65, -179.6, true}, {65, 179.5, false}},
       179.5,
       -179.6,
       true},
      {"tracks either side",
       {{0, -179.7, true}, {0, 179.8, true}},
       -179.7,
       179.8,
       false},
      {"and one across",
       {{0, -179.7, true},
        {0, 179.8, true},
        {0, 179.9, true},
        {0, -179.9, false}},
       179.8,
       -179.7,
       true},
      {"at -180", {{0, 179.75, true}, {0, -180, false}}, 179.75, -180, true},
      {"half the world", {{0, -90, true}, {0, 90, false}}, -90, 90, false},
      {"world wide",
       {{0, -120, true}, {0, 0, false}, {0, 120, false}},
       -120,
       120,
       false},
  };
  for (const BoxCase& c : cases) {
    TrackImage image = make_image(c.slots);
    DecodedImage decoded = decode_image(TrackImageView(image));
    EXPECT_NEAR(c.west, decoded.min_longitude, 1e-7) << c.label;
    EXPECT_NEAR(c.east, decoded.max_longitude, 1e-7) << c.label;
    EXPECT_EQ(c.crosses, decoded.crosses_antimeridian) << c.label;
  }
}

// Two tracks of one shape, one laid across the meridian and one elsewhere, which must measure
// alike.
struct LengthCase {
  const char* label;
  std::vector<Slot> across, elsewhere;  // the same shape
};

TEST(DecodeImageTest, StepsAcrossTheMeridianAreMeasuredTheShortWay) {
  // In "from -180" the first step runs from -180 to 179.9, 0.1 degree the short way round, like 0
  // to -0.1.
  const LengthCase cases[] = {
      {"east",
       {{0, 179.9, true}, {0, -179.9, false}},
       {{0, -0.1, true}, {0, 0.1, false}}},
      {"west",
       {{65, -179.8, true}, {65.1, 179.7, false}},
       {{65, 0.2, true}, {65.1, -0.3, false}}},
      {"from -180",
       {{10, -180, true}, {10, 179.9, false}, {10, -179.9, false}},
       {{10, 0, true}, {10, -0.1, false}, {10, 0.1, false}}},
  };
  for (const LengthCase& c : cases) {
    TrackImage across = make_image(c.across);
    TrackImage elsewhere = make_image(c.elsewhere);
    DecodedImage a = decode_image(TrackImageView(across));
    DecodedImage b = decode_image(TrackImageView(elsewhere));
    ASSERT_EQ(1u, a.tracks.size()) << c.label;
    // Keeps the two totals from agreeing merely by both being zero.
    EXPECT_GT(a.total_km, 1.0) << c.label;
    EXPECT_NEAR(b.total_km, a.total_km, 1e-6) << c.label;
  }
}

// How many slots are in use, a change made after the count is set, and the warnings expected, in
// order.
struct WarningCase {
  const char* label;
  std::int32_t count;
  void (*change)(TrackImage&);
  std::vector<std::string> warnings;
};

TEST(DecodeImageTest, WarnsAboutWhatADeviceMayTripOver) {
  // 9996 points pass and 9997 already warn, so the threshold sits exactly at the converter's
  // limit.
  const WarningCase cases[] = {
      {"empty", 0, [](TrackImage&) {}, {}},
      {"one point", 1, [](TrackImage&) {}, {}},
      {"9996 points", 9996, [](TrackImage&) {}, {}},
      {"9997 points",
       9997,
       [](TrackImage&) {},
       {"9997 points: more than the 9996 a converter stores; a device may "
        "not load the last slots"}},
      {"10000 points",
       10000,
       [](TrackImage&) {},
       {"10000 points: more than the 9996 a converter stores; a device may "
        "not load the last slots"}},
      {"reserved",
       2,
       [](TrackImage& i) { i.set_reserved(7); },
       {"the reserved word at offset 4 is 7, not 0"}},
      {"past the count",
       2,
       [](TrackImage& i) { i.set_slot(9999, 0, 1); },
       {"slot 9999, past the point count, holds nonzero bytes"}},
      {"past an empty count",
       0,
       [](TrackImage& i) { i.store_point(0, 1, 1, true); },
       {"slot 0, past the point count, holds nonzero bytes"}},
      {"pole",
       3,
       [](TrackImage& i) {
         // Stored at +90 and -90, both points get the same code, so both are counted in the one
         // warning.
         i.store_point(1, 90, 0, false);
         i.store_point(2, -90, 0, false);
       },
       {"2 points lie at latitude -90, the code that +90 and -90 share"}},
      {"no start flag",
       2,
       [](TrackImage& i) { i.store_point(0, 1, 1, false); },
       {"the first slot lacks the track-start flag"}},
  };
  for (const WarningCase& c : cases) {
    TrackImage image;
    for (int i = 0; i < c.count; ++i) {
      // The base image is one track along longitude 20 with latitudes 1e-4 degree apart, flagged
      // only at slot 0, so by itself it warns about nothing.
      image.store_point(i, 10.0 + i * 1e-4, 20.0, i == 0);
    }
    image.set_point_count(c.count);
    // Runs after set_point_count, so it can write past the count or over slot 0 without changing
    // the count.
    c.change(image);
    DecodedImage decoded = decode_image(TrackImageView(image));
    EXPECT_EQ(c.warnings, decoded.warnings) << c.label;
    EXPECT_EQ(static_cast<std::size_t>(c.count), decoded.points.size())
        << c.label;
    // However the flags lie, the points are all in tracks.
    int in_tracks = 0;
    for (const TrackSummary& track : decoded.tracks) in_tracks += track.points;
    EXPECT_EQ(c.count, in_tracks) << c.label;
  }
}

}  // namespace
}  // namespace tracks
