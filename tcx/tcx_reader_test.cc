/*
 * Tests the TCX reader on small documents built from string helpers. tcx wraps a body in a
 * TrainingCenterDatabase root that declares the default and ns3 namespaces, lap wraps points in a
 * Lap holding one Track, and point builds a Trackpoint. Each document is read with read_tcx, and
 * the result is compared through tracks_text and its warnings. The cases cover which elements give
 * tracks and points, point times, cut and refused files, and the root-name test of looks_like_tcx.
 */
#include "tcx/tcx_reader.h"

#include <gtest/gtest.h>

#include "tests/memory_stream.h"
#include "tests/track_file_text.h"

namespace tracks {
namespace {

// Runs read_tcx over the bytes by way of read_with and returns the TrackFile it builds; a refused
// input comes out of here as TrackFileError, as DamagedFiles expects.
TrackFile read(const std::string& bytes) { return read_with(read_tcx, bytes); }

std::string tcx(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/"
         "TrainingCenterDatabase/v2\" xmlns:ns3=\"http://www.garmin.com/"
         "xmlschemas/ActivityExtension/v2\">\n" +
         body + "</TrainingCenterDatabase>\n";
}

// An empty time leaves out the Time element, since only its first character is tested. Every point
// carries an altitude of 3.5, which no expected text shows.
std::string point(const char* lat, const char* lon, const char* time = "") {
  return std::string("<Trackpoint>") +
         (*time ? std::string("<Time>") + time + "</Time>" : "") +
         "<Position><LatitudeDegrees>" + lat +
         "</LatitudeDegrees><LongitudeDegrees>" + lon +
         "</LongitudeDegrees></Position><AltitudeMeters>3.5</AltitudeMeters>"
         "</Trackpoint>";
}

// The lap's StartTime is not passed on to its points: in TimesOfPoints a point without a Time of
// its own still reads as kNoTime.
std::string lap(const std::string& points) {
  return "<Lap StartTime=\"2024-05-01T08:30:15Z\"><TotalTimeSeconds>9"
         "</TotalTimeSeconds><Track>" +
         points + "</Track></Lap>";
}

// In the expected strings ';' separates points and '|' separates tracks, so "1 2;3 4;5 6|7 8" is
// two tracks, the first made of both laps of the first activity. A point is kept only when both
// coordinates read and lie in range: latitude 91, longitude -181, "x" and "1,5" drop out, while "
// 3 " and "\n4\n" read as 3 and 4. CoursePoint positions, Trackpoints outside a Track or inside
// Extensions, and an ns3:Activities element give no points.
TEST(TcxReader, ActivitiesAndCourses) {
  const struct {
    const char* what;
    std::string file;
    const char* tracks;
  } cases[] = {
      {"laps of an activity make one track, each activity its own",
       tcx("<Activities><Activity Sport=\"Running\"><Id>x</Id>" +
           lap(point("1", "2") + point("3", "4")) + lap(point("5", "6")) +
           "</Activity><Activity>" + lap(point("7", "8")) +
           "</Activity></Activities>"),
       "1 2;3 4;5 6|7 8"},
      {"two Track elements in one lap",
       tcx("<Activities><Activity><Lap><Track>" + point("1", "2") +
           "</Track><Track>" + point("3", "4") +
           "</Track></Lap></Activity></Activities>"),
       "1 2;3 4"},
      {"courses",
       tcx("<Courses><Course><Name>c</Name><Lap/><Track>" + point("1", "2") +
           point("3", "4") +
           "</Track><CoursePoint><Position><LatitudeDegrees>"
           "9</LatitudeDegrees><LongitudeDegrees>9</LongitudeDegrees>"
           "</Position></CoursePoint></Course><Course><Track>" +
           point("5", "6") + "</Track></Course></Courses>"),
       "1 2;3 4|5 6"},
      {"points without a fix, off the globe or unreadable are passed over",
       tcx("<Activities><Activity>" +
           lap("<Trackpoint><Time>2024-05-01T08:30:15Z</Time>"
               "<HeartRateBpm><Value>90</Value></HeartRateBpm></Trackpoint>" +
               point("1", "2") + point("91", "2") + point("1", "-181") +
               point("x", "2") + point("1,5", "2") + point(" 3 ", "\n4\n") +
               "<Trackpoint><Position><LatitudeDegrees>5</LatitudeDegrees>"
               "</Position></Trackpoint>") +
           "</Activity></Activities>"),
       "1 2;3 4"},
      {"an activity with no position gives no track",
       tcx("<Activities><Activity>" +
           lap("<Trackpoint><Time>2024-05-01T08:30:15Z</Time></Trackpoint>") +
           "</Activity><Activity>" + lap(point("1", "2")) +
           "</Activity></Activities>"),
       "1 2"},
      {"elements of other namespaces and other places add nothing",
       tcx("<ns3:Activities><Activity>" + lap(point("9", "9")) +
           "</Activity></ns3:Activities><Activities><Activity><Lap>" +
           point("9", "9") + "<Track><Extensions>" + point("9", "9") +
           "</Extensions>" + point("1", "2") +
           "</Track></Lap></Activity></Activities>"),
       "1 2"},
      {"the sports of a multisport session",
       tcx("<Activities><MultiSportSession><Id>x</Id><FirstSport><Activity>" +
           lap(point("1", "2")) +
           "</Activity></FirstSport><NextSport>"
           "<Transition/><Activity>" +
           lap(point("3", "4")) +
           "</Activity></NextSport></MultiSportSession></Activities>"),
       "1 2|3 4"},
      {"a prefixed root",
       "<t:TrainingCenterDatabase xmlns:t=\"urn:x\"><t:Activities>"
       "<t:Activity><t:Lap><t:Track><t:Trackpoint><t:Position>"
       "<t:LatitudeDegrees>1</t:LatitudeDegrees><t:LongitudeDegrees>2"
       "</t:LongitudeDegrees></t:Position></t:Trackpoint></t:Track></t:Lap>"
       "</t:Activity></t:Activities></t:TrainingCenterDatabase>",
       "1 2"},
      {"no activities", tcx("<Folders/>"), ""},
  };
  // Every case must also come out without warnings, so the points and elements passed over are
  // dropped silently, unlike the cut file in DamagedFiles.
  for (const auto& c : cases) {
    TrackFile file = read(c.file);
    EXPECT_EQ(tracks_text(file), c.tracks) << c.what;
    EXPECT_TRUE(file.warnings.empty()) << c.what;
  }
}

// Times are milliseconds since the Unix epoch with the offset applied. 2024-05-01T08:30:15.250Z is
// 1714521600 s for the day plus 30615 s plus 250 ms, giving 1714552215250, and 11:30:16+03:00 is
// 08:30:16Z, giving 1714552216000. A missing or unreadable time keeps the point, with kNoTime.
TEST(TcxReader, TimesOfPoints) {
  TrackFile file =
      read(tcx("<Activities><Activity>" +
               lap(point("1", "2", "2024-05-01T08:30:15.250Z") +
                   point("1", "2", "2024-05-01T11:30:16+03:00") +
                   point("1", "2") + point("1", "2", "yesterday")) +
               "</Activity></Activities>"));
  ASSERT_EQ(file.tracks.size(), 1u);
  const std::vector<GeoPoint>& points = file.tracks[0].points;
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0].time, 1714552215250);
  EXPECT_EQ(points[1].time, 1714552216000);
  EXPECT_EQ(points[2].time, kNoTime);
  EXPECT_EQ(points[3].time, kNoTime);
}

