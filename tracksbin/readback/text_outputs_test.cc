// The summary, GPX and GeoJSON of one small image, and their numbers in a
// locale whose decimal separator is a comma.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "tests/comma_locale.h"
#include "tracksbin/readback/geojson_text.h"
#include "tracksbin/readback/gpx_text.h"
#include "tracksbin/readback/summary.h"

namespace tracks {
namespace {

// Decodes through a TrackImageView, so each test checks the writers against an image that has been
// through decode_image.
DecodedImage decoded(const TrackImage& image) {
  return decode_image(TrackImageView(image));
}

// Two tracks: a walk of two points and a single point.
TrackImage small_image() {
  TrackImage image;
  image.store_codes(0, 665123408, 448824082, true);   // 55.75, 37.62
  image.store_codes(1, 665135338, 448836013, false);  // 55.751, 37.621
  // This slot's start flag opens a second track, so the image decodes as a two-point track and a
  // one-point track.
  image.store_codes(2, -536870912, INT32_MIN, true);  // -45, -180
  image.set_point_count(3);
  return image;
}

// The summary rounds to 6 decimals, so 55.75 shows as 55.750000 here while GPX shows 55.750000030.
// The box takes its minimums from track 2 and its maximums from track 1. The total equals track
// 1's length because a single point adds 0.000 km.
TEST(TextOutputsTest, SummaryListsTracksBoxAndLength) {
  EXPECT_EQ(
      "File: walk.bin\n"
      "Points: 3\n"
      "Tracks: 2\n"
      "Track 1: 2 points, 0.128 km, from 55.750000, 37.620000 to 55.751000, "
      "37.621000\n"
      "Track 2: 1 point, 0.000 km, from -45.000000, -180.000000 to "
      "-45.000000, -180.000000\n"
      "Bounding box: latitude -45.000000 to 55.751000, longitude -180.000000 "
      "to 37.621000\n"
      "Total length: 0.128 km\n",
      summary_text(decoded(small_image()), "walk.bin"));
}

// With no points there are no Track lines and no Bounding box line. Warnings come last, after the
// total length.
TEST(TextOutputsTest, SummaryOfAnEmptyImageAndItsWarnings) {
  TrackImage image;
  image.set_reserved(1);
  EXPECT_EQ(
      "File: e.bin\nPoints: 0\nTracks: 0\nTotal length: 0.000 km\n"
      "Warning: the reserved word at offset 4 is 1, not 0\n",
      summary_text(decoded(image), "e.bin"));
}

// At 9 decimals the stored code shows through: 55.75 comes back as 55.750000030. -45 and -180 come
// back exactly because their codes, -2^29 and INT32_MIN, are whole multiples of 180 / 2^31 degree.
TEST(TextOutputsTest, GpxHasOneTrkPerTrack) {
  EXPECT_EQ(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"tracksbin\" "
      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
      "  <trk>\n    <name>Track 1</name>\n    <trkseg>\n"
      "      <trkpt lat=\"55.750000030\" lon=\"37.619999964\"/>\n"
      "      <trkpt lat=\"55.750999991\" lon=\"37.621000009\"/>\n"
      "    </trkseg>\n  </trk>\n"
      "  <trk>\n    <name>Track 2</name>\n    <trkseg>\n"
      "      <trkpt lat=\"-45.000000000\" lon=\"-180.000000000\"/>\n"
      "    </trkseg>\n  </trk>\n"
      "</gpx>\n",
      gpx_text(decoded(small_image())));
}

// Positions are written longitude first, and the one-point track becomes a Point rather than a
// LineString.
TEST(TextOutputsTest, GeoJsonHasALineStringPerTrackAndAPointForOne) {
  EXPECT_EQ(
      "{\"type\": \"FeatureCollection\", \"features\": [\n"
      "{\"type\": \"Feature\", \"properties\": {\"track\": 1, \"points\": 2, "
      "\"length_km\": 0.128}, \"geometry\": {\"type\": \"LineString\", "
      "\"coordinates\": "
      "[[37.619999964, 55.750000030], [37.621000009, "
      "55.750999991]]}},\n"
      "{\"type\": \"Feature\", \"properties\": {\"track\": 2, \"points\": 1, "
      "\"length_km\": 0.000}, \"geometry\": {\"type\": \"Point\", "
      "\"coordinates\": "
      "[-180.000000000, -45.000000000]}}\n"
      "]}\n",
      geojson_text(decoded(small_image())));
  // With no tracks, the feature list holds only the newline between its brackets.
  EXPECT_EQ("{\"type\": \"FeatureCollection\", \"features\": [\n]}\n",
            geojson_text(decoded(TrackImage())));
}

// Slots (latitude, longitude, track start) of a made-up image.
struct Slot {
  // Degrees, which store_point converts to codes.
  double latitude, longitude;
  bool start;
};

// Slot i goes to image slot i, and the point count is the number of slots. Because store_point
// rounds to codes, the expected texts below show values such as 179.500000030.
DecodedImage decoded(const std::vector<Slot>& slots) {
  TrackImage image;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    image.store_point(static_cast<int>(i), slots[i].latitude,
                      slots[i].longitude, slots[i].start);
  }
  image.set_point_count(static_cast<std::int32_t>(slots.size()));
  return decode_image(TrackImageView(image));
}

// Longitude runs from 179.5 to -179.6, so the box's western edge is greater than its eastern one.
// The 42.294 km matches about 0.9 degree of longitude at 65 degrees north, taken the short way
// across the meridian, not about 359 degrees.
TEST(TextOutputsTest, SummarySaysTheBoxCrossesTheMeridian) {
  EXPECT_EQ(
      "File: c.bin\n"
      "Points: 3\n"
      "Tracks: 1\n"
      "Track 1: 3 points, 42.294 km, from 65.000000, 179.500000 to "
      "65.000000, -179.600000\n"
      "Bounding box: latitude 65.000000 to 65.000000, longitude 179.500000 "
      "to -179.600000, across the 180th meridian\n"
      "Total length: 42.294 km\n",
      summary_text(
          decoded({{65, 179.5, true}, {65, 179.9, false}, {65, -179.6, false}}),
          "c.bin"));
}

// label names a failing case, slots build the image, and geometry is the expected geometry object
// of the first feature.
struct GeoJsonLineCase {
  const char* label;
  std::vector<Slot> slots;
  std::string geometry;
};

// The geometry of the first feature.
std::string geometry(const std::string& geojson) {
  const std::string key = "\"geometry\": ";
  std::size_t from = geojson.find(key);
  if (from == std::string::npos) return "";
  from += key.size();
  // The first "}}" after the key closes the geometry and then the feature. to + 1 keeps only the
  // geometry's brace.
  std::size_t to = geojson.find("}}", from);
  // When no "}}" follows, npos + 1 wraps to 0, the unsigned count becomes huge, and substr takes
  // the rest of the text.
  return geojson.substr(from, to + 1 - from);
}

// A step of more than 180 degrees in longitude is taken the short way. The line is cut at the
// meridian, with the latitude interpolated: 179.5 to -179.5 over latitude 0 to 1 crosses at 0.5.
// "wide" goes from -100 to 100 across 180, also at 0.5. Reaching or leaving exactly -180 gives no
// cut, and that point is written as 180.
TEST(TextOutputsTest, GeoJsonCutsLinesAtTheAntimeridian) {
  const GeoJsonLineCase cases[] = {
      {"east",
       {{0, 179.5, true}, {1, -179.5, false}, {2, -179, false}},
       "{\"type\": \"MultiLineString\", \"coordinates\": "
       "[[[179.500000030, 0.000000000], "
       "[180.000000000, 0.500000012]], [[-180.000000000, 0.500000012], "
       "[-179.500000030, 1.000000024], [-178.999999976, 1.999999965]]]}"},
      {"west",
       {{0, -179.5, true}, {1, 179.5, false}},
       "{\"type\": \"MultiLineString\", \"coordinates\": "
       "[[[-179.500000030, 0.000000000], "
       "[-180.000000000, 0.500000012]], [[180.000000000, 0.500000012], "
       "[179.500000030, 1.000000024]]]}"},
      {"twice",
       {{0, 179.5, true}, {1, -179.5, false}, {2, 179.5, false}},
       "{\"type\": \"MultiLineString\", \"coordinates\": "
       "[[[179.500000030, 0.000000000], "
       "[180.000000000, 0.500000012]], [[-180.000000000, 0.500000012], "
       "[-179.500000030, 1.000000024], [-180.000000000, 1.499999994]], "
       "[[180.000000000, 1.499999994], [179.500000030, 1.999999965]]]}"},
      {"to -180",
       {{0, 179.5, true}, {1, -180, false}},
       "{\"type\": \"LineString\", \"coordinates\": "
       "[[179.500000030, 0.000000000], "
       "[180.000000000, 1.000000024]]}"},
      {"from -180",
       {{0, -180, true}, {1, 179.5, false}},
       "{\"type\": \"LineString\", \"coordinates\": "
       "[[180.000000000, 0.000000000], "
       "[179.500000030, 1.000000024]]}"},
      {"near",
       {{0, 179.5, true}, {1, 179.9, false}},
       "{\"type\": \"LineString\", \"coordinates\": "
       "[[179.500000030, 0.000000000], "
       "[179.900000039, 1.000000024]]}"},
      {"wide",
       {{0, -100, true}, {1, 100, false}},
       "{\"type\": \"MultiLineString\", \"coordinates\": "
       "[[[-99.999999991, 0.000000000], "
       "[-180.000000000, 0.500000012]], [[180.000000000, 0.500000012], "
       "[99.999999991, 1.000000024]]]}"},
  };
  for (const GeoJsonLineCase& c : cases) {
    EXPECT_EQ(c.geometry, geometry(geojson_text(decoded(c.slots)))) << c.label;
  }
}

TEST(TextOutputsTest, NumbersKeepTheFullStopInACommaLocale) {
  CommaLocale locale = find_comma_locale();
  TRACKS_NEED_COMMA_LOCALE(locale);
  // Copied into a std::string because the name that setlocale returns can be overwritten by the
  // next setlocale call.
  std::string before = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, locale.name.c_str());
  std::string summary = summary_text(decoded(small_image()), "walk.bin");
  std::string gpx = gpx_text(decoded(small_image()));
  // The locale is restored before any expectation runs, so a failure cannot leave later tests in
  // the comma locale.
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_NE(std::string::npos, summary.find("0.128 km")) << summary;
  EXPECT_NE(std::string::npos, gpx.find("lat=\"55.750000030\"")) << gpx;
}

}  // namespace
}  // namespace tracks
