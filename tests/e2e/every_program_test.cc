// What the three converters do alike, whatever their format: the command
// line, a missing input, an input that cannot be read twice, outputs that
// cannot be opened or written, an output that replaces its input, and a
// point missing in the converting pass.  One table over the programs; each
// program's own suite holds what its format decides.
#include <string>

#include "tests/e2e/program_runner.h"
#include "tests/e2e/walks.h"

namespace tracks {
namespace {

struct ProgramCase {
  const char* program;
  const char* suffix;
  std::string (*walk)();
  const char* usage;
  const char* count_line;  // printed after the counting pass, or ""
  int pipe_status;         // for an input that cannot tell its position
  const char* pipe_message;
};

const ProgramCase kPrograms[] = {
    {"Tarrow", ".plt", tarrow_walk,
     "OziExplorer .plt to Navitel Traks.bin file converter V1.20 \n"
     "Converts an OziExplorer track (.plt) into a Navitel Tracks.bin file.\n"
     "Usage:\n"
     "Tarrow InputFile [OutPutFile] [/dTrack_Break_Distance] \n\n",
     "", 11, "Input file ftell error!\n"},
    {"Keswin", ".mps", keswin_walk,
     "Navitel .mps track to Navitel Traks.bin file converter V1.20 \n"
     "Converts the tracks of a MapSource file (.mps) into a Navitel "
     "Tracks.bin file.\n"
     "Usage:\n"
     "Keswin InputFile [OutPutFile] [/dTrack_Break_Distance] \n\n",
     "", 2, "Input file tell error!\n"},
    {"Ralder", ".gpx", ralder_walk,
     "Navitel .gpx track to Navitel Traks.bin file converter V1.20 \n"
     "Converts the track points of a GPX file (.gpx) into a Navitel "
     "Tracks.bin file.\n"
     "Usage:\n"
     "Ralder InputFile [OutPutFile] [/dTrack_Break_Distance] \n\n",
     "Number of input points: 3 \n", 11, "Input file ftell error!\n"},
};

class EveryProgramTest : public ProgramTest,
                         public testing::WithParamInterface<ProgramCase> {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    program_ = GetParam().program;
    walk_ = std::string("walk") + GetParam().suffix;
    write_file(walk_, GetParam().walk());
  }

  // What converting the walk prints after the progress lines.
  std::string converted() const {
    return GetParam().count_line + std::string(kThreeTracks);
  }

  std::string walk_;
};

TEST_P(EveryProgramTest, ConvertsTheWalk) {
  ProgramRun run = this->run({walk_, "out.bin"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(progress(walk_, "out.bin", 1000) + converted(), run.output);
  EXPECT_EQ(expected_image(kThreePoints), read_file("out.bin"));
}

TEST_P(EveryProgramTest, UsageForBadCommandLines) {
  expect_usage_for_bad_command_lines(walk_, GetParam().usage);
}

TEST_P(EveryProgramTest, MissingInput) {
  const std::string missing = std::string("missing") + GetParam().suffix;
  write_file("out.bin", "keep me");
  ProgramRun run = this->run({missing, "out.bin"});
  EXPECT_EQ(2, run.status);
  EXPECT_EQ(progress(missing, "out.bin", 1000) + "Input file open error!\n",
            run.output);
  EXPECT_EQ("keep me", read_file("out.bin"));

  run = this->run({missing});
  EXPECT_EQ(2, run.status);
  EXPECT_FALSE(exists("Tracks.bin"));

  run = this->run({"/d5"});
  EXPECT_EQ(2, run.status);
  EXPECT_EQ(progress("", "Tracks.bin", 5) + "Input file open error!\n",
            run.output);
  EXPECT_FALSE(exists("Tracks.bin"));
}

TEST_P(EveryProgramTest, APipeCannotBeReadTwice) {
  write_file("out.bin", "keep me");
  const std::string pipe = std::string("pipe") + GetParam().suffix;
  ProgramRun run =
      run_with_named_pipe(pipe, GetParam().walk(), {pipe, "out.bin"});
  EXPECT_EQ(GetParam().pipe_status, run.status);
  EXPECT_EQ(progress(pipe, "out.bin", 1000) + GetParam().pipe_message,
            run.output);
  EXPECT_EQ("keep me", read_file("out.bin"));
}

TEST_P(EveryProgramTest, OutputThatCannotBeOpenedOrWritten) {
  expect_output_failures(walk_, converted());
}

TEST_P(EveryProgramTest, OutputMayReplaceTheInput) {
  ProgramRun run = this->run({walk_, walk_});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(expected_image(kThreePoints), read_file(walk_));
}

// The one way the tests reach status 13 from outside: ShortSecondPass runs
// the program with a source that comes up one point short the second time.
TEST_P(EveryProgramTest, AnInputCutShortBetweenThePassesEndsWithStatus13) {
  write_file("out.bin", "keep me");
  ProgramRun run = run_program(program_path("ShortSecondPass"),
                               {GetParam().program, walk_, "out.bin"}, dir_);
  EXPECT_EQ(13, run.status);
  EXPECT_EQ(progress(walk_, "out.bin", 1000) + GetParam().count_line +
                "Track 1 start at 55.750000 , 37.620000 \n"
                "Input file read error (-1)!\nnum=1\n",
            run.output);
  EXPECT_EQ("keep me", read_file("out.bin"));
}

INSTANTIATE_TEST_SUITE_P(Programs, EveryProgramTest,
                         testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ProgramCase>& info) {
                           return std::string(info.param.program);
                         });

}  // namespace
}  // namespace tracks
