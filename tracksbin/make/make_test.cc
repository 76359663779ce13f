/*
 * Drives the make command end to end through run_tracksbin and checks its exit status, the summary
 * written to out, the messages written to err and the slots of the image it writes. Most tests
 * hand run_tracksbin a FakeReader, so a file on disk only holds a key and the test decides which
 * TrackFile it reads as. MergeTest and SegmentTest instead write real .plt, GPX, KML and .mps text
 * and run without a reader argument. Tests that touch disk work inside a Folder, decode the
 * written image into Slot values and compare them with expected coordinate codes and start flags.
 */
#include "tracksbin/make/make.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/track_image.h"
#include "formats/format_table.h"
#include "tests/mps_file.h"
#include "tracksbin/tracksbin.h"

namespace tracks {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class Folder {
 public:
  // The folder name joins the run's random seed and the test's name, so different tests and
  // different runs do not share a folder; remove_all first clears whatever an earlier run left at
  // that path.
  Folder() {
    path_ =
        fs::temp_directory_path() /
        ("tracksbin-make-" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // create_directories builds every missing level, which matters because the names of
    // parameterized tests contain a "/".
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  // Runs even when an ASSERT returns early from the test body, so a failed test still removes its
  // files.
  ~Folder() { fs::remove_all(path_); }
  // Returns a plain string so that paths can go straight into argument vectors; dir / "" yields
  // the folder followed by a separator, which in_folder relies on.
  std::string operator/(const std::string& name) const {
    return (path_ / name).string();
  }
  // Every file in the folder with its content.
  std::map<std::string, std::string> files() const {
    // Keys are relative to the folder, so snapshots taken before and after a run compare equal;
    // folders themselves are not keys, so the empty "sub" folder of RefusalTest never shows up.
    std::map<std::string, std::string> result;
    for (const auto& entry : fs::recursive_directory_iterator(path_)) {
      if (entry.is_regular_file()) {
        result[entry.path().lexically_relative(path_).string()] =
            read(entry.path().string());
      }
    }
    return result;
  }
  // A missing file reads as an empty string, because nothing can be extracted from an unopened
  // buffer; FakeReader relies on this.
  static std::string read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Binary mode keeps the "\r\n" line ends of the .plt text byte for byte; the temporary stream is
  // flushed and closed at the end of the statement.
  static void write(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }

 private:
  fs::path path_;
};

// Input files for the runs: each file on disk holds a key into `contents`,
// which holds what a reader makes of it.  A file with no entry is of no
// known format.
class FakeReader {
 public:
  // The file's text is numbered by how many entries exist, so every added file gets distinct bytes
  // and those bytes serve as its key in contents_.
  void add(const std::string& name, TrackFile file) {
    Folder::write(name, "fake track file " + std::to_string(contents_.size()));
    contents_[Folder::read(name)] = std::move(file);
  }
  // A file already on disk (an image, say), read as `file`.
  void add_existing(const std::string& name, TrackFile file) {
    // Keys on the bytes the file holds now, so the file must be written before this call and left
    // unchanged until make reads it.
    contents_[Folder::read(name)] = std::move(file);
  }
  // The lambda captures this, so the FakeReader has to outlive the run. Lookup goes by content
  // rather than path: "./a.plt" reads like "a.plt", and a missing file reads as "" and gets the
  // unknown-format error, which is the error the missing_input refusal expects.
  InputFileReader reader() {
    return [this](const std::string& path, const ReadOptions& options) {
      auto found = contents_.find(Folder::read(path));
      if (found == contents_.end()) {
        throw TrackFileError(
            "not a track file (formats read: .plt, .mps, GPX, KML)");
      }
      // A copy, so that dropping routes here leaves the stored entry whole for later runs with
      // other options.
      TrackFile file = found->second;
      // Without include_routes every route is erased, and the predicate adds one to
      // routes_left_out per route it removes, since true adds as 1.
      if (!options.include_routes) {
        std::erase_if(file.tracks, [&](const Track& t) {
          file.routes_left_out += t.is_route;
          return t.is_route;
        });
      }
      return file;
    };
  }

 private:
  std::map<std::string, TrackFile> contents_;
};

// The exit status together with everything written to out and err.
struct MakeResult {
  int status;
  std::string out;
  std::string err;
};

// The writes leave the position at the end, so the file is rewound before it is read in 4096-byte
// chunks. The file is closed afterwards, and the caller must not use it again.
std::string captured(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, n);
  }
  std::fclose(file);
  return text;
}

// The command line of make after "make", through the program's entry.
std::vector<std::string> make_line(const std::vector<std::string>& args) {
  // Prefixing "make" sends the arguments through run_tracksbin's command dispatch, as they would
  // arrive from a command line.
  std::vector<std::string> line = {"make"};
  line.insert(line.end(), args.begin(), args.end());
  return line;
}

// Temporary files take out and err so that their text can be read back once the run has finished.
MakeResult make(FakeReader& files, const std::vector<std::string>& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  int status = run_tracksbin(make_line(args), out, err, files.reader());
  return {status, captured(out), captured(err)};
}

Track track(std::vector<GeoPoint> points, bool is_route = false) {
  return {std::move(points), is_route};
}

// A file read as the format of `key` ("plt", "gpx"...).
TrackFile file(const char* key, std::vector<Track> tracks) {
  // Fills the format from find_format, then the tracks, zero routes left out, and an empty last
  // member.
  return {find_format(key), std::move(tracks), 0, {}};
}

// An image slot: the codes of a point and its start flag.
struct Slot {
  // The coordinates as image codes, so comparisons are exact and do not depend on rounding.
  std::int64_t latitude, longitude;
  bool starts;
  // The slot a point in degrees should make.
  Slot(double latitude, double longitude, bool starts)
      : latitude(coordinate_code(latitude)),
        longitude(coordinate_code(longitude)),
        starts(starts) {}
  explicit Slot(const ImagePoint& p)
      : latitude(p.latitude_code),
        longitude(p.longitude_code),
        starts(p.starts_track) {}
  // Compares all three members, so a wrong start flag fails a test just as a wrong coordinate
  // does.
  bool operator==(const Slot&) const = default;
};
// gtest uses this to print mismatching slots; "start " marks the slots that begin a track.
void PrintTo(const Slot& s, std::ostream* os) {
  *os << (s.starts ? "start " : "") << s.latitude << "," << s.longitude;
}

std::vector<Slot> slots(const std::string& image) {
  // A wrong size fails the test and yields no slots, so the view is never built over too few
  // bytes; a missing output reads as "" and fails here.
  EXPECT_EQ(TrackImage::kSize, image.size());
  std::vector<Slot> result;
  if (image.size() != TrackImage::kSize) return result;
  TrackImageView view(reinterpret_cast<const unsigned char*>(image.data()));
  // Only the point_count slots in use are listed, so unused space in the image is never compared.
  for (int i = 0; i < view.point_count(); ++i) {
    result.push_back(Slot(view.slot(i)));
  }
  return result;
}

// A step of about 100 m.
constexpr double q = 1.0 / 1024;

// Three files with four tracks and steps of q, which is about 108.6 m (111195 m per degree divided
// by 1024), well below the default break distance. Only the starts of tracks set the flags, so
// every file's tracks begin in the order the files were given.
TEST(Make, MergesFilesInOrderEachStartingATrack) {
  Folder dir;
  FakeReader files;
  files.add(dir / "a.plt", file("plt", {track({{10, 20}, {10 + q, 20}}),
                                        track({{10 + 2 * q, 20}})}));
  files.add(dir / "b.gpx",
            file("gpx", {track({{10 + 3 * q, 20}, {10 + 4 * q, 20}})}));
  files.add(dir / "c.kml", file("kml", {track({{10 + 5 * q, 20}})}));
  MakeResult run = make(files, {"-o", dir / "T.bin", dir / "a.plt",
                                dir / "b.gpx", dir / "c.kml"});
  ASSERT_EQ(0, run.status) << run.err;
  EXPECT_EQ("", run.err);
  std::vector<Slot> expected = {
      {10, 20, true},         {10 + q, 20, false},     {10 + 2 * q, 20, true},
      {10 + 3 * q, 20, true}, {10 + 4 * q, 20, false}, {10 + 5 * q, 20, true}};
  EXPECT_EQ(expected, slots(Folder::read(dir / "T.bin")));
  // The Output line holds the canonical path, so the summary names the image by its resolved
  // absolute path and not as it was typed.
  EXPECT_EQ(dir / "a.plt: OziExplorer .plt, 2 tracks, 3 points\n" +
                dir / "b.gpx: GPX, 1 track, 2 points\n" +
                dir / "c.kml: KML, 1 track, 1 point\n" +
                "Stored: 6 points in 4 tracks\n"
                "Removed by thinning: none\n"
                "Track 1: 2 points, 0.1 km\n"
                "Track 2: 1 point, 0.0 km\n"
                "Track 3: 2 points, 0.1 km\n"
                "Track 4: 1 point, 0.0 km\n"
                "Output: " +
                fs::canonical(dir / "T.bin").string() + "\n",
            run.out);
}

// starts holds one flag for each stored point, in the order the points are stored.
struct BreakCase {
  const char* name;
  std::vector<GeoPoint> points;
  std::vector<std::string> options;
  std::vector<bool> starts;
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class BreakTest : public testing::TestWithParam<BreakCase> {};

// A step longer than the break distance starts a track; a step across the
// 180th meridian is as long as it is on the ground.
TEST_P(BreakTest, SplitsTracksAtLongSteps) {
  Folder dir;
  FakeReader files;
  files.add(dir / "walk.gpx", file("gpx", {track(GetParam().points)}));
  std::vector<std::string> args = GetParam().options;
  // The case's options come before -o and the input, so option parsing is tested ahead of file
  // names.
  args.insert(args.end(), {"-o", dir / "T.bin", dir / "walk.gpx"});
  MakeResult run = make(files, args);
  ASSERT_EQ(0, run.status) << run.err;
  std::vector<bool> starts;
  for (const Slot& s : slots(Folder::read(dir / "T.bin"))) {
    starts.push_back(s.starts);
  }
  EXPECT_EQ(GetParam().starts, starts);
}

// Steps north of 500 m, 1500 m and 900 m (at 111195 m per degree).
constexpr double m = 1.0 / 111195.48679259;
const std::vector<GeoPoint> kWalk = {
    {0, 0}, {500 * m, 0}, {2000 * m, 0}, {2900 * m, 0}};
// Steps of 0.008 degree (890 m) on the equator, of 2261, 2714 and 4070 m
// at 65 N, and one from 170 E to 170 W (2224 km).
const std::vector<GeoPoint> kChukotka = {
    {65, 179.9}, {65, 179.95}, {65, -179.99}, {65, -179.9}};

// From kWalk, the default distance splits a 1500 m step but not a 500 m one. -d 1500 keeps a step
// of exactly 1500 m, so only longer steps split, and -d 899 splits the 900 m step. -d 0 or a
// negative value turns splitting off. The east, west and from_minus_180 steps are 0.008 degree
// (890 m) across the meridian, below the default but above -d 800. In kChukotka, -d 2500 splits
// the 2714 m and 4070 m steps and keeps the 2261 m one.
INSTANTIATE_TEST_SUITE_P(
    Distances, BreakTest,
    testing::Values(
        BreakCase{"default", kWalk, {}, {true, false, true, false}},
        BreakCase{"d1500", kWalk, {"-d", "1500"}, {true, false, false, false}},
        BreakCase{"d899", kWalk, {"-d899"}, {true, false, true, true}},
        BreakCase{"off", kWalk, {"-d", "0"}, {true, false, false, false}},
        BreakCase{"negative", kWalk, {"-d", "-5"}, {true, false, false, false}},
        BreakCase{"east", {{0, 179.996}, {0, -179.996}}, {}, {true, false}},
        BreakCase{"west", {{0, -179.996}, {0, 179.996}}, {}, {true, false}},
        BreakCase{
            "from_minus_180", {{0, -180}, {0, 179.992}}, {}, {true, false}},
        BreakCase{"longer_than_the_distance",
                  {{0, 179.996}, {0, -179.996}},
                  {"-d", "800"},
                  {true, true}},
        BreakCase{
            "chukotka", kChukotka, {"-d", "5000"}, {true, false, false, false}},
        BreakCase{"chukotka_cut",
                  kChukotka,
                  {"-d", "2500"},
                  {true, false, true, true}},
        BreakCase{"wide_step",
                  {{0, 170}, {0, -170}},
                  {"-d", "1000000"},
                  {true, true}},
        BreakCase{"wide_step_off",
                  {{0, 170}, {0, -170}},
                  {"-d", "0"},
                  {true, false}}));

struct UsageCase {
  std::vector<std::string> args;
  const char* message;
};
// Prints the arguments, so a failing case shows its whole command line.
void PrintTo(const UsageCase& c, std::ostream* os) {
  for (const auto& a : c.args) *os << a << " ";
}

class UsageTest : public testing::TestWithParam<UsageCase> {};

// No Folder is needed, because every case stops before any file is read. Nothing goes to out, and
// err holds the message followed by the usage line, the same text as kMakeUsage.
TEST_P(UsageTest, RefusesWithStatusOne) {
  FakeReader files;
  MakeResult run = make(files, GetParam().args);
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("", run.out);
  EXPECT_EQ(std::string("tracksbin make: ") + GetParam().message +
                "\nusage: tracksbin make [-o OUT] [-d METRES] [--routes] "
                "[--force] FILE...\n",
            run.err);
}

// "-d -5" is accepted as a number in BreakTest, but a lone "-" is not whole metres. "--gap=0"
// shows the joined option=value form, and "--max-speed" is refused on its own unless --clean comes
// with it.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageTest,
    testing::Values(
        UsageCase{{}, "no input files"},
        UsageCase{{"-o", "x.bin"}, "no input files"},
        UsageCase{{"a.plt", "-x"}, "unknown option -x"},
        UsageCase{{"a.plt", "-d"}, "-d wants a value"},
        UsageCase{{"a.plt", "-o"}, "-o wants a value"},
        UsageCase{{"-d", "12m", "a.plt"}, "-d wants whole metres, not '12m'"},
        UsageCase{{"-d", "-", "a.plt"}, "-d wants whole metres, not '-'"},
        UsageCase{{"-d", "99999999999", "a.plt"},
                  "-d 99999999999 is out of range"},
        UsageCase{{"a.plt", "--gap"}, "--gap wants a value"},
        UsageCase{{"--gap", "ten", "a.plt"},
                  "--gap: 'ten' is no positive number of minutes "
                  "up to 10000000"},
        UsageCase{{"--gap=0", "a.plt"},
                  "--gap: '0' is no positive number of minutes "
                  "up to 10000000"},
        UsageCase{{"--utc-offset", "+15:00", "a.plt"},
                  "--utc-offset: '+15:00' is no UTC offset from -12:00 to "
                  "+14:00 (+H, +HH, +HHMM or +HH:MM)"},
        UsageCase{{"--from", "2026-02-30", "a.plt"},
                  "--from: '2026-02-30': no such date"},
        UsageCase{{"--from", "2026-07-03", "--to", "2026-07-02", "a.plt"},
                  "--to ends before --from begins: no time lies "
                  "between"},
        UsageCase{{"--max-speed", "100", "a.plt"},
                  "--max-speed goes with --clean"},
        UsageCase{{"--clean", "--max-speed", "-5", "a.plt"},
                  "--max-speed: '-5' is no positive speed in km/h up to "
                  "1000000"},
        UsageCase{{"--leave-out", "0", "a.plt"},
                  "--leave-out: '0' is no list of track numbers "
                  "such as 2,5-7"},
        UsageCase{{"--leave-out", "2,,3", "a.plt"},
                  "--leave-out: '2,,3' is no list of track "
                  "numbers such as 2,5-7"},
        UsageCase{{"--leave-out", "7-5", "a.plt"},
                  "--leave-out: 7-5 runs backwards"}));

// Only fragments are checked; the newlines around each one pin it to the start of a help line.
// Help is not an error: status 0, text on out, nothing on err.
TEST(Make, HelpGoesToStandardOutput) {
  FakeReader files;
  MakeResult run = make(files, {"--help"});
  EXPECT_EQ(0, run.status);
  for (const char* line :
       {"\n  --routes    take GPX routes as tracks too\n",
        "\n  --split-days\n              start a new track at local midnight\n",
        "\n  --utc-offset +HH:MM\n", "\n  --gap MINUTES\n",
        "\n  --from WHEN, --to WHEN\n", "\n  --clean     drop points",
        "\n  --max-speed KMH\n", "\n  --leave-out LIST\n",
        "\n  --          what follows are file names\n"}) {
    EXPECT_NE(std::string::npos, run.out.find(line)) << line;
  }
  EXPECT_EQ("", run.err);
}

// Before "--" the name "-d" would be parsed as the distance option; after it, the name is read as
// a file.
TEST(Make, TakesNamesAfterDoubleDashAsFiles) {
  Folder dir;
  FakeReader files;
  files.add(dir / "-d", file("plt", {track({{1, 2}})}));
  MakeResult run = make(files, {"-o", dir / "T.bin", "--", dir / "-d"});
  EXPECT_EQ(0, run.status) << run.err;
}

// Every refusal leaves the folder as it was: no output, no temporary file.
struct RefusalCase {
  const char* name;
  // An empty string means no OUT file exists before the run.
  std::string existing_output;    // content of OUT before the run, if any
  std::vector<std::string> args;  // before the inputs; "@" = the folder
  int status;
  std::string message;  // after "tracksbin make: "; "@" = the folder
};

// Puts the test's folder where a text says "@".
std::string in_folder(const Folder& dir, const std::string& text) {
  std::string result;
  for (char c : text) result += c == '@' ? dir / "" : std::string(1, c);
  return result;
}
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

// The snapshot taken before the run must equal the one taken after it, which shows a refusal
// leaves no output, no temporary file and no changed input.
TEST_P(RefusalTest, LeavesEveryFileAsItWas) {
  const RefusalCase& c = GetParam();
  Folder dir;
  FakeReader files;
  files.add(dir / "a.plt", file("plt", {track({{1, 2}})}));
  Folder::write(dir / "notes.txt", "not a track");
  if (!c.existing_output.empty()) Folder::write(dir / "OUT", c.existing_output);
  std::vector<std::string> args;
  // The empty "sub" folder lets "./sub/../a.plt" resolve to a.plt without adding a file to the
  // snapshot.
  fs::create_directory(dir / "sub");
  for (const std::string& a : c.args) args.push_back(in_folder(dir, a));
  auto before = dir.files();
  MakeResult run = make(files, args);
  EXPECT_EQ(c.status, run.status);
  EXPECT_EQ("tracksbin make: " + in_folder(dir, c.message) + "\n", run.err);
  EXPECT_EQ(before, dir.files());
}

// Status 2 means an input failed, 4 means a replacement was refused and 3 means the output cannot
// be written. With a bad input and an existing non-image OUT, the input's error (2) is the one
// reported. A file of exactly image size filled with 'x' is still refused, so the check looks at
// content and not only at size. An input named as OUT is refused under any spelling that resolves
// to it, even with --force.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    testing::Values(
        RefusalCase{"unknown_format",
                    "",
                    {"-o", "@OUT", "@a.plt", "@notes.txt"},
                    2,
                    "@notes.txt: not a track file (formats read: .plt, .mps, "
                    "GPX, KML); nothing was written"},
        RefusalCase{"missing_input",
                    "",
                    {"-o", "@OUT", "@a.plt", "@none.gpx"},
                    2,
                    "@none.gpx: not a track file (formats read: .plt, .mps, "
                    "GPX, KML); nothing was written"},
        // The input's problem comes first, not the output's.
        RefusalCase{"bad_input_and_output",
                    "my notes",
                    {"-o", "@OUT", "@a.plt", "@notes.txt"},
                    2,
                    "@notes.txt: not a track file (formats read: .plt, .mps, "
                    "GPX, KML); nothing was written"},
        RefusalCase{"existing_other_file",
                    "my notes",
                    {"-o", "@OUT", "@a.plt"},
                    4,
                    "@OUT: exists and is not a Tracks.bin image; it is not "
                    "replaced (--force replaces it)"},
        RefusalCase{"image_sized_but_not_an_image",
                    std::string(TrackImage::kSize, 'x'),
                    {"-o", "@OUT", "@a.plt"},
                    4,
                    "@OUT: exists and is not a Tracks.bin image; it is not "
                    "replaced (--force replaces it)"},
        RefusalCase{"input_as_output",
                    "",
                    {"-o", "@a.plt", "@a.plt"},
                    4,
                    "@a.plt: is the input file @a.plt; it is not replaced"},
        RefusalCase{"input_as_output_other_spelling",
                    "",
                    {"-o", "@./sub/../a.plt", "@a.plt"},
                    4,
                    "@./sub/../a.plt: is the input file @a.plt; it is not "
                    "replaced"},
        RefusalCase{"input_as_output_even_forced",
                    "",
                    {"--force", "-o", "@a.plt", "@a.plt"},
                    4,
                    "@a.plt: is the input file @a.plt; it is not replaced"},
        RefusalCase{"folder_missing",
                    "",
                    {"-o", "@no/such/T.bin", "@a.plt"},
                    3,
                    "@no/such/T.bin: cannot be written (No such file or "
                    "directory)"},
        RefusalCase{"output_is_folder",
                    "",
                    {"-o", "@", "@a.plt"},
                    3,
                    "@: is a folder; name the image file after -o"}));

