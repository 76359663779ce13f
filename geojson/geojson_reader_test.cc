/*
 * Tests read_geojson and looks_like_geojson through tables of cases. Each read goes through
 * read_with, and the tracks are compared as text: tracks are split by "|", points by ";", and each
 * point is written latitude first, so the GeoJSON position [2,1] shows as "1 2". Damaged input
 * must either keep its points with exactly one warning or throw TrackFileError.
 */
#include "geojson/geojson_reader.h"

#include <gtest/gtest.h>

#include <clocale>

#include "tests/memory_stream.h"
#include "tests/track_file_text.h"

namespace tracks {
namespace {

TrackFile read(const std::string& bytes) {
  return read_with(read_geojson, bytes);
}

// Wraps the given coordinates text in a LineString object whose type comes first, so the reader
// knows the object's type before its lines end.
std::string line(const char* coordinates) {
  return std::string("{\"type\":\"LineString\",\"coordinates\":") +
         coordinates + "}";
}

TEST(GeoJsonReader, Lines) {
  const struct {
    const char* what;
    std::string file;
    const char* tracks;
  } cases[] = {
      {"a bare LineString", line("[[2,1],[4,3,100],[6.5,5.25,1,2]]"),
       "1 2;3 4;5.25 6.5"},
      {"a MultiLineString, each line a track",
       "{\"type\":\"MultiLineString\",\"coordinates\":[[[2,1],[4,3]],[[6,5]]]}",
       "1 2;3 4|5 6"},
      {"a FeatureCollection with points, polygons and properties",
       "\xEF\xBB\xBF {\"type\": \"FeatureCollection\", \"features\": [\n"
       " {\"type\":\"Feature\",\"properties\":{\"coordinates\":[[9,9],[9,9]],"
       "\"geometry\":" +
           line("[[9,9]]") + "},\"geometry\":" + line("[[2,1],[4,3]]") +
           "},\n"
           " {\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\","
           "\"coordinates\":[9,9]}},\n"
           " {\"type\":\"Feature\",\"geometry\":{\"type\":\"Polygon\","
           "\"coordinates\":[[[9,9],[8,8],[9,9]]]}},\n"
           " {\"type\":\"Feature\",\"geometry\":null},\n"
           " {\"type\":\"Feature\",\"geometry\":" +
           line("[[6,5]]") + "}]}",
       "1 2;3 4|5 6"},
      {"a GeometryCollection, nested",
       "{\"type\":\"GeometryCollection\",\"geometries\":[" + line("[[2,1]]") +
           ",{\"type\":\"GeometryCollection\",\"geometries\":[" +
           line("[[4,3]]") + "]}]}",
       "1 2|3 4"},
      {"type after the coordinates",
       "{\"coordinates\":[[[2,1]],[[4,3]]],\"type\":\"MultiLineString\"}\n",
       "1 2|3 4"},
      {"polygon coordinates before their type are dropped",
       "{\"type\":\"Feature\",\"geometry\":{\"coordinates\":[[[2,1],[4,3]]],"
       "\"type\":\"Polygon\"}}",
       ""},
      {"positions that are none or off the globe are passed over",
       line("[[2,1],[2],[2,\"1\"],[2,1,null],[181,1],[2,-91],{},[[2,1]],7,"
            "[1e3,1],[-180,-90],[0e119,0],[4,3]]"),
       "1 2;-90 -180;0 0;3 4"},
      {"a line of wrong depth in a LineString",
       "{\"type\":\"LineString\",\"coordinates\":[[[2,1]]]}", ""},
  };
  // In the first case, [4,3,100] gives "3 4" because numbers after the second are ignored. In the
  // off-globe case, [181,1] and [2,-91] are dropped and [-180,-90] is kept, since the bounds are
  // inclusive. [[2,1]] is dropped because its line stands at level 2, and a LineString keeps only
  // level 1.
  for (const auto& c : cases) {
    TrackFile file = read(c.file);
    EXPECT_EQ(tracks_text(file), c.tracks) << c.what;
    EXPECT_TRUE(file.warnings.empty()) << c.what;
  }
}

// The exact doubles must come out whatever LC_NUMERIC says, because numbers are read as text by
// the project's decimal reader. A Russian locale writes decimals with a comma.
TEST(GeoJsonReader, ExactDegreesInAnyLocale) {
  const char* old = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
  TrackFile file = read(line("[[37.6208123456789,55.7539000000001]]"));
  // setlocale returns null when the locale is missing, so C is set back only when the switch
  // worked; otherwise the test runs in the current locale.
  if (old != nullptr) std::setlocale(LC_NUMERIC, "C");
  ASSERT_EQ(file.tracks.size(), 1u);
  EXPECT_EQ(file.tracks[0].points[0].longitude, 37.6208123456789);
  EXPECT_EQ(file.tracks[0].points[0].latitude, 55.7539000000001);
  // GeoJSON has no times, so every point carries kNoTime.
  EXPECT_EQ(file.tracks[0].points[0].time, kNoTime);
}

TEST(GeoJsonReader, DamagedFiles) {
  std::string whole = "{\"type\":\"FeatureCollection\",\"features\":[\n" +
                      line("[[2,1],[4,3]]") + ",\n" + line("[[6,5],[8,7]]") +
                      "]}";
  // Cut inside the second line: the first and the start of the second stay.
  TrackFile cut = read(whole.substr(0, whole.find("[8,7]")));
  EXPECT_EQ(tracks_text(cut), "1 2;3 4|5 6");
  ASSERT_EQ(cut.warnings.size(), 1u);
  EXPECT_EQ(cut.warnings[0].rfind("JSON error at line 3: ", 0), 0u)
      << cut.warnings[0];

  // Trailing text, and a string too long to hold, end the file there.
  for (const std::string& damage :
       {std::string(" x"),
        ",{\"type\":\"Feature\",\"properties\":{\"note\":\"" +
            std::string(5 << 20, 'n') + "\"}}"}) {
    // " x" breaks the JSON syntax. The 5 MiB string goes past the reader's 4 MiB stack limit,
    // which throws JsonStackFull. Either way the first line survives with a single warning.
    TrackFile file = read("{\"type\":\"GeometryCollection\",\"geometries\":[" +
                          line("[[2,1]]") + damage + "]}");
    EXPECT_EQ(tracks_text(file), "1 2");
    EXPECT_EQ(file.warnings.size(), 1u);
  }

  std::string deep =
      "{\"type\":\"Feature\",\"properties\":" + std::string(100000, '[');
  // Each of these has no track and no object with a "type" read in full. whole.substr(0, 50) ends
  // just inside the first LineString, before any point; "[1,2]" is no object; deep fails at 64
  // levels with no point yet.
  for (const std::string& refused :
       {std::string(), std::string("{\"type\""), whole.substr(0, 50),
        std::string("[1,2]"), std::string("{\"a\":1}"), deep,
        std::string("<gpx/>")}) {
    EXPECT_THROW(read(refused), TrackFileError) << refused.substr(0, 60);
  }
}

TEST(GeoJsonReader, LooksLikeGeoJson) {
  const struct {
    std::string head;
    bool geojson;
  } cases[] = {
      {"{\"type\":\"FeatureCollection\",\"features\":[]}", true},
      {"\xEF\xBB\xBF\r\n  { \"properties\": {}, \"type\" :\n \"Feature\"",
       true},
      {"{\"type\": \"LineString\"", true},
      {"{\"type\": \"Topology\"}", false},
      {"{\"type\": \"Features\"}", false},
      {"{\"name\": \"type\"}", false},
      {"[{\"type\":\"Feature\"}]", false},
      {"<?xml version=\"1.0\"?>", false},
      {"", false},
  };
  // "Features" fails because the character after a known type name must be a quote. In {"name":
  // "type"}, the "type" found is followed by "}", not ":".
  for (const auto& c : cases) {
    FileHead head = head_of(c.head, -1);
    EXPECT_EQ(looks_like_geojson(head), c.geojson) << c.head;
  }
}

}  // namespace
}  // namespace tracks
