/*
 * Tests run_tracksbin end to end against files in a fresh temporary folder, checking each run's
 * exit status, what it printed and which files exist afterwards. SetUp writes t.bin, a valid
 * three-point image. The run helper captures standard output and standard error in memory streams,
 * so each test compares whole texts. The tests cover malformed command lines, inputs that are not
 * a Tracks.bin, output to a file or to standard output, refusing to overwrite the input, and
 * writes that fail.
 */
#include "tracksbin/tracksbin.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/track_image.h"
#include "tracksbin/exit_status.h"

namespace tracks {
namespace {

// What one run returned, and all it printed to each stream.
struct Result {
  int status;
  std::string out, err;
};

class TracksbinTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tracksbin-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern holds the folder's real name afterwards.
    ASSERT_NE(nullptr, mkdtemp(pattern.data()));
    dir_ = pattern;
    TrackImage image;
    // The InfoSummarises test expects these three points to read back as two tracks.
    image.store_point(0, 55.75, 37.62, true);
    image.store_point(1, 55.751, 37.621, false);
    image.store_point(2, 56.0, 38.0, true);
    image.set_point_count(3);
    // Keeps the exact bytes so tests can check the input file was never altered.
    image_.assign(image.bytes().begin(), image.bytes().end());
    write("t.bin", image_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Sorted so a test can compare the folder's contents to a fixed list, whatever order the
  // directory gives.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  Result run(const std::vector<std::string>& args) const {
    char *out_text = nullptr, *err_text = nullptr;
    std::size_t out_size = 0, err_size = 0;
    // open_memstream grows its own buffer; out_text and out_size are only valid after fflush or
    // fclose.
    std::FILE* out = open_memstream(&out_text, &out_size);
    std::FILE* err = open_memstream(&err_text, &err_size);
    Result result{run_tracksbin(args, out, err), "", ""};
    // The streams are closed before their text is read, so the pointers and sizes are final.
    std::fclose(out);
    std::fclose(err);
    result.out.assign(out_text, out_size);
    result.err.assign(err_text, err_size);
    // The memory-stream buffers belong to the caller and must be released with free.
    std::free(out_text);
    std::free(err_text);
    return result;
  }