struct ReplaceCase {
  const char* name;
  std::string existing;
  std::vector<std::string> options;
};
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceTest : public testing::TestWithParam<ReplaceCase> {};

// Afterwards the folder holds only a.plt and OUT, so no temporary file remains. OUT holds only the
// new point: the old image is replaced, not added to, because it was not named as an input.
TEST_P(ReplaceTest, ReplacesTheOldFileLeavingNoOtherFile) {
  Folder dir;
  FakeReader files;
  files.add(dir / "a.plt", file("plt", {track({{1, 2}})}));
  Folder::write(dir / "OUT", GetParam().existing);
  std::vector<std::string> args = GetParam().options;
  args.insert(args.end(), {"-o", dir / "OUT", dir / "a.plt"});
  MakeResult run = make(files, args);
  EXPECT_EQ(0, run.status) << run.err;
  auto after = dir.files();
  EXPECT_EQ(2u, after.size());
  EXPECT_EQ((std::vector<Slot>{{1, 2, true}}), slots(after["OUT"]));
}

// An image of one two-point track, (5,6) then (5,7), copied out as bytes.
std::string old_image() {
  TrackImage image;
  image.store_point(0, 5, 6, true);
  image.store_point(1, 5, 7, false);
  image.set_point_count(2);
  return std::string(image.bytes().begin(), image.bytes().end());
}

