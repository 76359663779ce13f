/*
 * Checks detection for every row of the format table, that the manual page names each row, and
 * that read_track_file goes by content and refuses other files with the table's list. Detection
 * cases run on memory streams; TrackFileTest writes real files to the temporary directory and
 * removes them after each test.
 */
#include "formats/format_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/track_file_text.h"

namespace tracks {
namespace {

struct DetectCase {
  const char* what;
  std::string bytes;
  const char* format;  // the row's key; "" for none
};

TEST(FormatDetect, ByContent) {
  // The FIT case is only a 14-byte header with size 14 and ".FIT" at byte 8, and 80009 zero bytes,
  // one more than the image case, match no row.
  const DetectCase cases[] = {
      {"mps", std::string("MsRcd\0", 6), "mps"},
      {"mps needs its NUL", "MsRcdX", ""},
      {"plt after blank lines", "\r\n\nOziExplorer Track Point File V2\r\n",
       "plt"},
      {"plt words in other case", "oziexplorer track point file\n", ""},
      {"gpx", "<?xml version=\"1.0\"?>\n<!-- c --><gpx/>", "gpx"},
      {"gpx with prefix and BOM",
       "\xEF\xBB\xBF<p:gpx xmlns:p=\"http://www.topografix.com/GPX/1/1\">",
       "gpx"},
      {"gpx UTF-16 big-endian without mark",
       std::string("\0<\0g\0p\0x\0/\0>", 12), "gpx"},
      {"kml", "<kml xmlns=\"http://www.opengis.net/kml/2.2\">", "kml"},
      {"other XML root", "<html><gpx/></html>", ""},
      {"root named like gpx", "<gpxx/>", ""},
      {"kmz", std::string("PK\x03\x04", 4) + std::string(26, '\0'), "kmz"},
      {"fit", std::string("\x0e\x10\x00\x00\x00\x00\x00\x00.FIT\x00\x00", 14),
       "fit"},
      {"tcx", "<TrainingCenterDatabase><Activities/></TrainingCenterDatabase>",
       "tcx"},
      {"nmea", "$GPRMC,120000,A,5545.0000,N,03737.0000,E,0.0,0.0,010724,,\r\n",
       "nmea"},
      {"igc", "AXXX001\r\nHFDTE010724\r\n", "igc"},
      {"geojson", "{\"type\": \"FeatureCollection\", \"features\": []}",
       "geojson"},
      // An image is told by its size; 80008 bytes of zeros hold no point.
      {"image", std::string(80008, '\0'), "image"},
      {"one byte more than an image", std::string(80009, '\0'), ""},
      {"not XML", "lat,lon\n1,2\n", ""},
      {"empty", "", ""},
  };
  for (const DetectCase& c : cases) {
    // Row pointers are compared, so find_format("") giving nullptr stands for no format, and any
    // other key for that very row.
    EXPECT_EQ(detect_format(*memory_stream(c.bytes)), find_format(c.format))
        << c.what;
  }
}

// The manual page lists the formats by hand: each row's name must be there.
TEST(FormatTable, ManualPageNamesEveryFormat) {
  // TRACKS_SOURCE_DIR must name the source tree when built; a page that cannot be opened reads as
  // empty and fails the ASSERT.
  std::ifstream in(TRACKS_SOURCE_DIR "/man/tracksbin.1", std::ios::binary);
  const std::string page{std::istreambuf_iterator<char>(in), {}};
  ASSERT_FALSE(page.empty());
  for (const TrackFormat& format : track_formats()) {
    EXPECT_NE(page.find(format.name), std::string::npos) << format.name;
  }
}

class TrackFileTest : public ::testing::Test {
 protected:
  // The test's name in the file name keeps tests from sharing files; each path is kept so TearDown
  // removes it.
  std::string write(const std::string& name, const std::string& bytes) {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        (std::string("tracksbin-readers-") +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
         name);
    std::ofstream(path, std::ios::binary) << bytes;
    paths_.push_back(path);
    return path.string();
  }
  void TearDown() override {
    for (const auto& path : paths_) std::filesystem::remove(path);
  }
  std::vector<std::filesystem::path> paths_;
};

TEST_F(TrackFileTest, GpxNamedPltIsReadAsGpx) {
  TrackFile file = read_track_file(write("trip.plt",
                                         "<gpx><trk><trkseg><trkpt lat=\"1\" "
                                         "lon=\"2\"/></trkseg></trk></gpx>"),
                                   ReadOptions());
  // format points at a table row, so it is compared with find_format("gpx").
  EXPECT_EQ(file.format, find_format("gpx"));
  EXPECT_EQ(tracks_text(file), "1 2");
}

TEST_F(TrackFileTest, UnknownFormatAndMissingFileAreRefused) {
  const std::string paths[] = {write("notes.gpx", "just text\n"),
                               write("empty.kml", "")};
  for (const std::string& path : paths) {
    try {
      read_track_file(path, ReadOptions());
      FAIL() << path;
    } catch (const TrackFileError& error) {
      // The message lists every row's name in table order, joined by ", ".
      EXPECT_STREQ(error.what(),
                   "not a track file of a known format (read: OziExplorer "
                   ".plt, MapSource .mps, GPX, KML, KMZ, FIT, TCX, NMEA 0183, "
                   "IGC, GeoJSON, Tracks.bin)");
    }
  }
  // A path in a missing directory fails when opened, before any content is read.
  EXPECT_THROW(read_track_file("/nonexistent/dir/a.gpx", ReadOptions()),
               TrackFileError);
}

}  // namespace
}  // namespace tracks