  std::string dir_;
  std::string image_;
};

TEST_F(TracksbinTest, BadCommandLinesAreUsageErrors) {
  // Covers no arguments, unknown or wrongly cased names, an empty name and each subcommand with
  // too few or too many file arguments.
  const std::vector<std::vector<std::string>> cases = {{},
                                                       {"view"},
                                                       {"info"},
                                                       {"info", "a", "b"},
                                                       {"gpx"},
                                                       {"gpx", "a", "b", "c"},
                                                       {"svg", "a", "b", "c"},
                                                       {"geojson"},
                                                       {"INFO", "a"},
                                                       {""}};
  for (const auto& args : cases) {
    Result result = run(args);
    std::string label = args.empty() ? "(none)" : args[0];
    EXPECT_EQ(kTracksbinUsage, result.status) << label;
    EXPECT_EQ("", result.out) << label;
    EXPECT_NE("", result.err) << label;
  }
}

TEST_F(TracksbinTest, HelpListsEverySubcommand) {
  Result result = run({"--help"});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  for (const char* line :
       {"tracksbin info FILE", "tracksbin gpx FILE [OUT]",
        "tracksbin geojson FILE [OUT]", "tracksbin svg FILE [OUT]"}) {
    EXPECT_NE(std::string::npos, result.out.find(line)) << line;
  }
}

// Each malformed input must fail with one line naming the file and its fault, print nothing to
// standard output and create no file.
TEST_F(TracksbinTest, WhatIsNoTracksBinFailsWithOneLine) {
  TrackImage too_many;
  too_many.set_point_count(10001);
  TrackImage negative;
  negative.set_point_count(-5);
  write("empty.bin", "");
  // 80008 bytes is the full image, so one byte short gives 80007.
  write("short.bin", image_.substr(0, 80007));
  // 80008 + 100000 trailing bytes gives the 180008 in the expected message.
  write("long.bin", image_ + std::string(100000, 'x'));
  write("count.bin",
        std::string(too_many.bytes().begin(), too_many.bytes().end()));
  write("negative.bin",
        std::string(negative.bytes().begin(), negative.bytes().end()));
  std::filesystem::create_directory(path("folder.bin"));
  const std::pair<std::string, std::string> cases[] = {
      {"missing.bin", "cannot be opened (No such file or directory)"},
      {"folder.bin", "is a folder, not a Tracks.bin"},
      {"empty.bin", "is empty, not a Tracks.bin"},
      {"short.bin", "is 80007 bytes, not a Tracks.bin of 80008"},
      {"long.bin", "is 180008 bytes, not a Tracks.bin of 80008"},
      {"count.bin",
       "has a point count of 10001, above 10000: not a Tracks.bin"},
      {"negative.bin", "has a negative point count (-5), not a Tracks.bin"},
  };
  const auto before = files();
  for (const auto& [name, problem] : cases) {
    for (const char* command : {"info", "gpx", "geojson", "svg"}) {
      Result result = run({command, path(name), path("out")});
      // info takes only one file (info a b is a usage error), so it is run again without the
      // output argument.
      if (std::string(command) == "info") result = run({command, path(name)});
      EXPECT_EQ(kTracksbinBadInput, result.status) << name << command;
      EXPECT_EQ("tracksbin: " + path(name) + ": " + problem + "\n", result.err);
      EXPECT_EQ("", result.out);
    }
  }
  // No failed run may leave an output file behind.
  EXPECT_EQ(before, files());
}

TEST_F(TracksbinTest, InfoSummarises) {
  Result result = run({"info", path("t.bin")});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  EXPECT_NE(std::string::npos, result.out.find("Tracks: 2\n")) << result.out;
}

TEST_F(TracksbinTest, OutputGoesToTheFileOrToStandardOutput) {
  for (const char* command : {"gpx", "geojson", "svg"}) {
    Result to_stdout = run({command, path("t.bin")});
    EXPECT_EQ(0, to_stdout.status) << command;
    EXPECT_NE("", to_stdout.out);
    // Pre-filled with longer text, so any leftover tail would show that the file was not replaced
    // whole.
    write("out", "an older, longer file that is replaced whole ...........");
    Result to_file = run({command, path("t.bin"), path("out")});
    EXPECT_EQ(0, to_file.status) << command;
    EXPECT_EQ("", to_file.out);
    EXPECT_EQ("", to_file.err);
    EXPECT_EQ(to_stdout.out, read("out")) << command;
  }
  // Only the two expected names may remain, so no temporary or partial file is left.
  EXPECT_EQ((std::vector<std::string>{"out", "t.bin"}), files());
}

TEST_F(TracksbinTest, NeverReplacesTheInput) {
  std::filesystem::create_directory(path("sub"));
  // The same file is named three ways, so the check has to compare the files themselves and not
  // just their spelling.
  for (const std::string& out :
       {path("t.bin"), dir_ + "/sub/../t.bin", dir_ + "/./t.bin"}) {
    Result result = run({"gpx", path("t.bin"), out});
    EXPECT_EQ(kTracksbinRefusedToReplace, result.status) << out;
    EXPECT_EQ("tracksbin: " + out + ": is the input file; not replaced\n",
              result.err);
    // The input's bytes stay unchanged after each refused run.
    EXPECT_EQ(image_, read("t.bin"));
  }
}

TEST_F(TracksbinTest, AFailedWriteLeavesNoFile) {
  std::filesystem::create_directory(path("folder"));
  // /dev/full accepts the open but fails every write with ENOSPC, so the error shows up only when
  // the output is written.
  const std::pair<std::string, std::string> cases[] = {
      {path("folder"), "cannot be written (is a folder)"},
      {path("missing/out.gpx"),
       "cannot be written (No such file or directory)"},
      {"/dev/full", "cannot be written (No space left on device)"},
  };
  for (const auto& [out, problem] : cases) {
    Result result = run({"gpx", path("t.bin"), out});
    EXPECT_EQ(kTracksbinOutputFailed, result.status) << out;
    EXPECT_EQ("tracksbin: " + out + ": " + problem + "\n", result.err);
  }
  // The failed writes left nothing in the test folder or in the folder named as output.
  EXPECT_EQ((std::vector<std::string>{"folder", "t.bin"}), files());
  EXPECT_TRUE(std::filesystem::is_empty(path("folder")));

  // The second part uses /dev/full as standard output itself, so the failure is reported as
  // standard output rather than by a file name.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(nullptr, full);
  char* err_text = nullptr;
  std::size_t err_size = 0;
  std::FILE* err = open_memstream(&err_text, &err_size);
  EXPECT_EQ(kTracksbinOutputFailed,
            run_tracksbin({"svg", path("t.bin")}, full, err));
  std::fclose(full);
  std::fclose(err);
  EXPECT_EQ("tracksbin: standard output cannot be written\n",
            std::string(err_text, err_size));
  std::free(err_text);
}

}  // namespace
}  // namespace tracks
