/*
 * Checks dropped_names on cmd.exe lines as Explorer builds them, as typed by hand, and without the
 * droplet. Checks environment_text on an unset variable and on PATH.
 */
#include "tracksbin/make/dropped_names.h"

#include <gtest/gtest.h>

namespace tracks {
namespace {

struct DropCase {
  const char* what;
  const char* line;
  std::optional<std::vector<std::string>> names;
};

class DropTest : public testing::TestWithParam<DropCase> {};

// Each case's what labels a failure.
TEST_P(DropTest, TakesEachNameWhole) {
  EXPECT_EQ(GetParam().names,
            dropped_names(GetParam().line, "tracksbin-make.cmd"))
      << GetParam().what;
}

using Names = std::vector<std::string>;

// The first case keeps &, !, %, ^ and parentheses inside names, since only blanks outside quotes
// split them. A line without the droplet, even an empty one, gives nothing rather than an empty
// list.
INSTANTIATE_TEST_SUITE_P(
    Lines, DropTest,
    testing::Values(
        DropCase{
            "as Explorer starts it",
            R"(C:\Windows\system32\cmd.exe /c ""C:\Tools\tracksbin-make.cmd" C:\t\a&b.gpx "C:\t\my trips" C:\t\x!y%z^w(1).plt")",
            Names{R"(C:\t\a&b.gpx)", R"(C:\t\my trips)",
                  R"(C:\t\x!y%z^w(1).plt)"}},
        DropCase{
            "the last name quoted",
            R"(cmd.exe /c ""C:\Tools\tracksbin-make.cmd" "C:\t\R & D.gpx"")",
            Names{R"(C:\t\R & D.gpx)"}},
        DropCase{"without quotes, any case",
                 R"(cmd /c C:\Tools\TracksBin-Make.CMD C:\a.gpx   C:\b.gpx)",
                 Names{R"(C:\a.gpx)", R"(C:\b.gpx)"}},
        DropCase{"nothing dropped", R"(cmd /c "C:\Tools\tracksbin-make.cmd")",
                 Names{}},
        DropCase{"a longer name is not the droplet",
                 R"(cmd /c "C:\Tools\my-tracksbin-make.cmd" a.gpx)",
                 std::nullopt},
        DropCase{"a console's line", R"(C:\Windows\system32\cmd.exe)",
                 std::nullopt},
        DropCase{"empty", "", std::nullopt}));

TEST(EnvironmentText, ReadsAVariable) {
  EXPECT_EQ(std::nullopt, environment_text("TRACKSBIN_NO_SUCH_VARIABLE_SET"));
  // PATH is taken to be set wherever the tests run.
  EXPECT_NE(std::nullopt, environment_text("PATH"));
}

}  // namespace
}  // namespace tracks