// The case named an_empty_image overwrites some of the old image's bytes with zeros and is still
// replaced without --force. A non-image file needs --force, while an empty file is replaced
// without it.
INSTANTIATE_TEST_SUITE_P(
    Outputs, ReplaceTest,
    testing::Values(ReplaceCase{"an_image", old_image(), {}},
                    ReplaceCase{
                        "an_empty_image",
                        old_image().replace(0, 1, 1, 0).replace(8, 16, 16, 0),
                        {}},
                    ReplaceCase{"other_file_forced", "notes", {"--force"}},
                    // A copy that failed holds nothing to lose.
                    ReplaceCase{"an_empty_file", "", {}}));

// The image on the device is read as an input and replaced by one that
// holds its tracks and the new ones; the summary says what became of it.
TEST(Make, AddsToTheImageItReplaces) {
  Folder dir;
  FakeReader files;
  Folder::write(dir / "Tracks.bin", old_image());
  files.add_existing(dir / "Tracks.bin",
                     file("image", {track({{5, 6}, {5, 7}})}));
  // 2024-07-01 06:30 and 2024-07-02 18:05 UTC.
  files.add(
      dir / "a.fit",
      file("fit", {track({{1, 2, 1719815400000}, {1, 2.001, 1719943500000}})}));
  MakeResult run = make(files, {"-d", "0", dir / "Tracks.bin", dir / "a.fit",
                                "-o", dir / "Tracks.bin"});
  ASSERT_EQ(0, run.status) << run.err;
  EXPECT_EQ((std::vector<Slot>{
                {5, 6, true}, {5, 7, false}, {1, 2, true}, {1, 2.001, false}}),
            slots(dir.files()["Tracks.bin"]));
  EXPECT_NE(run.out.find(dir / "a.fit" +
                         ": FIT, 1 track, 2 points, "
                         "2024-07-01 06:30 to 2024-07-02 18:05 UTC\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Replaced: an image of 2 points, read as an input: 2 "
                         "of them kept\n"),
            std::string::npos)
      << run.out;
  // Only Tracks.bin and a.fit remain once the run is done.
  EXPECT_EQ(2u, dir.files().size());  // no temporary file is left
}

