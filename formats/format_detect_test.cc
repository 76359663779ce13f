/*
 * Checks that detect_format picks a format from the bytes alone, and that read_track_file goes by
 * content rather than by file name. ByContent runs each case on a memory stream; TrackFileTest
 * writes real files to the temporary directory and removes them after each test.
 */
#include "formats/format_detect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/track_file_text.h"

namespace tracks {
namespace {

// format is nullopt where no known format is expected.
struct DetectCase {
  const char* what;
  std::string bytes;
  std::optional<TrackFileFormat> format;
};

TEST(FormatDetect, ByContent) {
  // The .plt line must match in case, a UTF-16 big-endian root is found without a byte-order mark,
  // and only a root named exactly gpx or kml counts, not a gpx element inside another root.
  const DetectCase cases[] = {
      {"mps", std::string("MsRcd\0", 6), TrackFileFormat::kMps},
      {"mps needs its NUL", "MsRcdX", std::nullopt},
      {"plt after blank lines", "\r\n\nOziExplorer Track Point File V2\r\n",
       TrackFileFormat::kPlt},
      {"plt words in other case", "oziexplorer track point file\n",
       std::nullopt},
      {"gpx", "<?xml version=\"1.0\"?>\n<!-- c --><gpx/>", TrackFileFormat::kGpx},
      {"gpx with prefix and BOM",
       "\xEF\xBB\xBF<p:gpx xmlns:p=\"http://www.topografix.com/GPX/1/1\">",
       TrackFileFormat::kGpx},
      {"gpx UTF-16 big-endian without mark",
       std::string("\0<\0g\0p\0x\0/\0>", 12), TrackFileFormat::kGpx},
      {"kml", "<kml xmlns=\"http://www.opengis.net/kml/2.2\">",
       TrackFileFormat::kKml},
      {"other XML root", "<html><gpx/></html>", std::nullopt},
      {"root named like gpx", "<gpxx/>", std::nullopt},
      {"not XML", "lat,lon\n1,2\n", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const DetectCase& c : cases) {
    EXPECT_EQ(detect_format(*memory_stream(c.bytes)), c.format) << c.what;
  }
}

class TrackFileTest : public ::testing::Test {
 protected:
  // The test's name goes into the file name so tests share no files; each path is kept for
  // TearDown.
  std::string write(const std::string& name, const std::string& bytes) {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        (std::string("tracksbin-readers-") +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() +
         "-" + name);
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
  TrackFile file = read_track_file(
      write("trip.plt",
            "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>"),
      ReadOptions());
  EXPECT_EQ(file.format, TrackFileFormat::kGpx);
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
      EXPECT_STREQ(error.what(),
                   "not a track file of a known format (read: OziExplorer "
                   ".plt, MapSource .mps, GPX, KML)");
    }
  }
  EXPECT_THROW(read_track_file("/nonexistent/dir/a.gpx", ReadOptions()),
               TrackFileError);
}

}  // namespace
}  // namespace tracks
