/*
 * Tests wildcard_matches, converter_break_distance and input_files, the last on real files. Folder
 * gives each test its own folder under the system's temporary folder, named after the test. It
 * clears that folder when made and removes it when destroyed, so no file carries over between
 * tests or runs.
 */
#include "tracksbin/make/input_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tracksbin/exit_status.h"

namespace tracks {
namespace {

namespace fs = std::filesystem;

struct MatchCase {
  const char* pattern;
  const char* name;
  bool ignore_case;
  bool matches;
};

class MatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchTest, MatchesAsAShellWould) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(c.matches, wildcard_matches(c.pattern, c.name, c.ignore_case))
      << c.pattern << " " << c.name;
}

// "*a*a*a*b" against twenty a's must fail after the star steps back many times. The last three
// cases check UTF-8: a two-byte letter is one ?, and case folding touches only ASCII letters.
INSTANTIATE_TEST_SUITE_P(
    Patterns, MatchTest,
    testing::Values(MatchCase{"*.gpx", "walk.gpx", false, true},
                    MatchCase{"*.gpx", "walk.gpx.bak", false, false},
                    MatchCase{"*.gpx", ".gpx", false, true},
                    MatchCase{"*.gpx", "walk.GPX", false, false},
                    MatchCase{"*.gpx", "walk.GPX", true, true},
                    MatchCase{"day?.plt", "day1.plt", false, true},
                    MatchCase{"day?.plt", "day12.plt", false, false},
                    MatchCase{"day?.plt", "day.plt", false, false},
                    MatchCase{"d*y*.plt", "day 1 of may.plt", false, true},
                    MatchCase{"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaa", false, false},
                    MatchCase{"*", "", false, true},
                    MatchCase{"?", "", false, false},
                    MatchCase{"", "", false, true},
                    MatchCase{"", "a", false, false},
                    MatchCase{"**", "anything", false, true},
                    // A letter of two bytes is one character.
                    MatchCase{"?.gpx", "\xD0\xB4.gpx", false, true},
                    MatchCase{"??.gpx", "\xD0\xB4.gpx", false, false},
                    MatchCase{"\xD0\x94*", "\xD0\xB4.gpx", true, false}));

struct DistanceCase {
  const char* arg;
  std::optional<std::string> value;
};

class DistanceTest : public testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceTest, TakesTheConvertersSpelling) {
  EXPECT_EQ(GetParam().value, converter_break_distance(GetParam().arg))
      << GetParam().arg;
}

// "/dx" still gives "x", since only the spelling is checked here. "/d" has no value,
// "/data/walk.gpx" is a path and "--routes" has no d second.
INSTANTIATE_TEST_SUITE_P(
    Arguments, DistanceTest,
    testing::Values(DistanceCase{"/d500", "500"}, DistanceCase{"/D500", "500"},
                    DistanceCase{"-d500", "500"}, DistanceCase{"-D0", "0"},
                    DistanceCase{"/dx", "x"}, DistanceCase{"/d", std::nullopt},
                    DistanceCase{"-d", std::nullopt},
                    DistanceCase{"/data/walk.gpx", std::nullopt},
                    DistanceCase{"/x500", std::nullopt},
                    DistanceCase{"walk.gpx", std::nullopt},
                    DistanceCase{"--routes", std::nullopt}));

