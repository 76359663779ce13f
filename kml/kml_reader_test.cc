/*
 * Checks the KML reader through read_bytes, which must detect each file as kml. Each case is a
 * whole document with its expected tracks and times in text form, and no case may give warnings or
 * routes left out. Two further tests cut a file short and feed one coordinates element long enough
 * to span many pieces of the XML reader.
 */
#include "kml/kml_reader.h"

#include <gtest/gtest.h>

#include "tests/track_file_text.h"

namespace tracks {
namespace {

// Wraps a body in a KML 2.2 document whose root declares the gx prefix for the extensions
// namespace.
std::string kml(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
         "xmlns:gx=\"http://www.google.com/kml/ext/2.2\"><Document>\n" +
         body + "</Document></kml>\n";
}

// Tracks are separated by |, points by ; and latitude from longitude by a space; - stands for a
// point with no time.
struct KmlCase {
  const char* what;
  std::string file;
  const char* tracks;
  const char* times;
};

TEST(KmlReader, LinesAndTracks) {
  // For the bad tuples, 200,1 is out of range in longitude, 1,95 in latitude, x,1 is no number and
  // 3 has no comma, while 5,4,, gives longitude 5 and latitude 4. For the i-th when case, coord "x
  // 3" takes the second when without giving a point, so 6 5 takes the third, 10:30:17.5+02:00,
  // that is 08:30:17.500. For the surplus whens, the date-only first when leaves 2 1 with no time,
  // and the second Track starts without whens.
  const KmlCase cases[] = {
      {"each LineString a track",
       kml("<Placemark><LineString><coordinates>2,1,0 4,3,0\n\t6,5"
           "</coordinates></LineString></Placemark>"
           "<Placemark><MultiGeometry><LineString><coordinates> 8,7 "
           "</coordinates></LineString><LineString><coordinates>10,9"
           "</coordinates></LineString></MultiGeometry></Placemark>"),
       "1 2;3 4;5 6|7 8|9 10", "-;-;-|-|-"},
      {"gx:Track and gx:MultiTrack",
       kml("<Placemark><gx:Track><when>t</when><gx:coord>2 1 0</gx:coord>"
           "<gx:coord>4 3</gx:coord></gx:Track></Placemark><Placemark>"
           "<gx:MultiTrack><gx:Track><gx:coord>6 5 7</gx:coord></gx:Track>"
           "<gx:Track><gx:coord>8 7 0</gx:coord></gx:Track></gx:MultiTrack>"
           "</Placemark>"),
       "1 2;3 4|5 6|7 8", "-;-|-|-"},
      {"points and polygons are no tracks",
       kml("<Placemark><Point><coordinates>2,1</coordinates></Point>"
           "</Placemark><Placemark><Polygon><outerBoundaryIs><LinearRing>"
           "<coordinates>1,1 2,2 1,1</coordinates></LinearRing>"
           "</outerBoundaryIs></Polygon></Placemark>"),
       "", ""},
      {"bad tuples skipped",
       kml("<LineString><coordinates>2,1 200,1 1,95 x,1 3 5,4,,</coordinates>"
           "</LineString>"),
       "1 2;4 5", "-;-"},
      {"tuples split by CDATA, comments and references",
       kml("<LineString><coordinates>2,<![CDATA[1 4]]>,3<!-- c -->&#32;6,5"
           "</coordinates></LineString>"),
       "1 2;3 4;5 6", "-;-;-"},
      {"KML 2.3 Track in the KML namespace",
       "<kml xmlns=\"http://www.opengis.net/kml/2.3\"><Track>"
       "<when>2024-05-01T08:30:15Z</when><coord>2 1 0</coord></Track></kml>",
       "1 2", "2024-05-01T08:30:15"},
      {"the i-th when is the time of the i-th coord, taken or not",
       kml("<gx:Track><when>2024-05-01T08:30:15Z</when>"
           "<when>2024-05-01T08:30:16Z</when><when> 2024-05-01T10:30:17.5+02:00"
           "\n</when><gx:coord>2 1</gx:coord><gx:coord>x 3</gx:coord>"
           "<gx:coord>6 5</gx:coord></gx:Track>"),
       "1 2;5 6", "2024-05-01T08:30:15;2024-05-01T08:30:17.500"},
      {"whens among the coords; coords past the last when have none",
       kml("<gx:Track><when>2024-05-01T08:30:15Z</when><gx:coord>2 1</gx:coord>"
           "<gx:coord>4 3</gx:coord><when>2024-05-01T08:30:16Z</when>"
           "<gx:coord>6 5</gx:coord></gx:Track>"),
       "1 2;3 4;5 6", "2024-05-01T08:30:15;2024-05-01T08:30:16;-"},
      {"surplus whens, malformed whens, whens of other tracks",
       kml("<gx:MultiTrack><gx:Track><when>2024-05-01</when>"
           "<when>2024-05-01T08:30:16Z</when><when>2024-05-01T08:30:17Z</when>"
           "<gx:coord>2 1</gx:coord><gx:coord>4 3</gx:coord></gx:Track>"
           "<gx:Track><gx:coord>6 5</gx:coord></gx:Track></gx:MultiTrack>"),
       "1 2;3 4|5 6", "-;2024-05-01T08:30:16|-"},
      {"a LineString has no times",
       kml("<Placemark><TimeStamp><when>2024-05-01T08:30:15Z</when></TimeStamp>"
           "<LineString><when>2024-05-01T08:30:15Z</when>"
           "<coordinates>2,1</coordinates></LineString></Placemark>"),
       "1 2", "-"},
  };
  // Every case must detect as kml and count no routes left out, since every KML line is a track.
  for (const KmlCase& c : cases) {
    TrackFile file = read_bytes(c.file);
    EXPECT_EQ(file.format, find_format("kml")) << c.what;
    EXPECT_EQ(tracks_text(file), c.tracks) << c.what;
    EXPECT_EQ(times_text(file), c.times) << c.what;
    EXPECT_TRUE(file.warnings.empty()) << c.what;
    EXPECT_EQ(file.routes_left_out, 0) << c.what;
  }
}

TEST(KmlReader, CutShortKeepsPointsWithWarning) {
  std::string whole =
      kml("<LineString><coordinates>2,1 4,3 6,5"
          "</coordinates></LineString>");
  // Cut just before the third tuple, so the XML breaks off after two points, which are kept with
  // one warning.
  TrackFile file = read_bytes(whole.substr(0, whole.find("6,5")));
  EXPECT_EQ(tracks_text(file), "1 2;3 4");
  EXPECT_EQ(file.warnings.size(), 1u);
}

TEST(KmlReader, LongCoordinatesAcrossBuffers) {
  std::string coordinates;
  // 20000 tuples of 26 bytes make about 520 KB of text, which reaches the handler in many pieces,
  // so tuples split at piece ends must come out whole.
  for (int i = 0; i < 20000; ++i) coordinates += "37.123456,55.654321,123.5 ";
  TrackFile file = read_bytes(kml("<LineString><coordinates>" + coordinates +
                                  "</coordinates></LineString>"));
  ASSERT_EQ(file.tracks.size(), 1u);
  EXPECT_EQ(file.tracks[0].points.size(), 20000u);
  for (const GeoPoint& p : file.tracks[0].points) {
    // Exact equality holds only if every split tuple was joined again without losing a digit.
    ASSERT_EQ(p.latitude, 55.654321);
    ASSERT_EQ(p.longitude, 37.123456);
  }
}

}  // namespace
}  // namespace tracks
