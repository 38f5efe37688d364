// The game's command line: every option, its values and its refusals, as a table of cases.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "launch/command_line.h"

namespace {

// One command line and its outcome. Expected fields are compared one by one only when accepted,
// and errorPart only when refused.
struct Case {
  std::vector<std::string_view> arguments;
  bool accepted = true;
  CommandLine expected{};
  std::string errorPart{};  // when refused, the message names this
};

// Googletest uses this overload to name a failing case by its arguments, separated by spaces,
// instead of printing raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
  for (std::string_view argument : c.arguments) *out << argument << ' ';
}

class CommandLineCase : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineCase, ReadsOrRefuses) {
  const Case& c = GetParam();
  std::string error;
  const std::optional<CommandLine> line = parseCommandLine(c.arguments, error);
  // Streams the parser's message, so an accepted line that is refused shows why.
  ASSERT_EQ(line.has_value(), c.accepted) << error;
  if (!line) {
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    return;
  }
  EXPECT_EQ(line->help, c.expected.help);
  EXPECT_EQ(line->version, c.expected.version);
  EXPECT_EQ(line->fullscreen, c.expected.fullscreen);
  EXPECT_EQ(line->noSound, c.expected.noSound);
  EXPECT_EQ(line->seed, c.expected.seed);
  EXPECT_EQ(line->recordPath, c.expected.recordPath);
  EXPECT_EQ(line->playPath, c.expected.playPath);
  EXPECT_EQ(line->dataDirectory, c.expected.dataDirectory);
}

// A later option beats an earlier one (--fullscreen then --window). A seed is 0 to 65535, given
// either as a separate value or after "=". A bare word is an unknown option. --play refuses --seed
// and --record.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineCase,
    ::testing::Values(
        Case{.arguments = {}}, Case{.arguments = {"--help"}, .expected = {.help = true}},
        Case{.arguments = {"-h"}, .expected = {.help = true}},
        Case{.arguments = {"--version"}, .expected = {.version = true}},
        Case{.arguments = {"--fullscreen"}, .expected = {.fullscreen = true}},
        Case{.arguments = {"--window"}, .expected = {.fullscreen = false}},
        Case{.arguments = {"--fullscreen", "--window"}, .expected = {.fullscreen = false}},
        Case{.arguments = {"--no-sound"}, .expected = {.noSound = true}},
        Case{.arguments = {"--seed", "0"}, .expected = {.seed = 0}},
        Case{.arguments = {"--seed", "65535"}, .expected = {.seed = 65535}},
        Case{.arguments = {"--seed=1234"}, .expected = {.seed = 1234}},
        Case{.arguments = {"--seed", "1234", "--record", "game.qvr"},
             .expected = {.seed = 1234, .recordPath = "game.qvr"}},
        Case{.arguments = {"--play", "game.qvr", "--fullscreen"},
             .expected = {.fullscreen = true, .playPath = "game.qvr"}},
        Case{.arguments = {"--data", "/usr/share/quiventa"},
             .expected = {.dataDirectory = "/usr/share/quiventa"}},
        // Refused: unknown options, missing and bad values, options that cannot go together.
        Case{
            .arguments = {"--bogus"}, .accepted = false, .errorPart = "unknown option \"--bogus\""},
        Case{.arguments = {"game.qvr"}, .accepted = false, .errorPart = "unknown option"},
        Case{.arguments = {"--seed"}, .accepted = false, .errorPart = "needs a value"},
        Case{.arguments = {"--seed", "65536"}, .accepted = false, .errorPart = "0 to 65535"},
        Case{.arguments = {"--seed", "-1"}, .accepted = false, .errorPart = "0 to 65535"},
        Case{.arguments = {"--seed", "12x"}, .accepted = false, .errorPart = "0 to 65535"},
        Case{.arguments = {"--record="}, .accepted = false, .errorPart = "not empty"},
        Case{.arguments = {"--help=yes"}, .accepted = false, .errorPart = "takes no value"},
        Case{.arguments = {"--play", "a.qvr", "--seed", "5"},
             .accepted = false,
             .errorPart = "--play"},
        Case{.arguments = {"--play", "a.qvr", "--record", "b.qvr"},
             .accepted = false,
             .errorPart = "--play"}));

// A default CommandLine leaves the settings alone, while an explicit fullscreen = false overrides
// a stored true, so fullscreen tells "no option" from false.
TEST(CommandLine, OptionsBeatTheSettingsForTheRun) {
  platform::Settings settings;
  settings.fullscreen = true;
  settings.volumePercent = 80;
  const platform::Settings fromFile = settings;
  CommandLine line;
  applyCommandLine(line, settings);
  EXPECT_TRUE(settings == fromFile) << "no option changes nothing";
  line.fullscreen = false;
  line.noSound = true;
  applyCommandLine(line, settings);
  platform::Settings expected = fromFile;
  expected.fullscreen = false;
  // --no-sound is applied as a volume of 0, not as a separate setting.
  expected.volumePercent = 0;
  EXPECT_TRUE(settings == expected);
}

TEST(CommandLine, UsageNamesEveryOption) {
  const std::string usage = usageText();
  // Options that take a value must appear with their placeholder, e.g. "--seed N".
  for (const char* option : {"--help", "--version", "--fullscreen", "--window", "--no-sound",
                             "--seed N", "--record FILE", "--play FILE", "--data DIR"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
