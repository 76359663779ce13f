// tracksbin from the outside: images that the converters make read back
// through tracksbin and Ralder to the same point words, and what is no
// image fails without leaving files.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/track_image.h"
#include "tests/e2e/program_runner.h"

namespace tracks {
namespace {

// Reads an example file whole in binary mode, so the converter gets its bytes as stored.
std::string source_file(const std::string& name) {
  std::ifstream in(std::string(TRACKS_EXAMPLES_DIR) + "/" + name,
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A GPX file with the points (latitude, longitude).
std::string gpx_file(const std::vector<std::pair<double, double>>& points) {
  std::string text = "<gpx><trk><trkseg>\n";
  char line[128];
  for (const auto& [lat, lon] : points) {
    // Nine decimals keep points that differ by 0.0000001 distinct in the text, as the last two of
    // edge_track do.
    std::snprintf(line, sizeof line, "<trkpt lat=\"%.9f\" lon=\"%.9f\"/>\n",
                  lat, lon);
    text += line;
  }
  return text + "</trkseg></trk></gpx>\n";
}

// The field edges, a pole, the antimeridian, and longitudes that wrap.
std::string edge_track() {
  return gpx_file({{-90, -180},
                   {-89.9999999, 179.9999999},
                   {89.9999999, -179.9999999},
                   {90, 180},
                   {0, 0},
                   {-0.0000001, 0.0000001},
                   {45, 190},
                   {-45, -370},
                   {12.3456789, -98.7654321},
                   {12.3456790, -98.7654320}});
}

// 12000 points on a spiral with gaps: thinned to 9996, in many tracks.
std::string long_track() {
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < 12000; ++i) {
    double angle = i * 0.01;
    // The radius grows by 0.00002 a point, and every 1500th point gets 0.05 more: 0.09 at i = 1500
    // against 0.03998 at i = 1499, which makes a gap.
    double radius = 0.01 + i * 0.00002 + (i % 1500 == 0 ? 0.05 : 0.0);
    points.push_back({60.0 + radius * std::sin(angle),
                      30.0 + 2.0 * radius * std::cos(angle)});
  }
  return gpx_file(points);
}

// One round trip: the converter to run, the name its input is written under, and a function that
// makes the input's bytes.
struct RoundTripCase {
  const char* label;
  const char* converter;
  const char* input_name;
  std::string (*input)();
};

std::string sample_plt() { return source_file("sample.plt"); }
std::string sample_mps() { return source_file("sample.mps"); }
std::string sample_gpx() { return source_file("sample.gpx"); }

class TracksbinTest : public ProgramTest {
 protected:
  TracksbinTest() { program_ = "tracksbin"; }

  // Starts another program, such as a converter, in the same folder dir_, so that the files it
  // writes are where tracksbin reads them.
  ProgramRun run_other(const std::string& program,
                       const std::vector<std::string>& args) const {
    return run_program(program_path(program), args, dir_);
  }
};

TEST_F(TracksbinTest, GpxRoundTripGivesBackEveryPointWord) {
  const RoundTripCase cases[] = {
      {"sample.plt", "Tarrow", "in.plt", sample_plt},
      {"sample.mps", "Keswin", "in.mps", sample_mps},
      {"sample.gpx", "Ralder", "in.gpx", sample_gpx},
      {"edges", "Ralder", "in.gpx", edge_track},
      {"12000 points", "Ralder", "in.gpx", long_track},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.label);
    write_file(c.input_name, c.input());
    ProgramRun convert = run_other(c.converter, {c.input_name, "a.bin"});
    ASSERT_EQ(0, convert.status) << convert.output;
    // Counts the " start at " lines of the converter's output, one per track; searching again from
    // at + 1 counts each one once.
    std::size_t tracks = 0;
    for (std::size_t at = convert.output.find(" start at ");
         at != std::string::npos;
         at = convert.output.find(" start at ", at + 1)) {
      ++tracks;
    }

    ProgramRun info = run({"info", "a.bin"});
    EXPECT_EQ(0, info.status);
    // The newlines on both sides keep a count such as 1 from matching "Tracks: 12".
    EXPECT_NE(std::string::npos,
              info.output.find("\nTracks: " + std::to_string(tracks) + "\n"))
        << info.output;

    ASSERT_EQ(0, run({"gpx", "a.bin", "back.gpx"}).status);
    // The GPX that tracksbin writes goes back through Ralder into b.bin, so the two images can be
    // compared point by point.
    ProgramRun back = run_other("Ralder", {"back.gpx", "b.bin", "/d0"});
    ASSERT_EQ(0, back.status) << back.output;

    const std::string a = read_file("a.bin");
    const std::string b = read_file("b.bin");
    // Both files must be exactly an image's size before they are viewed as images.
    ASSERT_EQ(TrackImage::kSize, a.size());
    ASSERT_EQ(TrackImage::kSize, b.size());
    TrackImageView first(reinterpret_cast<const unsigned char*>(a.data()));
    TrackImageView second(reinterpret_cast<const unsigned char*>(b.data()));
    ASSERT_EQ(first.point_count(), second.point_count());
    // At least two points, so that the loop below compares something.
    EXPECT_GE(first.point_count(), 2);
    for (int i = 0; i < first.point_count(); ++i) {
      ASSERT_EQ(first.longitude_field(i), second.longitude_field(i)) << i;
      // The mask keeps the low 31 bits, so latitude words that differ only in bit 31 still count
      // as equal.
      ASSERT_EQ(first.latitude_word(i) & 0x7FFFFFFFu,
                second.latitude_word(i) & 0x7FFFFFFFu)
          << i;
    }
  }
}

TEST_F(TracksbinTest, EveryOutputGoesToAFileOrStandardOutput) {
  write_file("in.plt", sample_plt());
  ASSERT_EQ(0, run_other("Tarrow", {"in.plt", "a.bin"}).status);
  // Without a file name, each output goes to standard output; with "out", it goes into that file
  // and nothing is printed. Both must give the same text.
  for (const char* command : {"gpx", "geojson", "svg"}) {
    ProgramRun to_stdout = run({command, "a.bin"});
    EXPECT_EQ(0, to_stdout.status) << command;
    ProgramRun to_file = run({command, "a.bin", "out"});
    EXPECT_EQ(0, to_file.status) << command;
    EXPECT_EQ("", to_file.output) << command;
    std::string file = read_file("out");
    // Standard output of a Windows build is in text mode; the runner turns
    // its CR LF back into LF, and the file has LF alone.
    EXPECT_EQ(to_stdout.output, file) << command;
  }
}

TEST_F(TracksbinTest, FailuresEndWithTheirStatusAndLeaveNoFile) {
  // A one-point image, so that one.bin is a valid input for the cases that fail on their arguments
  // or their output.
  TrackImage image;
  image.store_point(0, 55.75, 37.62, true);
  image.set_point_count(1);
  write_file("one.bin",
             std::string(image.bytes().begin(), image.bytes().end()));
  write_file("empty.bin", "");
  write_file("short.bin", "0123");
  write_file("kept.gpx", "kept");
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // The statuses are those of tracksbin/exit_status.h: 1 for a missing, unknown or extra argument;
  // 2 for a missing, empty, 4-byte or folder input; 4 for an input named as the output; 3 for an
  // output in a folder that does not exist.
  const Case cases[] = {
      {{}, 1},
      {{"show", "one.bin"}, 1},
      {{"gpx", "one.bin", "x.gpx", "y.gpx"}, 1},
      {{"info", "missing.bin"}, 2},
      {{"gpx", "empty.bin", "x.gpx"}, 2},
      {{"svg", "short.bin", "x.svg"}, 2},
      {{"geojson", ".", "x.json"}, 2},
      {{"gpx", "one.bin", "one.bin"}, 4},
      {{"gpx", "one.bin", "no/such/folder.gpx"}, 3},
  };
  for (const Case& c : cases) {
    std::string label = c.args.empty() ? "(none)" : c.args[0];
    if (c.args.size() > 1) label += " " + c.args[1];
    ProgramRun result = run(c.args);
    EXPECT_EQ(c.status, result.status) << label;
    EXPECT_EQ("", result.output) << label;
  }
  // No failing case may leave an output file behind.
  EXPECT_FALSE(exists("x.gpx"));
  EXPECT_FALSE(exists("x.svg"));
  EXPECT_FALSE(exists("x.json"));
  // The refused replace left one.bin byte for byte as it was written.
  EXPECT_EQ(std::string(image.bytes().begin(), image.bytes().end()),
            read_file("one.bin"));
  // --help alone ends with status 0, unlike a call with no arguments.
  EXPECT_EQ(0, run({"--help"}).status);
}

}  // namespace
}  // namespace tracks