TEST(TcxReader, DamagedFiles) {
  std::string whole =
      tcx("<Activities><Activity>" + lap(point("1", "2") + point("3", "4")) +
          "</Activity></Activities>");
  // Cut just before the second point's latitude, the file keeps the complete first point and
  // reports the XML error as one warning instead of throwing.
  TrackFile cut = read(whole.substr(0, whole.find("<LatitudeDegrees>3")));
  EXPECT_EQ(tracks_text(cut), "1 2");
  ASSERT_EQ(cut.warnings.size(), 1u);
  EXPECT_NE(cut.warnings[0].find("XML error at line"), std::string::npos);

  // A file cut before any point throws, as do a gpx root and text that is not XML.
  for (const std::string& refused :
       {whole.substr(0, whole.find("<LatitudeDegrees>1")),
        std::string("<gpx><trk/></gpx>"), std::string("{}")}) {
    EXPECT_THROW(read(refused), TrackFileError) << refused;
  }
}

TEST(TcxReader, LooksLikeTcx) {
  // Only xml_root is varied; the other FileHead fields stay as given.
  FileHead head{nullptr, 0, -1, "TrainingCenterDatabase"};
  EXPECT_TRUE(looks_like_tcx(head));
  head.xml_root = "gpx";
  EXPECT_FALSE(looks_like_tcx(head));
}

}  // namespace
}  // namespace tracks