// A folder of its own, removed afterwards.
class Folder {
 public:
  Folder() {
    path_ =
        fs::temp_directory_path() /
        ("tracksbin-names-" +
         std::string(
             testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clearing first removes what a run that stopped early left behind.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Folder() { fs::remove_all(path_); }
  std::string operator/(const std::string& name) const {
    // The joined path comes back in the platform's own form.
    return (path_ / name).string();
  }
  std::string add(const std::string& name) const {
    // Each file holds its own name, so none is empty.
    std::ofstream(path_ / name) << name;
    return *this / name;
  }

 private:
  fs::path path_;
};

// Files whose names end in ".gpx" or ".plt" are of a known format here.
bool known(const std::string& path) {
  // Only the ending counts, in that case, so "a.GPX" is not of a known format here.
  return path.ends_with(".gpx") || path.ends_with(".plt");
}

std::vector<std::string> names(const InputFiles& files) {
  std::vector<std::string> result;
  for (const InputFile& file : files.files) result.push_back(file.name);
  return result;
}

// notes.txt counts as passed over. inner/c.gpx is left out because only files directly in the
// folder count. input_files joins with the platform's separator, hence sep.
TEST(InputFiles, AFolderStandsForItsTrackFilesInNameOrder) {
  Folder dir;
  fs::create_directories(dir / "trips/inner");
  dir.add("trips/b.plt");
  dir.add("trips/a.gpx");
  dir.add("trips/notes.txt");
  dir.add("trips/inner/c.gpx");
  // expand_wildcards is false, so only folder handling is tested.
  InputFiles files = input_files({dir / "trips"}, false, known);
  std::string sep(1, static_cast<char>(fs::path::preferred_separator));
  EXPECT_EQ((std::vector<std::string>{dir / "trips" + sep + "a.gpx",
                                      dir / "trips" + sep + "b.plt"}),
            names(files));
  EXPECT_TRUE(files.files[0].from_folder);
  EXPECT_EQ(1u, files.passed_over);
  EXPECT_TRUE(files.twice.empty());
}

// notes.txt is kept because it is named directly, not found in a folder. missing.gpx is kept for
// the reader to report.
TEST(InputFiles, KeepsOtherNamesAsGiven) {
  Folder dir;
  dir.add("notes.txt");
  InputFiles files =
      input_files({dir / "notes.txt", dir / "missing.gpx"}, false, known);
  EXPECT_EQ((std::vector<std::string>{dir / "notes.txt", dir / "missing.gpx"}),
            names(files));
  EXPECT_FALSE(files.files[0].from_folder);
  EXPECT_EQ(0u, files.passed_over);
}

// One file named directly, through its folder and through "..". The first name wins, and twice
// holds the other two as input_files spelled them.
TEST(InputFiles, ReadsAFileReachedTwiceOnce) {
  Folder dir;
  fs::create_directories(dir / "trips");
  std::string a = dir.add("trips/a.gpx");
  InputFiles files = input_files(
      {a, dir / "trips", dir / "trips/../trips/a.gpx"}, false, known);
  EXPECT_EQ((std::vector<std::string>{a}), names(files));
  std::string sep(1, static_cast<char>(fs::path::preferred_separator));
  EXPECT_EQ((std::vector<std::string>{dir / "trips" + sep + "a.gpx",
                                      dir / "trips/../trips/a.gpx"}),
            files.twice);
}

// With ignore_case, "*.gpx" takes a.GPX, and a.txt matches neither pattern. Each pattern's files
// are sorted, and the patterns keep their given order.
TEST(InputFiles, ExpandsPatternsWhereAsked) {
  Folder dir;
  dir.add("b.gpx");
  dir.add("a.GPX");
  dir.add("c.plt");
  dir.add("a.txt");
  InputFiles files = input_files({dir / "*.gpx", dir / "?.plt"}, true, known);
  EXPECT_EQ(
      (std::vector<std::string>{dir / "a.GPX", dir / "b.gpx", dir / "c.plt"}),
      names(files));
  // Elsewhere the shell has done it: the name stays as it is.
  files = input_files({dir / "*.gpx"}, false, known);
  EXPECT_EQ((std::vector<std::string>{dir / "*.gpx"}), names(files));
}

// The error carries kTracksbinBadInput and names the pattern as given.
TEST(InputFiles, APatternThatMatchesNothingIsAnError) {
  Folder dir;
  dir.add("a.gpx");
  try {
    input_files({dir / "*.plt"}, true, known);
    FAIL() << "no error";
  } catch (const CommandError& error) {
    EXPECT_EQ(kTracksbinBadInput, error.status());
    EXPECT_EQ(dir / "*.plt" + ": no file matches this name", error.what());
  }
}

}  // namespace
}  // namespace tracks
