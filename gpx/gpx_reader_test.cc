/*
 * Checks read_gpx end to end: each case builds a GPX text in memory, reads it with read_bytes and
 * compares the tracks and times, rendered as text, with expected strings. The helpers gpx, pt and
 * gpx_time assemble documents from small pieces, so a case differs from a plain file only in what
 * it tests, and GpxCase holds one such row of the table test. The remaining tests feed bytes to
 * the same reader for UTF-16 input, routes with and without the option, files cut short, errors
 * before the first point and nested entities.
 */
#include "gpx/gpx_reader.h"

#include <gtest/gtest.h>

#include "tests/track_file_text.h"

namespace tracks {
namespace {

std::string gpx(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
         body + "</gpx>\n";
}

// An empty point element; element names the tag, so the same helper builds trkpt, rtept and wpt.
// The values go in between double quotes exactly as given, which lets cases pass empty, padded or
// malformed numbers.
std::string pt(const char* element, const char* lat, const char* lon) {
  return std::string("<") + element + " lat=\"" + lat + "\" lon=\"" + lon +
         "\"/>";
}

// A point with what it holds.
std::string pt(const char* element, const char* lat, const char* lon,
               const std::string& content) {
  return std::string("<") + element + " lat=\"" + lat + "\" lon=\"" + lon +
         "\">" + content + "</" + element + ">";
}

// The text goes in unchanged, so a case can put white space, comments, CDATA or character
// references inside the time.
std::string gpx_time(const std::string& text) {
  return "<time>" + text + "</time>";
}

// One row of the table test; what labels a failure, file is the whole document.
struct GpxCase {
  const char* what;
  std::string file;
  // Expected points as "lat lon", with ';' between the points of one track and '|' between tracks.
  const char* tracks;
  // Expected times laid out like tracks, '-' for a point without a time; a fraction shows in
  // milliseconds (.25 as .250) and an offset is taken off, so 11:30:17+03:00 reads as 08:30:17.
  const char* times;
};

TEST(GpxReader, TracksSegmentsAndPoints) {
  // In "bad coordinates skipped" only the last point survives, as 1.5 and -20: 91 and 181 lie out
  // of range, an empty lat, a decimal comma and a missing lon are each refused, while " 1.5 " and
  // "-2e1" read as numbers.
  const GpxCase cases[] = {
      {"each trkseg a track",
       gpx("<trk><trkseg>" + pt("trkpt", "1", "2") + pt("trkpt", "3", "4") +
           "</trkseg><trkseg>" + pt("trkpt", "5", "6") +
           "</trkseg></trk><trk><trkseg>" + pt("trkpt", "7", "8") +
           "</trkseg></trk>"),
       "1 2;3 4|5 6|7 8", "-;-|-|-"},
      {"trkpt straight in a trk: one track",
       gpx("<trk>" + pt("trkpt", "1", "2") + pt("trkpt", "3", "4") + "</trk>"),
       "1 2;3 4", "-;-"},
      {"empty segments dropped",
       gpx("<trk><trkseg></trkseg><trkseg>" + pt("trkpt", "1", "2") +
           "</trkseg></trk>"),
       "1 2", "-"},
      {"bad coordinates skipped",
       gpx("<trk><trkseg>" + pt("trkpt", "91", "0") + pt("trkpt", "0", "181") +
           pt("trkpt", "", "5") + pt("trkpt", "1,5", "5") +
           "<trkpt lat=\"1\"/>" + pt("trkpt", " 1.5 ", "-2e1") +
           "</trkseg></trk>"),
       "1.5 -20", "-"},
      {"waypoints and extension points are not track points",
       gpx(pt("wpt", "1", "2") +
           "<trk><trkseg><trkpt lat=\"3\" lon=\"4\"><extensions>"
           "<x:trkpt xmlns:x=\"urn:x\" lat=\"5\" lon=\"6\"/></extensions>"
           "</trkpt></trkseg></trk>"),
       "3 4", "-"},
      {"elements out of place, however deep, add no points",
       gpx("<metadata><trk><trkseg>" + pt("trkpt", "9", "9") +
           "</trkseg></trk></metadata><trk><name>" + pt("trkpt", "9", "8") +
           "</name><trkseg><trkpt lat=\"1\" lon=\"2\"><ele>1</ele>" +
           pt("trkpt", "9", "7") + "</trkpt>" + pt("trkpt", "3", "4") +
           "</trkseg><trkseg><x><trkseg>" + pt("trkpt", "9", "6") +
           "</trkseg></x>" + pt("trkpt", "5", "6") + "</trkseg></trk>"),
       "1 2;3 4|5 6", "-;-|-"},
      {"prefix and GPX 1.0 namespace",
       "<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/0\"><g:trk><g:trkseg>"
       "<g:trkpt lat=\"1\" lon=\"2\"><g:time>2024-05-01T08:30:15Z</g:time>"
       "</g:trkpt></g:trkseg></g:trk></g:gpx>",
       "1 2", "2024-05-01T08:30:15"},
      {"no namespace",
       "<gpx><trk><trkseg><trkpt lat='1' lon='2'/></trkseg></trk></gpx>", "1 2",
       "-"},
      {"comments, CDATA and entities",
       "<!DOCTYPE gpx [<!ENTITY e \"x\">]><gpx><!-- <trkpt lat=\"9\" "
       "lon=\"9\"/>"
       " --><trk><name>&e;&amp;<![CDATA[<trkpt lat=\"8\" lon=\"8\"/>]]></name>"
       "<trkseg><trkpt lat=\"&#49;\" lon=\"2\"/></trkseg></trk></gpx>",
       "1 2", "-"},
      {"times in UTC, with a fraction, with an offset, and none",
       gpx("<trk><trkseg>" +
           pt("trkpt", "1", "2", gpx_time("2024-05-01T08:30:15Z")) +
           pt("trkpt", "3", "4",
              "<ele>5</ele>" + gpx_time("2024-05-01T08:30:16.25Z")) +
           pt("trkpt", "5", "6", gpx_time("2024-05-01T11:30:17+03:00")) +
           pt("trkpt", "7", "8", "<ele>5</ele>") + "</trkseg></trk>"),
       "1 2;3 4;5 6;7 8",
       "2024-05-01T08:30:15;2024-05-01T08:30:16.250;2024-05-01T08:30:17;-"},
      {"time text in pieces: white space, comment, CDATA, reference",
       gpx("<trk><trkseg>" +
           pt("trkpt", "1", "2",
              gpx_time("\n    2024-05-01T08:<!-- c -->30:<![CDATA[1]]>&#53;Z"
                       "\n  ")) +
           "</trkseg></trk>"),
       "1 2", "2024-05-01T08:30:15"},
      {"malformed times give none silently; the first time counts",
       gpx("<trk><trkseg>" + pt("trkpt", "1", "2", gpx_time("yesterday")) +
           pt("trkpt", "3", "4", gpx_time("2024-02-30T00:00:00Z")) +
           pt("trkpt", "5", "6",
              gpx_time("2024-05-01T08:30:15." + std::string(60, '0') + "Z")) +
           pt("trkpt", "7", "8",
              gpx_time("2024-05-01T08:30:15Z") +
                  gpx_time("2024-05-01T09:00:00Z")) +
           "</trkseg></trk>"),
       "1 2;3 4;5 6;7 8", "-;-;-;2024-05-01T08:30:15"},
      {"times out of place or of skipped points go to no point",
       gpx("<trk>" + gpx_time("2024-05-01T00:00:00Z") + "<trkseg>" +
           pt("trkpt", "91", "2", gpx_time("2024-05-01T00:00:01Z")) +
           pt("trkpt", "1", "2",
              "<extensions>" + gpx_time("2024-05-01T00:00:02Z") +
                  "<x:time xmlns:x=\"urn:x\">2024-05-01T00:00:03Z</x:time>"
                  "</extensions><x:time xmlns:x=\"urn:x\">"
                  "2024-05-01T00:00:04Z</x:time>") +
           "</trkseg></trk>"),
       "1 2", "-"},
  };
  // Every case must also end without a warning, so skipped points and malformed times are dropped
  // silently.
  for (const GpxCase& c : cases) {
    TrackFile file = read_bytes(c.file);
    EXPECT_EQ(file.format, find_format("gpx")) << c.what;
    EXPECT_EQ(tracks_text(file), c.tracks) << c.what;
    EXPECT_EQ(times_text(file), c.times) << c.what;
    EXPECT_TRUE(file.warnings.empty()) << c.what;
  }
}

// Only right for ASCII input: each character becomes its byte followed by a zero byte, optionally
// behind the FF FE byte-order mark.
std::string utf16le(const std::string& ascii, bool mark) {
  std::string out = mark ? "\xFF\xFE" : "";
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

TEST(GpxReader, Utf16WithAndWithoutMark) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><gpx><trk><trkseg>"
      "<trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>";
  // The declaration says UTF-16 in both runs; the same single point must come out whether or not
  // the mark leads the bytes.
  for (bool mark : {true, false}) {
    TrackFile file = read_bytes(utf16le(text, mark));
    EXPECT_EQ(tracks_text(file), "1 2") << mark;
  }
}

// Two routes, the second empty: without the option only the route with points is counted, so
// routes_left_out is 1; with it the route becomes the first track, marked R:, keeping its second
// point's time.
TEST(GpxReader, RoutesWithAndWithoutOption) {
  const std::string file =
      gpx("<rte>" + pt("rtept", "1", "2") +
          pt("rtept", "3", "4", gpx_time("2024-05-01T08:30:15Z")) +
          "</rte><rte></rte><trk><trkseg>" + pt("trkpt", "5", "6") +
          "</trkseg></trk>");
  TrackFile without = read_bytes(file, false);
  EXPECT_EQ(tracks_text(without), "5 6");
  EXPECT_EQ(without.routes_left_out, 1);
  TrackFile with = read_bytes(file, true);
  EXPECT_EQ(tracks_text(with), "R:1 2;3 4|5 6");
  EXPECT_EQ(times_text(with), "-;2024-05-01T08:30:15|-");
  EXPECT_EQ(with.routes_left_out, 0);
}

TEST(GpxReader, CutShortKeepsPointsWithWarning) {
  const std::string whole =
      gpx("<trk><trkseg>\n" + pt("trkpt", "1", "2") + "\n" +
          pt("trkpt", "3", "4") + "\n</trkseg></trk>");
  // The first cut falls after "<trkp", inside the second point's name; the second just before
  // </trkseg>; the third three bytes from the end, leaving "</gp".
  const std::size_t cuts[] = {whole.find("<trkpt lat=\"3\"") + 5,
                              whole.find("</trkseg>"), whole.size() - 3};
  for (std::size_t cut : cuts) {
    TrackFile file = read_bytes(whole.substr(0, cut));
    // Only the start is compared: the first cut loses the second point, the other two keep it.
    EXPECT_EQ(tracks_text(file).substr(0, 3), "1 2") << cut;
    ASSERT_EQ(file.warnings.size(), 1u) << cut;
    EXPECT_NE(file.warnings[0].find("XML error at line "), std::string::npos);
  }
}

TEST(GpxReader, ErrorBeforeAnyPointIsRefused) {
  // Also where the reader passes over what an element holds.
  const std::string bad[] = {
      gpx("<trk>\n<trkseg></trk>" + pt("trkpt", "1", "2")),
      gpx("<wpt lat=\"1\" lon=\"2\">\n<ele></wpt>" + pt("trkpt", "1", "2"))};
  for (const std::string& file : bad) {
    try {
      read_bytes(file);
      ADD_FAILURE() << "no error: " << file;
    } catch (const TrackFileError& error) {
      EXPECT_STREQ(error.what(), "XML error at line 4: mismatched tag");
    }
  }
}

// Loose points on either side of a segment are not merged: the points before it, the segment and
// the points after it give three tracks in document order.
TEST(GpxReader, PointsStraightInTrkAroundSegments) {
  TrackFile file = read_bytes(gpx("<trk>" + pt("trkpt", "1", "2") + "<trkseg>" +
                                  pt("trkpt", "3", "4") + "</trkseg>" +
                                  pt("trkpt", "5", "6") + "</trk>"));
  EXPECT_EQ(tracks_text(file), "1 2|3 4|5 6");
}

// No point precedes the name holding the reference, so the reader must refuse the file with
// TrackFileError.
TEST(GpxReader, EntityExpansionIsStoppedNotFollowed) {
  // Ten levels of ten references: 10^10 bytes if expanded.
  std::string doctype = "<!DOCTYPE gpx [<!ENTITY e0 \"xxxxxxxxxx\">";
  // Entity e(i) is ten references to e(i-1), starting from ten bytes in e0.
  for (int i = 1; i <= 10; ++i) {
    std::string ref = "&e" + std::to_string(i - 1) + ";";
    doctype += "<!ENTITY e" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) doctype += ref;
    doctype += "\">";
  }
  doctype += "]>";
  EXPECT_THROW(read_bytes(doctype + "<gpx><trk><name>&e10;</name></trk></gpx>"),
               TrackFileError);
}

}  // namespace
}  // namespace tracks