// Runs three times on the same registered files. r.mps has routes but no tracks, and e.gpx has
// nothing, so the first run stops with status 5 and gives the routes as the reason. The second run
// sees only an empty file and says there are no track points. With --routes the route in r.gpx is
// stored as a track.
TEST(Make, NothingToStoreSaysWhy) {
  Folder dir;
  FakeReader files;
  files.add(dir / "r.gpx", file("gpx", {track({{1, 2}, {1, 2 + q}}, true)}));
  files.add(dir / "e.gpx", file("gpx", {}));
  // Routes that are not read: those of .mps files.
  TrackFile mps_routes = file("mps", {});
  mps_routes.routes_left_out = 1;
  files.add(dir / "r.mps", mps_routes);
  MakeResult routes =
      make(files, {"-o", dir / "T.bin", dir / "r.mps", dir / "e.gpx"});
  EXPECT_EQ(5, routes.status);
  EXPECT_EQ(dir / "r.mps: MapSource .mps, 0 tracks, 0 points; 1 route left "
                  "out (--routes takes GPX routes)\n" +
                dir / "e.gpx: GPX, 0 tracks, 0 points\n",
            routes.out);
  EXPECT_EQ(
      "tracksbin make: nothing to store: the files hold routes but no "
      "tracks; --routes takes GPX routes as tracks\n",
      routes.err);
  MakeResult empty = make(files, {"-o", dir / "T.bin", dir / "e.gpx"});
  EXPECT_EQ(5, empty.status);
  EXPECT_EQ(
      "tracksbin make: nothing to store: the files hold no track points\n",
      empty.err);
  // Neither refused run created the image.
  EXPECT_FALSE(fs::exists(dir / "T.bin"));

  MakeResult taken =
      make(files, {"--routes", "-o", dir / "T.bin", dir / "r.gpx"});
  EXPECT_EQ(0, taken.status) << taken.err;
  EXPECT_EQ((std::vector<Slot>{{1, 2, true}, {1.0, 2 + q, false}}),
            slots(Folder::read(dir / "T.bin")));
}

// 4998 two-point tracks fill the image with their ends; one point more than
// fits is refused before anything is written.
TEST(Make, RefusesTracksWhoseEndsDoNotFit) {
  struct Case {
    int two_point_tracks, single_points, status;
  };
  for (Case c : {Case{4998, 0, 0}, Case{4997, 2, 0}, Case{4998, 1, 6},
                 Case{0, 9997, 6}}) {
    Folder dir;
    FakeReader files;
    std::vector<Track> tracks;
    // Tracks are spaced q apart in longitude, so no two of them share a point.
    for (int i = 0; i < c.two_point_tracks; ++i) {
      tracks.push_back(track({{0, i * q}, {q, i * q}}));
    }
    for (int i = 0; i < c.single_points; ++i)
      tracks.push_back(track({{1, i * q}}));
    files.add(dir / "many.mps", file("mps", tracks));
    MakeResult run = make(files, {"-o", dir / "T.bin", dir / "many.mps"});
    EXPECT_EQ(c.status, run.status) << c.two_point_tracks << " " << run.err;
    if (c.status == 6) {
      int n = c.two_point_tracks + c.single_points;
      EXPECT_EQ("tracksbin make: " + std::to_string(n) + " tracks need " +
                    std::to_string(2 * c.two_point_tracks + c.single_points) +
                    " points for their first and last points, more than the "
                    "9996 an image holds\n",
                run.err);
      EXPECT_FALSE(fs::exists(dir / "T.bin"));
    } else {
      // When the ends fit exactly, every slot of the image is used.
      EXPECT_EQ(9996u, slots(Folder::read(dir / "T.bin")).size());
    }
  }
}

// Under the budget every point is stored with the codes of its degrees;
// over it the summary reports the thinning.
TEST(Make, ThinsOnlyPastTheBudget) {
  // 9996 points fill the image without thinning. 9997 removes 1 point, reported as singular. 30000
  // removes 20004 points, which the summary reports with their largest deviation.
  for (int n : {9996, 9997, 30000}) {
    Folder dir;
    FakeReader files;
    std::vector<GeoPoint> points;
    for (int i = 0; i < n; ++i) {
      // A wavy line with points that are not whole codes.
      points.push_back({55.123456789 + (i % 10) * 1e-5, 37.1 + i * 3.3e-6});
    }
    files.add(dir / "a.gpx", file("gpx", {track(points)}));
    MakeResult run = make(files, {"-o", dir / "T.bin", dir / "a.gpx"});
    ASSERT_EQ(0, run.status) << run.err;
    std::string image = Folder::read(dir / "T.bin");
    TrackImageView view(reinterpret_cast<const unsigned char*>(image.data()));
    ASSERT_EQ(std::min(n, 9996), view.point_count());
    if (n <= 9996) {
      // Without thinning every stored code matches its input point, index for index.
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(coordinate_code(points[i].latitude),
                  view.slot(i).latitude_code);
        ASSERT_EQ(coordinate_code(points[i].longitude),
                  view.slot(i).longitude_code);
      }
      EXPECT_NE(std::string::npos, run.out.find("Removed by thinning: none\n"));
    } else {
      EXPECT_NE(
          std::string::npos,
          run.out.find("Removed by thinning: " + std::to_string(n - 9996) +
                       (n == 9997 ? " point" : " points") +
                       ", largest deviation "))
          << run.out;
    }
    EXPECT_NE(std::string::npos,
              run.out.find("Stored: " + std::to_string(std::min(n, 9996)) +
                           " points in 1 track\n"));
  }
}

