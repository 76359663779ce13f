// tracksbin make from the outside, on Linux and under Wine alike: the image
// of one small file is the converter's to the byte, files merge in order,
// an existing image is replaced, and refusals leave every file as it was.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/track_image.h"
#include "tests/e2e/program_runner.h"

namespace tracks {
namespace {

// Reads a sample from TRACKS_EXAMPLES_DIR in binary mode, so its line ends reach the tests
// unchanged.
std::string example(const std::string& name) {
  std::ifstream in(std::string(TRACKS_EXAMPLES_DIR) + "/" + name,
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class TracksbinMakeTest : public ProgramTest {
 protected:
  // Set before SetUp so that run() and the other helpers start tracksbin. The converters are
  // started through program_path by name instead.
  TracksbinMakeTest() { program_ = "tracksbin"; }

  // The base SetUp must run first, because it makes dir_, which write_file writes into.
  void SetUp() override {
    ProgramTest::SetUp();
    for (const char* name : {"sample.plt", "sample.mps", "sample.gpx"}) {
      write_file(name, example(name));
    }
  }

  // The number of slots marked as track starts is the number of tracks in the image. A file of any
  // size other than TrackImage::kSize gives -1.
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
  // Each sample goes through the converter for its format into conv.bin, and through make; the two
  // images must match byte for byte.
  const std::pair<const char*, const char*> cases[] = {
      {"sample.plt", "Tarrow"},
      {"sample.mps", "Keswin"},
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

// make without -o writes Tracks.bin. The second run replaces it with the three files merged, which
// must hold more tracks than the GPX alone. Its report names the files in command-line order.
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

// The expected statuses are 2 for an input of no known format, 4 when the output is an existing
// non-image file or one of the inputs (even through ./ or with --force), and 1 for a distance that
// is not a number.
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
  // After all refusals the inputs are unchanged and no image exists under either name.
  EXPECT_EQ("my notes", read_file("notes.txt"));
  EXPECT_EQ(example("sample.gpx"), read_file("sample.gpx"));
  EXPECT_FALSE(exists("out.bin"));
  EXPECT_FALSE(exists("Tracks.bin"));
}

// A TCX activity of points 0.001 degrees apart at these UTC times, with
// the point at `spike` moved 3 km east.
std::string tcx(const std::vector<std::string>& times, int spike = -1) {
  // Point i lies at latitude 55 + 0.001 i, about 111 m north of the point before it.
  std::string text =
      "<?xml version=\"1.0\"?>\n<TrainingCenterDatabase xmlns=\""
      "http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\">"
      "<Activities><Activity Sport=\"Other\"><Lap><Track>\n";
  for (std::size_t i = 0; i < times.size(); ++i) {
    // A longitude of 37.05 instead of 37.0 puts the spike about 3.2 km east at latitude 55.
    const double east = static_cast<int>(i) == spike ? 37.05 : 37.0;
    text += "<Trackpoint><Time>" + times[i] +
            "</Time><Position><LatitudeDegrees>" +
            std::to_string(55.0 + 0.001 * static_cast<double>(i)) +
            "</LatitudeDegrees><LongitudeDegrees>" + std::to_string(east) +
            "</LongitudeDegrees></Position></Trackpoint>\n";
  }
  return text +
         "</Track></Lap></Activity></Activities>"
         "</TrainingCenterDatabase>\n";
}

// An evening ride past midnight UTC, next to a file without times.
TEST_F(TracksbinMakeTest, SplitsDaysOnTheClockAsked) {
  // At +03:00 the UTC times read 23:30, 23:45, 00:30, 02:30 and 03:30, so midnight falls after
  // point 2 and the first track has 2 points over 0.1 km. In UTC midnight falls after point 4,
  // giving 4 points and 3 steps of about 111 m, 0.3 km. Either way the split adds one track.
  write_file("ride.tcx", tcx({"2026-07-01T20:30:00Z", "2026-07-01T20:45:00Z",
                              "2026-07-01T21:30:00Z", "2026-07-01T23:30:00Z",
                              "2026-07-02T00:30:00Z"}));
  ProgramRun whole = run({"make", "-o", "whole.bin", "ride.tcx", "sample.mps"});
  ASSERT_EQ(0, whole.status) << whole.output;
  struct Case {
    std::vector<std::string> environment;
    std::vector<std::string> options;
    const char* clock;
    const char* first_track;
  };
  std::vector<Case> cases = {
      {{},
       {"--utc-offset", "+03:00"},
       "Times in UTC+03:00\n",
       "Track 1: 2 points, 0.1 km, 2026-07-01 23:30 to 2026-07-01 23:45\n"},
      {{},
       {"--utc-offset", "Z"},
       "Times in UTC+00:00\n",
       "Track 1: 4 points, 0.3 km, 2026-07-01 20:30 to 2026-07-01 23:30\n"},
  };
  // The machine's zone, where the C library reads TZ.
  if (!through_launcher()) {
    // In the POSIX TZ form MSK-3 the minus means east of UTC, so this zone is UTC+03:00 and must
    // split like --utc-offset +03:00.
    cases.push_back({{"TZ=MSK-3"},
                     {},
                     "Times in UTC+03:00\n",
                     "Track 1: 2 points, 0.1 km, 2026-07-01 23:30 to "
                     "2026-07-01 23:45\n"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    std::vector<std::string> args = {"make", "--split-days"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"-o", "days.bin", "ride.tcx", "sample.mps"});
    ProgramRun days = c.environment.empty()
                          ? run(args)
                          : run_in_environment(c.environment, args);
    ASSERT_EQ(0, days.status) << days.output;
    EXPECT_EQ(tracks_of("whole.bin") + 1, tracks_of("days.bin"));
    EXPECT_NE(std::string::npos,
              days.output.find("Split by time: 1 track started at local "
                               "midnight\n"))
        << days.output;
    EXPECT_NE(std::string::npos, days.output.find(c.clock)) << days.output;
    EXPECT_NE(std::string::npos, days.output.find(c.first_track))
        << days.output;
    // The file without times keeps its points and lists no times.
    EXPECT_NE(std::string::npos, days.output.find("Track 3: ")) << days.output;
    // From the first Track 3 line to the end of the output no text may hold " to ", so no later
    // track lists a time span.
    EXPECT_EQ(std::string::npos,
              days.output.substr(days.output.find("Track 3: ")).find(" to "));
  }
}

// Point i is at 10:00 plus 5 i minutes, point 11 moves to the next day, and point 5 is the spike.
// --clean drops the spike, and the span drops points 0 and 11. That leaves 9 points from 10:05 to
// 10:50, 0.009 degree of latitude or 1.0 km apart.
TEST_F(TracksbinMakeTest, CleansGapsAndDatesAndRefusesBadValues) {
  std::vector<std::string> times;
  for (int i = 0; i < 12; ++i) {
    char time[32];
    std::snprintf(time, sizeof time, "2026-07-02T10:%02d:00Z", i * 5);
    times.push_back(time);
  }
  times[11] = "2026-07-03T09:00:00Z";
  write_file("walk.tcx", tcx(times, 5));
  ProgramRun chosen =
      run({"make", "--clean", "--gap", "120", "--from", "2026-07-02T10:05",
           "--to", "2026-07-02", "--utc-offset", "+00:00", "walk.tcx"});
  ASSERT_EQ(0, chosen.status) << chosen.output;
  EXPECT_NE(std::string::npos,
            chosen.output.find("Cleaned: 1 point dropped as spikes"))
      << chosen.output;
  EXPECT_NE(std::string::npos,
            chosen.output.find("Time span: 2 points outside it left out"))
      << chosen.output;
  EXPECT_NE(std::string::npos,
            chosen.output.find("Stored: 9 points in 1 track\n"))
      << chosen.output;
  EXPECT_NE(std::string::npos,
            chosen.output.find("Track 1: 9 points, 1.0 km, 2026-07-02 10:05 "
                               "to 2026-07-02 10:50\n"))
      << chosen.output;

  // These are refused: a gap that is not a number, an offset of +14:30, day 32, a zero speed
  // limit, and a fourth track to leave out.
  const std::vector<std::string> refused[] = {
      {"make", "--gap", "soon", "walk.tcx"},
      {"make", "--utc-offset", "+14:30", "walk.tcx"},
      {"make", "--from", "2026-07-32", "walk.tcx"},
      {"make", "--clean", "--max-speed", "0", "walk.tcx"},
      {"make", "--leave-out", "4", "walk.tcx"},  // 3 tracks: the spike breaks
  };
  for (const std::vector<std::string>& args : refused) {
    SCOPED_TRACE(args[1]);
    // The run above wrote Tracks.bin, and each refused run must leave none, so the file is removed
    // before every run.
    std::remove(path("Tracks.bin").c_str());
    ProgramRun result = run(args);
    EXPECT_EQ(1, result.status);
    EXPECT_FALSE(exists("Tracks.bin"));
  }
}

// A Cyrillic name with a blank is used both as the input and as the -o value. The image only needs
// its full size.
TEST_F(TracksbinMakeTest, ReadsNamesInAnyAlphabet) {
  write_file("день 1.gpx", example("sample.gpx"));
  ProgramRun made = run({"make", "-o", "треки.bin", "день 1.gpx"});
  EXPECT_EQ(0, made.status) << made.output;
  EXPECT_EQ(TrackImage::kSize, read_file("треки.bin").size());
}

// A folder stands for its track files in name order; others in it are
// passed over, and its subfolders are not read.
TEST_F(TracksbinMakeTest, ReadsTheTrackFilesOfAFolder) {
  // The expected order sample.gpx, sample.plt matches a.gpx before b.plt in name order. notes.txt
  // is passed over here, where naming it directly fails the run, and inner/c.mps is never read.
  std::filesystem::create_directories(path("trips/inner"));
  write_file("trips/b.plt", example("sample.plt"));
  write_file("trips/a.gpx", example("sample.gpx"));
  write_file("trips/notes.txt", "my notes");
  write_file("trips/inner/c.mps", example("sample.mps"));
  ProgramRun expected =
      run({"make", "-o", "expected.bin", "sample.gpx", "sample.plt"});
  ASSERT_EQ(0, expected.status) << expected.output;
  ProgramRun made = run({"make", "-o", "made.bin", "trips"});
  ASSERT_EQ(0, made.status) << made.output;
  EXPECT_EQ(read_file("expected.bin"), read_file("made.bin"));
  EXPECT_NE(std::string::npos, made.output.find("a.gpx: GPX")) << made.output;
  EXPECT_NE(std::string::npos,
            made.output.find("Passed over in folders: 1 file of no known "
                             "format"))
      << made.output;
  // Through the folder and by name: read once.
  ProgramRun twice = run({"make", "-o", "twice.bin", "trips", "trips/a.gpx"});
  ASSERT_EQ(0, twice.status) << twice.output;
  EXPECT_EQ(read_file("expected.bin"), read_file("twice.bin"));
}

// On Windows tracksbin expands * and ?, which cmd.exe leaves to it;
// elsewhere the shell has done it and a * is part of a name.
TEST_F(TracksbinMakeTest, ExpandsPatternsOnWindows) {
  // The test folder holds one .gpx and one .plt, so *.gpx and sampl?.plt stand for the same files
  // as this baseline.
  ProgramRun expected =
      run({"make", "-o", "expected.bin", "sample.gpx", "sample.plt"});
  ASSERT_EQ(0, expected.status) << expected.output;
  ProgramRun made = run({"make", "-o", "made.bin", "*.gpx", "sampl?.plt"});
  // No .kml file exists, so both with and without pattern expansion the run ends with status 2 and
  // no image.
  ProgramRun none = run({"make", "-o", "none.bin", "*.kml"});
  EXPECT_EQ(2, none.status);
  EXPECT_FALSE(exists("none.bin"));
  if (through_launcher()) {
    ASSERT_EQ(0, made.status) << made.output;
    EXPECT_EQ(read_file("expected.bin"), read_file("made.bin"));
  } else {
    EXPECT_EQ(2, made.status);
  }
}

// Each converter-style spelling, placed before -o, must give the image that -d 50 gives.
TEST_F(TracksbinMakeTest, TakesTheConvertersBreakDistance) {
  ProgramRun expected =
      run({"make", "-o", "expected.bin", "-d", "50", "sample.gpx"});
  ASSERT_EQ(0, expected.status) << expected.output;
  for (const char* distance : {"/d50", "/D50", "-d50", "-D50"}) {
    ProgramRun made = run({"make", distance, "-o", "made.bin", "sample.gpx"});
    ASSERT_EQ(0, made.status) << distance << made.output;
    EXPECT_EQ(read_file("expected.bin"), read_file("made.bin")) << distance;
  }
}

// Without --skip-unreadable, one file of no known format fails the whole run. With it, that file
// and the missing none.gpx are reported as left out, and the image is that of sample.gpx alone.
TEST_F(TracksbinMakeTest, SkipsUnreadableFilesOnlyWhenAsked) {
  write_file("notes.txt", "my notes");
  ProgramRun strict = run({"make", "-o", "out.bin", "sample.gpx", "notes.txt"});
  EXPECT_EQ(2, strict.status);
  EXPECT_FALSE(exists("out.bin"));
  ProgramRun skipped = run({"make", "--skip-unreadable", "-o", "out.bin",
                            "sample.gpx", "notes.txt", "none.gpx"});
  ASSERT_EQ(0, skipped.status) << skipped.output;
  EXPECT_NE(std::string::npos, skipped.output.find("Left out: notes.txt: "))
      << skipped.output;
  EXPECT_NE(std::string::npos, skipped.output.find("Left out: none.gpx: "))
      << skipped.output;
  ProgramRun expected = run({"make", "-o", "expected.bin", "sample.gpx"});
  EXPECT_EQ(read_file("expected.bin"), read_file("out.bin"));
}

// The droplet hands over cmd.exe's command line, where a name without
// quotes may hold "&"; the image goes beside the first name.
TEST_F(TracksbinMakeTest, TakesTheNamesDroppedOnTheDroplet) {
  // The variable holds a cmd.exe line where R&D^1.gpx stands unquoted and "my trips" is quoted for
  // its blank. With no -o the image lands in Tracks.bin beside the first name, in the test folder.
  std::filesystem::create_directories(path("my trips"));
  write_file("R&D^1.gpx", example("sample.gpx"));
  write_file("my trips/day.plt", example("sample.plt"));
  ProgramRun expected =
      run({"make", "-o", "expected.bin", "sample.gpx", "sample.plt"});
  ASSERT_EQ(0, expected.status) << expected.output;
  ProgramRun made = run_in_environment(
      {"TRACKSBIN_DROPPED=C:\\Windows\\system32\\cmd.exe /c "
       "\"\"C:\\Tools\\tracksbin-make.cmd\" R&D^1.gpx \"my trips\"\""},
      {"make", "--skip-unreadable", "--dropped-on", "tracksbin-make.cmd"});
  ASSERT_EQ(0, made.status) << made.output;
  EXPECT_EQ(read_file("expected.bin"), read_file("Tracks.bin"));
}

}  // namespace
}  // namespace tracks
