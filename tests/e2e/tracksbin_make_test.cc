// tracksbin make from the outside, on Linux and under Wine alike: the image
// of one small file is the converter's to the byte, files merge in order,
// an existing image is replaced, and refusals leave every file as it was.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/track_image.h"
#include "tests/e2e/program_runner.h"

namespace tracks {
namespace {

std::string example(const std::string& name) {
  std::ifstream in(std::string(TRACKS_EXAMPLES_DIR) + "/" + name,
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class TracksbinMakeTest : public ProgramTest {
 protected:
  TracksbinMakeTest() { program_ = "tracksbin"; }

  void SetUp() override {
    ProgramTest::SetUp();
    for (const char* name : {"sample.plt", "sample.mps", "sample.gpx"}) {
      write_file(name, example(name));
    }
  }

  int tracks_of(const std::string& image_name) const {
    std::string image = read_file(image_name);
    if (image.size() != TrackImage::kSize) return -1;
    TrackImageView view(reinterpret_cast<const unsigned char*>(image.data()));
    int tracks = 0;
    for (int i = 0; i < view.point_count(); ++i) {
      tracks += view.slot(i).starts_track;
    }
    return tracks;
  }
};

// A file under the budget whose segments are only the converter's breaks.
TEST_F(TracksbinMakeTest, OneFileGivesTheConvertersImage) {
  const std::pair<const char*, const char*> cases[] = {
      {"sample.plt", "Tarrow"}, {"sample.mps", "Keswin"},
      {"sample.gpx", "Ralder"}};
  for (const auto& [input, converter] : cases) {
    SCOPED_TRACE(input);
    ProgramRun converted =
        run_program(program_path(converter), {input, "conv.bin"}, dir_);
    ASSERT_EQ(0, converted.status);
    ProgramRun made = run({"make", "-o", "made.bin", input});
    ASSERT_EQ(0, made.status) << made.output;
    EXPECT_EQ(read_file("conv.bin"), read_file("made.bin"));
  }
}

TEST_F(TracksbinMakeTest, MergesInOrderAndReplacesAnImage) {
  ProgramRun first = run({"make", "sample.gpx"});
  ASSERT_EQ(0, first.status) << first.output;
  int gpx_tracks = tracks_of("Tracks.bin");
  ProgramRun all = run({"make", "sample.plt", "sample.mps", "sample.gpx"});
  ASSERT_EQ(0, all.status) << all.output;
  EXPECT_NE(std::string::npos, all.output.find("sample.plt: OziExplorer .plt"));
  EXPECT_LT(all.output.find("sample.plt:"), all.output.find("sample.mps:"));
  EXPECT_LT(all.output.find("sample.mps:"), all.output.find("sample.gpx:"));
  EXPECT_NE(std::string::npos, all.output.find("Tracks.bin\n"));
  EXPECT_GT(tracks_of("Tracks.bin"), gpx_tracks);
}

TEST_F(TracksbinMakeTest, RefusalsLeaveEveryFileAsItWas) {
  write_file("notes.txt", "my notes");
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{"make", "-o", "out.bin", "sample.gpx", "notes.txt"}, 2},
      {{"make", "-o", "notes.txt", "sample.gpx"}, 4},
      {{"make", "-o", "./sample.gpx", "sample.gpx"}, 4},
      {{"make", "--force", "-o", "sample.gpx", "sample.plt", "sample.gpx"}, 4},
      {{"make", "-d", "ten", "sample.gpx"}, 1},
  };
  for (const Case& c : cases) {
    ProgramRun result = run(c.args);
    EXPECT_EQ(c.status, result.status) << c.args[2];
  }
  // Windows file names ignore case: this too is the input.
  if (through_launcher()) {
    EXPECT_EQ(4, run({"make", "-o", "SAMPLE.GPX", "sample.gpx"}).status);
  }
  EXPECT_EQ("my notes", read_file("notes.txt"));
  EXPECT_EQ(example("sample.gpx"), read_file("sample.gpx"));
  EXPECT_FALSE(exists("out.bin"));
  EXPECT_FALSE(exists("Tracks.bin"));
}

TEST_F(TracksbinMakeTest, ReadsNamesInAnyAlphabet) {
  write_file("день 1.gpx", example("sample.gpx"));
  ProgramRun made = run({"make", "-o", "треки.bin", "день 1.gpx"});
  EXPECT_EQ(0, made.status) << made.output;
  EXPECT_EQ(TrackImage::kSize, read_file("треки.bin").size());
}

}  // namespace
}  // namespace tracks