// With the real readers: small files of every format, written by the test.

// A point by its coordinate codes, so that every format carries it exactly.
struct CodePoint {
  // Kept as integer codes, so the test can predict the exact slot each written point produces.
  std::int32_t latitude, longitude;
};
using Segments = std::vector<std::vector<CodePoint>>;

std::string degrees(std::int32_t code) {
  char text[32];
  // Ten decimals of code_degrees, so that reading the text back gives the same code.
  std::snprintf(text, sizeof text, "%.10f", code_degrees(code));
  return text;
}

// A file of format 'p' (.plt), 'g' (GPX), 'k' (KML) or 'm' (.mps) holding
// `segments` as the format marks them.
std::string track_file(char format, const Segments& segments) {
  std::string text;
  // Each format marks segments in its own way. In .plt a third field of 1 begins a segment and 0
  // continues it; GPX uses a trkseg per segment; KML uses a Placemark LineString per segment, with
  // longitude before latitude; .mps gets one mps_file track per segment. Any letter other than p,
  // g or k gives .mps.
  switch (format) {
    case 'p':
      text =
          "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\n"
          "Altitude is in Feet\r\nReserved 3\r\n0,2,255,Trip,0,0,2,0\r\n"
          "0\r\n";
      for (const auto& segment : segments) {
        for (std::size_t i = 0; i < segment.size(); ++i) {
          text += degrees(segment[i].latitude) + "," +
                  degrees(segment[i].longitude) + (i == 0 ? ",1" : ",0") +
                  ",-777,0\r\n";
        }
      }
      return text;
    case 'g':
      text =
          "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\">"
          "<trk>";
      for (const auto& segment : segments) {
        text += "<trkseg>";
        for (const CodePoint& p : segment) {
          text += "<trkpt lat=\"" + degrees(p.latitude) + "\" lon=\"" +
                  degrees(p.longitude) + "\"/>";
        }
        text += "</trkseg>";
      }
      return text + "</trk></gpx>\n";
    case 'k':
      text =
          "<?xml version=\"1.0\"?>\n<kml xmlns=\"http://www.opengis.net/"
          "kml/2.2\"><Document>";
      for (const auto& segment : segments) {
        text += "<Placemark><LineString><coordinates>";
        for (const CodePoint& p : segment) {
          text += degrees(p.longitude) + "," + degrees(p.latitude) + ",0 ";
        }
        text += "</coordinates></LineString></Placemark>";
      }
      return text + "</Document></kml>\n";
    default:
      text = mps_file::header();
      for (const auto& segment : segments) {
        std::vector<mps_file::Semicircles> points;
        for (const CodePoint& p : segment) {
          // .mps takes the codes directly as semicircles, with no trip through degrees.
          points.push_back({p.latitude, p.longitude});
        }
        text += mps_file::track("t", points);
      }
      return text;
  }
}

// Point k of a walk north, about 110 m apart.
CodePoint walk(int k) { return {600000000 + 12000 * k, 100000000}; }

struct MergeCase {
  const char* name;
  std::string formats;  // one letter per file
};
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class MergeTest : public testing::TestWithParam<MergeCase> {};

// File i holds i % 2 + 1 segments of 2 points, on one continuous walk: only
// the files and their segments start tracks.
TEST_P(MergeTest, KeepsTheFilesAndTheirTracksInOrder) {
  Folder dir;
  const std::string& formats = GetParam().formats;
  std::vector<std::string> args = {"-o", dir / "Tracks.bin"};
  std::vector<Slot> expected;
  int k = 0;
  std::string summary;
  for (std::size_t f = 0; f < formats.size(); ++f) {
    Segments segments(f % 2 + 1);
    for (auto& segment : segments) {
      for (int i = 0; i < 2; ++i, ++k) {
        segment.push_back(walk(k));
        expected.push_back(Slot(code_degrees(walk(k).latitude),
                                code_degrees(walk(k).longitude), i == 0));
      }
    }
    std::string name = dir / ("in" + std::to_string(f) + ".dat");
    Folder::write(name, track_file(formats[f], segments));
    args.push_back(name);
  }
  MakeResult run;
  {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // Called without a reader, so the program's own readers parse the files written above.
    run.status = run_tracksbin(make_line(args), out, err);
    run.out = captured(out);
    run.err = captured(err);
  }
  ASSERT_EQ(0, run.status) << run.err;
  EXPECT_EQ("", run.err);
  EXPECT_EQ(expected, slots(Folder::read(dir / "Tracks.bin")));
  EXPECT_NE(std::string::npos,
            run.out.find("Stored: " + std::to_string(k) + " points in " +
                         std::to_string(expected.size() / 2) + " tracks\n"))
      << run.out;
}

INSTANTIATE_TEST_SUITE_P(Inputs, MergeTest,
                         testing::Values(MergeCase{"two", "pg"},
                                         MergeCase{"three", "gkm"},
                                         MergeCase{"ten", "pgkmmkgpgk"}));

struct SegmentCase {
  char format;
  const char* distance;
  int tracks;
};
void PrintTo(const SegmentCase& c, std::ostream* os) {
  *os << c.format << "_d" << c.distance;
}

class SegmentTest : public testing::TestWithParam<SegmentCase> {};

// Two segments; the first jumps 20 km halfway.  The jump starts a track
// unless -d 0; the second segment always does.
TEST_P(SegmentTest, SplitsAtSegmentsAndLongSteps) {
  Folder dir;
  Segments segments = {{walk(0), walk(1), walk(200), walk(201)},
                       {walk(202), walk(203)}};
  Folder::write(dir / "in", track_file(GetParam().format, segments));
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  int status = run_tracksbin(
      {"make", "-d", GetParam().distance, "-o", dir / "T.bin", dir / "in"}, out,
      err);
  std::string errors = captured(err);
  // Called only to close the out file; its text is not checked.
  captured(out);
  ASSERT_EQ(0, status) << errors;
  int tracks = 0;
  for (const Slot& slot : slots(Folder::read(dir / "T.bin"))) {
    tracks += slot.starts;
  }
  EXPECT_EQ(GetParam().tracks, tracks);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SegmentTest,
    testing::Values(SegmentCase{'p', "1000", 3}, SegmentCase{'p', "0", 2},
                    SegmentCase{'g', "1000", 3}, SegmentCase{'g', "0", 2},
                    SegmentCase{'k', "1000", 3}, SegmentCase{'k', "0", 2},
                    SegmentCase{'m', "1000", 3}, SegmentCase{'m', "0", 2},
                    SegmentCase{'g', "30000", 2}));

// Choosing what goes in: days, gaps, spans of time, cleaning, tracks left
// out.  The points step 0.001 degrees north (111 m), "minutes" after
// 2026-07-01 00:00 UTC.
constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kJuly1 = 1782864000000;  // 2026-07-01 00:00 UTC
constexpr std::int64_t kNone = kNoTime;

// Points step 0.001 degree north from `latitude`. A kNone minute gives a point with no time; any
// other minute becomes milliseconds after kJuly1.
Track timed_track(const std::vector<std::int64_t>& minutes,
                  double latitude = 50.0) {
  Track result;
  for (std::size_t i = 0; i < minutes.size(); ++i) {
    result.points.push_back(
        {latitude + 0.001 * static_cast<double>(i), 10.0,
         minutes[i] == kNone ? kNoTime : kJuly1 + minutes[i] * kMinute});
  }
  return result;
}

// Where the image's tracks start: one flag a stored point.
std::vector<bool> starts_of(const std::string& image) {
  std::vector<bool> starts;
  for (const Slot& s : slots(image)) starts.push_back(s.starts);
  return starts;
}

// The summary's lines from the first that begins with `first` on.
std::string lines_from(const std::string& text, const std::string& first) {
  // Searching for a newline before `first` makes the match begin a line. A miss yields "", so the
  // comparison fails and shows the whole expected text.
  std::size_t at = text.find("\n" + first);
  return at == std::string::npos ? "" : text.substr(at + 1);
}

struct ChoiceCase {
  const char* name;
  std::vector<std::string> options;
  std::vector<bool> starts;  // of the stored points
  std::string summary;       // from the first line of the choices on
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class TimeChoiceTest : public testing::TestWithParam<ChoiceCase> {};

// One track from 20:30 UTC on July 1 to 00:30 UTC on July 2, with an hour
// and a half between its second and third point.
TEST_P(TimeChoiceTest, SplitsAndKeepsAsAsked) {
  Folder dir;
  FakeReader files;
  files.add(dir / "a.fit",
            file("fit", {timed_track({20 * 60 + 30, 21 * 60, 22 * 60 + 30,
                                      23 * 60 + 30, 24 * 60 + 30})}));
  std::vector<std::string> args = GetParam().options;
  args.insert(args.end(), {"-o", dir / "T.bin", dir / "a.fit"});
  MakeResult run = make(files, args);
  ASSERT_EQ(0, run.status) << run.err;
  EXPECT_EQ(GetParam().starts, starts_of(Folder::read(dir / "T.bin")));
  EXPECT_EQ(GetParam().summary +
                "Output: " + fs::canonical(dir / "T.bin").string() + "\n",
            lines_from(run.out, GetParam().summary.substr(0, 5)));
}

// At +03:00 the local times are 23:30, 00:00, 01:30, 02:30 and 03:30, so midnight falls after the
// first point. In UTC it falls before the fifth; at -05:00 (15:30 to 19:30) it never falls. --gap
// 60 splits only the 90-minute step, and --gap 90 does not split it, so a split needs a step
// longer than the gap. A July 2 span at +03:00 starts at 21:00 UTC July 1 and leaves out only
// 20:30. 21:00 to 22:30 keeps both of its ends.
INSTANTIATE_TEST_SUITE_P(
    Options, TimeChoiceTest,
    testing::Values(
        ChoiceCase{"days_east",
                   {"--split-days", "--utc-offset", "+03:00"},
                   {true, true, false, false, false},
                   "Split by time: 1 track started at local midnight\n"
                   "Stored: 5 points in 2 tracks\n"
                   "Removed by thinning: none\n"
                   "Times in UTC+03:00\n"
                   "Track 1: 1 point, 0.0 km, 2026-07-01 23:30 to "
                   "2026-07-01 23:30\n"
                   "Track 2: 4 points, 0.3 km, 2026-07-02 00:00 to "
                   "2026-07-02 03:30\n"},
        ChoiceCase{"days_utc",
                   {"--split-days", "--utc-offset=Z"},
                   {true, false, false, false, true},
                   "Split by time: 1 track started at local midnight\n"
                   "Stored: 5 points in 2 tracks\n"
                   "Removed by thinning: none\n"
                   "Times in UTC+00:00\n"
                   "Track 1: 4 points, 0.3 km, 2026-07-01 20:30 to "
                   "2026-07-01 23:30\n"
                   "Track 2: 1 point, 0.0 km, 2026-07-02 00:30 to "
                   "2026-07-02 00:30\n"},
        ChoiceCase{"days_west_none",
                   {"--split-days", "--utc-offset", "-05:00"},
                   {true, false, false, false, false},
                   "Split by time: 0 tracks started at local midnight\n"
                   "Stored: 5 points in 1 track\n"
                   "Removed by thinning: none\n"
                   "Times in UTC-05:00\n"
                   "Track 1: 5 points, 0.4 km, 2026-07-01 15:30 to "
                   "2026-07-01 19:30\n"},
        ChoiceCase{"gap",
                   {"--gap", "60", "--utc-offset", "+0"},
                   {true, false, true, false, false},
                   "Split by time: 1 track started after a gap\n"
                   "Stored: 5 points in 2 tracks\n"
                   "Removed by thinning: none\n"
                   "Times in UTC+00:00\n"
                   "Track 1: 2 points, 0.1 km, 2026-07-01 20:30 to "
                   "2026-07-01 21:00\n"
                   "Track 2: 3 points, 0.2 km, 2026-07-01 22:30 to "
                   "2026-07-02 00:30\n"},
        ChoiceCase{"gap_of_exactly_the_step",
                   {"--gap", "90", "--split-days", "--utc-offset", "+00:00"},
                   {true, false, false, false, true},
                   "Split by time: 1 track started at local midnight, 0 "
                   "tracks started after a gap\n"
                   "Stored: 5 points in 2 tracks\n"
                   "Removed by thinning: none\n"
                   "Times in UTC+00:00\n"
                   "Track 1: 4 points, 0.3 km, 2026-07-01 20:30 to "
                   "2026-07-01 23:30\n"
                   "Track 2: 1 point, 0.0 km, 2026-07-02 00:30 to "
                   "2026-07-02 00:30\n"},
        ChoiceCase{"a_day_span",
                   {"--from", "2026-07-02", "--to", "2026-07-02",
                    "--utc-offset", "+03:00"},
                   {true, false, false, false},
                   "Time span: 1 point outside it left out, 0 points without "
                   "a time kept\n"
                   "Stored: 4 points in 1 track\n"
                   "Removed by thinning: none\n"
                   "Times in UTC+03:00\n"
                   "Track 1: 4 points, 0.3 km, 2026-07-02 00:00 to "
                   "2026-07-02 03:30\n"},
        ChoiceCase{"a_span_of_hours",
                   {"--from", "2026-07-01T21:00", "--to", "2026-07-01 22:30",
                    "--utc-offset", "+00:00"},
                   {true, false},
                   "Time span: 3 points outside it left out, 0 points without "
                   "a time kept\n"
                   "Stored: 2 points in 1 track\n"
                   "Removed by thinning: none\n"
                   "Times in UTC+00:00\n"
                   "Track 1: 2 points, 0.1 km, 2026-07-01 21:00 to "
                   "2026-07-01 22:30\n"},
        ChoiceCase{"from_only_then_days",
                   {"--from", "2026-07-01T23:00:00", "--split-days",
                    "--utc-offset", "+00:00"},
                   {true, true},
                   "Time span: 3 points outside it left out, 0 points without "
                   "a time kept\n"
                   "Split by time: 1 track started at local midnight\n"
                   "Stored: 2 points in 2 tracks\n"
                   "Removed by thinning: none\n"
                   "Times in UTC+00:00\n"
                   "Track 1: 1 point, 0.0 km, 2026-07-01 23:30 to "
                   "2026-07-01 23:30\n"
                   "Track 2: 1 point, 0.0 km, 2026-07-02 00:30 to "
                   "2026-07-02 00:30\n"}));

// A file without times next to one with them: its points stay, are
// counted, and its track lists no times.
TEST(MakeChoices, FilesWithAndWithoutTimesMix) {
  // b.fit's times are 23:00, none, 01:00 on July 2 and 00:00 on July 3. --to 2026-07-02 keeps all
  // of July 2, so only the last point is left out. The untimed points kept are a.plt's two and
  // b.fit's one. Midnight splits between the untimed point and 01:00, and a.plt's track lists no
  // times.
  Folder dir;
  FakeReader files;
  files.add(dir / "a.plt", file("plt", {timed_track({kNone, kNone}, 40)}));
  files.add(dir / "b.fit",
            file("fit", {timed_track({23 * 60, kNone, 25 * 60, 48 * 60})}));
  MakeResult run = make(
      files, {"--to", "2026-07-02", "--split-days", "--utc-offset", "+00:00",
              "-o", dir / "T.bin", dir / "a.plt", dir / "b.fit"});
  ASSERT_EQ(0, run.status) << run.err;
  // The untimed point stays with the earlier day.
  EXPECT_EQ((std::vector<bool>{true, false, true, false, true}),
            starts_of(Folder::read(dir / "T.bin")));
  EXPECT_EQ(
      "Time span: 1 point outside it left out, 3 points without a time "
      "kept\n"
      "Split by time: 1 track started at local midnight\n"
      "Stored: 5 points in 3 tracks\n"
      "Removed by thinning: none\n"
      "Times in UTC+00:00\n"
      "Track 1: 2 points, 0.1 km\n"
      "Track 2: 2 points, 0.1 km, 2026-07-01 23:00 to 2026-07-01 23:00\n"
      "Track 3: 1 point, 0.0 km, 2026-07-02 01:00 to 2026-07-02 01:00\n"
      "Output: " +
          fs::canonical(dir / "T.bin").string() + "\n",
      lines_from(run.out, "Time span"));
}

// Every point lies in 2026, so a --from in 2027 keeps nothing and the run stops with status 5
// before writing.
TEST(MakeChoices, NothingInTheSpanIsNothingToStore) {
  Folder dir;
  FakeReader files;
  files.add(dir / "a.fit", file("fit", {timed_track({0, 10})}));
  MakeResult run =
      make(files, {"--from", "2027-01-01", "-o", dir / "T.bin", dir / "a.fit"});
  EXPECT_EQ(5, run.status);
  EXPECT_NE(std::string::npos,
            run.err.find("nothing to store: no point was recorded between "
                         "--from and --to\n"))
      << run.err;
  EXPECT_FALSE(fs::exists(dir / "T.bin"));
}

// A spike 2 km off and a cloud of fixes while standing still go; a
// hairpin and an out-and-back stay whole.
TEST(MakeChoices, CleaningDropsSpikesAndRepeatsOnly) {
  Folder dir;
  FakeReader files;
  const double m = 1.0 / 111195.48679259;  // a metre north
  Track walk;                              // a point every 20 m, a second apart
  // Points are a second apart, with offsets in metres. East metres are scaled by 1.5557, close to
  // 1 / cos 50°, so that they are metres on the ground at latitude 50.
  auto at = [&](double north, double east) {
    walk.points.push_back(
        {50 + north * m, 10 + east * m * 1.5557,
         kJuly1 + static_cast<std::int64_t>(walk.points.size()) * 1000});
  };
  for (int i = 0; i < 10; ++i) at(i * 20.0, 0);
  // A point 3800 m north between points near 180 m and 200 m: 2 km off in one second, far over 300
  // km/h.
  at(90 * 20.0 + 2000, 0);  // the spike
  for (int i = 10; i < 15; ++i) at(i * 20.0, 0);
  // Six fixes alternating between 280 m and 281 m north; all six are expected to go as repeats.
  for (int i = 0; i < 6; ++i) at(280 + (i % 2), 1);  // standing still
  for (int i = 15; i < 30; ++i) at(i * 20.0, 0);
  // The hairpin and the out-and-back revisit ground at walking speed, and none of their points is
  // counted among the seven dropped.
  for (int i = 29; i >= 0; --i) at(i * 20.0, 20);      // a hairpin back
  for (int i = 1; i <= 10; ++i) at(0, 20 + i * 20.0);  // out
  for (int i = 9; i >= 1; --i) at(0, 20 + i * 20.0);   // and back
  const std::size_t n = walk.points.size();
  files.add(dir / "a.fit", file("fit", {walk}));
  MakeResult run = make(files, {"--clean", "--utc-offset", "+00:00", "-o",
                                dir / "T.bin", dir / "a.fit"});
  ASSERT_EQ(0, run.status) << run.err;
  EXPECT_NE(std::string::npos,
            run.out.find("Cleaned: 1 point dropped as spikes (over 300 km/h "
                         "or far off the track), 6 points as repeated fixes "
                         "while standing still\n"))
      << run.out;
  EXPECT_NE(std::string::npos, run.out.find("Stored: " + std::to_string(n - 7) +
                                            " points in 1 track\n"))
      << run.out;
  EXPECT_EQ(n - 7, slots(Folder::read(dir / "T.bin")).size());
}

// Tracks are left out by their numbers in the summary, which keep them.
TEST(MakeChoices, LeavesOutTracksByNumber) {
  Folder dir;
  FakeReader files;
  // Four tracks at latitudes 10, 20, 30 and 40 with 2, 3, 1 and 1 points, all without times, so
  // the summary lists no times.
  files.add(dir / "a.plt",
            file("plt", {timed_track({kNone, kNone}, 10),
                         timed_track({kNone, kNone, kNone}, 20),
                         timed_track({kNone}, 30), timed_track({kNone}, 40)}));
  struct Case {
    std::string list;
    std::vector<Slot> stored;
    std::string tracks;
  };
  const Case cases[] = {
      {"2-3",
       {{10, 10, true}, {10.001, 10, false}, {40, 10, true}},
       "Track 1: 2 points, 0.1 km\n"
       "Track 2: left out, 3 points, 0.2 km\n"
       "Track 3: left out, 1 point, 0.0 km\n"
       "Track 4: 1 point, 0.0 km\n"},
      {"4,1",
       {{20, 10, true},
        {20.001, 10, false},
        {20.002, 10, false},
        {30, 10, true}},
       "Track 1: left out, 2 points, 0.1 km\n"
       "Track 2: 3 points, 0.2 km\n"
       "Track 3: 1 point, 0.0 km\n"
       "Track 4: left out, 1 point, 0.0 km\n"},
  };
  // Both cases write T.bin. The second run replaces the image the first one wrote, and that needs
  // no --force because the file is an image. The summary still lists the left-out tracks under
  // their numbers; "4,1" shows a list may be given in any order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    MakeResult run = make(
        files, {"--leave-out", c.list, "-o", dir / "T.bin", dir / "a.plt"});
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ(c.stored, slots(Folder::read(dir / "T.bin")));
    EXPECT_EQ(c.tracks,
              lines_from(run.out, "Track 1:").substr(0, c.tracks.size()));
  }
  struct Refusal {
    std::string list;
    int status;
    std::string message;
  };
  // Numbers past the last track are usage errors (status 1) and name the valid range. Leaving out
  // all four tracks is status 5.
  const Refusal refusals[] = {
      {"3-5", 1,
       "--leave-out: there is no track 5; the tracks are numbered 1 to 4\n"
       "usage:"},
      {"9", 1,
       "--leave-out: there is no track 9; the tracks are numbered 1 to 4\n"
       "usage:"},
      {"1-4", 5, "nothing to store: --leave-out leaves out every track\n"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.list);
    MakeResult run = make(
        files, {"--leave-out", r.list, "-o", dir / "U.bin", dir / "a.plt"});
    EXPECT_EQ(r.status, run.status);
    // find returning 0 means err begins with the message, whatever follows it.
    EXPECT_EQ(0u, run.err.find("tracksbin make: " + r.message)) << run.err;
    EXPECT_FALSE(fs::exists(dir / "U.bin"));
  }
}

}  // namespace
}  // namespace tracks

namespace tracks {
namespace {

// A file of routes and no track gives its routes as tracks; a file that
// holds both gives its routes only with --routes.
TEST(Make, TakesRoutesWhereAFileHoldsNoTrack) {
  // r.gpx holds only a route, which is taken as a track even without --routes. both.gpx holds a
  // track and a route, and its route is left out unless --routes is given. With --routes both
  // files' routes are stored after their tracks, in file order.
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> inputs;
    std::vector<Slot> slots;
    std::vector<std::string> lines;  // in the summary
  };
  const Case cases[] = {
      {{},
       {"r.gpx"},
       {{1, 2, true}, {1, 2 + q, false}},
       {"r.gpx: GPX, 1 track, 2 points; routes taken as tracks\n"}},
      {{},
       {"both.gpx"},
       {{3, 4, true}},
       {"both.gpx: GPX, 1 track, 1 point; 1 route left out (--routes takes "
        "GPX routes)\n"}},
      {{"--routes"},
       {"both.gpx", "r.gpx"},
       {{3, 4, true},
        {1, 2, true},
        {1, 2 + q, false},
        {1, 2, true},
        {1, 2 + q, false}},
       {"both.gpx: GPX, 2 tracks, 3 points\n",
        "r.gpx: GPX, 1 track, 2 points\n"}},
  };
  for (const Case& c : cases) {
    Folder dir;
    FakeReader files;
    files.add(dir / "r.gpx", file("gpx", {track({{1, 2}, {1, 2 + q}}, true)}));
    files.add(
        dir / "both.gpx",
        file("gpx", {track({{3, 4}}), track({{1, 2}, {1, 2 + q}}, true)}));
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"-o", dir / "T.bin"});
    for (const std::string& name : c.inputs) args.push_back(dir / name);
    MakeResult run = make(files, args);
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ(c.slots, slots(Folder::read(dir / "T.bin")));
    for (const std::string& line : c.lines) {
      // The expected lines are prefixed with the folder path, since the summary names every input
      // by the path it was given.
      EXPECT_NE(std::string::npos, run.out.find(dir / line)) << run.out;
    }
  }
}

// Without --skip-unreadable a file that cannot be read stops the run; with
// it, the file is left out and the rest is stored.
TEST(Make, SkipsUnreadableFilesOnlyWhenAsked) {
  struct Case {
    std::vector<std::string> args;  // "@" = the folder
    int status;
    std::vector<Slot> slots;  // the image written, if any
    std::string out_line;     // a line of the summary
    std::string err;          // "@" = the folder
  };
  const std::string unknown =
      "not a track file (formats read: .plt, .mps, GPX, KML)";
  // Without the option the unknown file stops the run with status 2. With it, unknown and missing
  // files each get a "Left out:" line and a.plt is stored. If no file can be read at all, the run
  // stops with status 5.
  const Case cases[] = {
      {{"@a.plt", "@notes.txt"},
       2,
       {},
       "",
       "tracksbin make: @notes.txt: " + unknown + "; nothing was written\n"},
      {{"--skip-unreadable", "@a.plt", "@notes.txt", "@none.gpx"},
       0,
       {{1, 2, true}},
       "Left out: @notes.txt: " + unknown +
           "\nLeft out: @none.gpx: " + unknown + "\n",
       ""},
      {{"--skip-unreadable", "@notes.txt"},
       5,
       {},
       "Left out: @notes.txt",
       "tracksbin make: nothing to store: no file could be read\n"},
  };
  for (const Case& c : cases) {
    Folder dir;
    FakeReader files;
    files.add(dir / "a.plt", file("plt", {track({{1, 2}})}));
    Folder::write(dir / "notes.txt", "not a track");
    std::vector<std::string> args = {"-o", dir / "T.bin"};
    for (const std::string& a : c.args) args.push_back(in_folder(dir, a));
    MakeResult run = make(files, args);
    EXPECT_EQ(c.status, run.status);
    EXPECT_EQ(in_folder(dir, c.err), run.err);
    EXPECT_NE(std::string::npos, run.out.find(in_folder(dir, c.out_line)))
        << run.out;
    // The image exists exactly in the cases that expect slots.
    EXPECT_EQ(!c.slots.empty(), fs::exists(dir / "T.bin"));
    if (!c.slots.empty()) {
      EXPECT_EQ(c.slots, slots(Folder::read(dir / "T.bin")));
    }
  }
}

// The converters' spelling of the break distance, and a path that begins
// like it.
TEST(Make, TakesTheConvertersBreakDistance) {
  struct Case {
    std::string distance;
    int status;
    std::size_t tracks;
  };
  // The two points are about 1086 m apart in longitude at latitude 1. So d500 splits them into 2
  // tracks, while d2000 and d0 keep one, whatever the slash or dash and the letter's case. "/dx"
  // has no number and is a usage error.
  const Case cases[] = {{"/d500", 0, 2}, {"/D500", 0, 2}, {"-d500", 0, 2},
                        {"-D500", 0, 2}, {"/d0", 0, 1},   {"/d2000", 0, 1},
                        {"/dx", 1, 0}};
  for (const Case& c : cases) {
    Folder dir;
    FakeReader files;
    // Two points about 1000 m apart.
    files.add(dir / "a.plt", file("plt", {track({{1, 2}, {1, 2 + 10 * q}})}));
    MakeResult run =
        make(files, {c.distance, "-o", dir / "T.bin", dir / "a.plt"});
    EXPECT_EQ(c.status, run.status) << c.distance << run.err;
    // A refused case writes no image, so there are no slots to count.
    if (c.status != 0) continue;
    std::vector<Slot> stored = slots(Folder::read(dir / "T.bin"));
    EXPECT_EQ(c.tracks, static_cast<std::size_t>(std::count_if(
                            stored.begin(), stored.end(),
                            [](const Slot& s) { return s.starts; })))
        << c.distance;
  }
  // A name with a further "/" stays a file name.
  Folder dir;
  FakeReader files;
  // "/dx/none.gpx" is read as a file, not as the option; it has no entry in the reader, so it
  // fails with status 2 and its path in the message.
  MakeResult run = make(files, {"-o", dir / "T.bin", "/dx/none.gpx"});
  EXPECT_EQ(2, run.status);
  EXPECT_NE(std::string::npos, run.err.find("/dx/none.gpx: ")) << run.err;
}

TEST(Make, AFolderWithoutTrackFilesHoldsNothingToStore) {
  Folder dir;
  fs::create_directories(dir / "trips");
  Folder::write(dir / "trips/notes.txt", "my notes");
  FakeReader files;
  // The folder's only file has no known format, so the run stops with the status and message of
  // nothing to store, and no image is written.
  MakeResult run = make(files, {"-o", dir / "T.bin", dir / "trips"});
  EXPECT_EQ(5, run.status);
  EXPECT_EQ(
      "tracksbin make: nothing to store: the folders hold no track "
      "file of a known format\n",
      run.err);
  EXPECT_FALSE(fs::exists(dir / "T.bin"));
}

// A file named twice, or through its folder and by name, is read once.
TEST(Make, ReadsAFileGivenTwiceOnce) {
  Folder dir;
  FakeReader files;
  files.add(dir / "a.plt", file("plt", {track({{1, 2}})}));
  // "./a.plt" is the same file as a.plt. It is reported on err yet the run still succeeds, storing
  // one slot.
  MakeResult run =
      make(files, {"-o", dir / "T.bin", dir / "a.plt", dir / "./a.plt"});
  ASSERT_EQ(0, run.status) << run.err;
  EXPECT_EQ((std::vector<Slot>{{1, 2, true}}),
            slots(Folder::read(dir / "T.bin")));
  EXPECT_EQ("tracksbin make: " + dir / "./a.plt" + ": given twice; read once\n",
            run.err);
}

}  // namespace
}  // namespace tracks
