// Program entry, the main menu and the exit, run whole on the headless backend.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/entry.h"
#include "game/program_reset.h"
#include "game_test_support.h"
#include "library/image_library.h"
#include "library/library_file.h"
#include "platform/pc/keyboard.h"
#include "screens/high_scores.h"
#include "screens/player_choices.h"

namespace {

class Entry : public ::testing::Test {
 protected:
  void SetUp() override { resetGameGlobals(); }
  void TearDown() override { resetGameGlobals(); }
  void type(std::initializer_list<const char*> names) {
    for (const char* name : names) backend_.typeWhenAwaited(*platform::keyCodeFromName(name));
  }
  int run() {
    const ProgramEnd end = runQuiventaOn(machine_, backend_);
    return end.byExit ? 100 + end.status : end.status;  // the script ran out while it waited
  }
  std::vector<platform::SpeakerEvent> tones() const {
    std::vector<platform::SpeakerEvent> on;
    for (const platform::SpeakerEvent& event : backend_.speakerLog()) {
      if (event.on && !event.fromSequence) on.push_back(event);
    }
    return on;
  }

  platform::Machine machine_;
  platform::HeadlessBackend backend_{0x5ABCD};
  const platform::AttachedMachine attached_{machine_, backend_};
};

TEST_F(Entry, DisplayTestFailureWritesTwoLinesAndChangesNothing) {
  backend_.setDisplayAvailable(false);
  type({"Q"});
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "This program requires a 320 x 400 MCGA graphics mode.\n"
            "With at least 2 pages of video memory.\n");
  EXPECT_EQ(kit::getVideoMode(), platform::kModeText80x25);
  EXPECT_FALSE(platform::machine().numLock);
}

TEST_F(Entry, MissingLibraryIsReportedWithItsDirectoryBeforeAnythingIsShown) {
  const gametest::LibraryDirectory empty(gametest::LibraryDirectory::Holding::kNothing);
  type({"Q"});
  ::testing::internal::CaptureStderr();
  const int status = run();
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 2);
  EXPECT_NE(message.find("\"quiventa.res\""), std::string::npos) << message;
  EXPECT_NE(message.find(empty.path().string()), std::string::npos) << message;
  EXPECT_EQ(kit::getVideoMode(), platform::kModeText80x25);
  EXPECT_EQ(platform::machine().clock.now(), 0u);  // no opening sequence, no wait
}

// An installed game's data directory, set for the length of a test.
class DataDirectory {
 public:
  explicit DataDirectory(const std::filesystem::path& path) {
    kit::setLibraryDataDirectory(path.string());
  }
  ~DataDirectory() { kit::setLibraryDataDirectory(""); }
};

TEST_F(Entry, AnInstalledGameFindsItsLibraryInItsDataDirectory) {
  const gametest::LibraryDirectory installed;
  {
    const gametest::LibraryDirectory elsewhere(gametest::LibraryDirectory::Holding::kNothing);
    const DataDirectory data(installed.path());
    type({"Q"});
    EXPECT_EQ(run(), 0);
  }
  // Neither here nor there: the message names both places.
  const gametest::LibraryDirectory empty(gametest::LibraryDirectory::Holding::kNothing);
  const DataDirectory data(empty.path() / "share");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run(), 2);
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find(empty.path().string() + " or in " + (empty.path() / "share").string()),
            std::string::npos)
      << message;
}

// A library that lacks pictures: one line at start names it and what is missing, and the game
// goes on to the menu as before; the game's own library starts without a word.
TEST_F(Entry, AnIncompleteLibraryIsToldInOneLineAndTheGameGoesOn) {
  const gametest::LibraryDirectory directory;
  type({"Q"});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  // The same library without its last picture, the high-score backdrop.
  const std::filesystem::path path = directory.path() / kGameLibraryFileName;
  std::ifstream whole(path, std::ios::binary);
  std::vector<char> bytes(std::istreambuf_iterator<char>(whole), {});
  whole.close();
  const std::string lastName = "HIGHSCRN.PCX";
  const auto last = std::search(bytes.begin(), bytes.end(), lastName.begin(), lastName.end());
  ASSERT_NE(last, bytes.end());
  bytes.erase(last, bytes.end());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  resetGameGlobals();
  type({"Q"});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "quiventa: the image library " + path.string() +
                " lacks 1 of the game's 22 pictures (HIGHSCRN.PCX); the game goes on without what "
                "is missing\n");
}

TEST_F(Entry, OtherMenuKeysOnlyRedrawUntilQThenTheStartModeReturns) {
  gametest::LibraryDirectory library;
  // ';' has the ASCII code of F1's scan code. F1 opens help until Esc, V and v the table until
  // any key.
  type({"x", ";", "Enter", "F1", "Esc", "V", "Enter", "v", "x", "H", "q"});
  int tablesShown = 0;
  gameObservers.highScoresShown = [&] { ++tablesShown; };
  EXPECT_EQ(run(), 0);
  gameObservers = GameObservers{};
  EXPECT_EQ(tablesShown, 2);
  EXPECT_EQ(kit::getVideoMode(), platform::kModeText80x25);
  EXPECT_TRUE(platform::machine().numLock);
  EXPECT_EQ(platform::machine().polls, 0u);  // no game was started
  EXPECT_TRUE(tones().empty());
  EXPECT_EQ(gameState.drawPage, 1);
}

TEST_F(Entry, SeedsFromTheLowSixteenBitsOfTheCalendarTime) {
  gametest::LibraryDirectory library;
  type({"Q"});
  EXPECT_EQ(run(), 0);
  platform::PortableRandom expected;
  expected.seed(0xABCD);
  EXPECT_EQ(kit::nextRandom(), expected.next());
}

TEST_F(Entry, StartJingleSoundsBeforeEveryGameWhateverTheSoundSwitch) {
  gametest::LibraryDirectory library;
  // The first game switches the sound off at its first poll; each game is quit at its second
  // poll, and its quit step still makes all 16 passes.
  backend_.typeBeforePoll(1, *platform::keyCodeFromName("T"));
  backend_.typeBeforePoll(2, *platform::keyCodeFromName("Esc"));
  backend_.typeBeforePoll(18, *platform::keyCodeFromName("Esc"));
  // Each game: S, Y to confirm the quit, then a key for game over, an empty name, a key for the
  // table.
  type({"s", "y", "Enter", "Enter", "Enter", "s", "y", "Enter", "Enter", "Enter", "Q"});
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(gameState.soundOn, 0);
  const std::vector<platform::SpeakerEvent> all = tones();
  std::vector<platform::SpeakerEvent> on;
  for (const platform::SpeakerEvent& event : all) {
    if (event.divisor == platform::speakerDivisor(440)) on.push_back(event);
  }
  ASSERT_EQ(on.size(), 8u);
  // The second game's jingle, with the sound switched off, is the last thing heard.
  on.erase(on.begin(), on.begin() + 4);
  EXPECT_EQ(on.back().cycles, all.back().cycles);
  // 2 ticks of tone, 1 of rest, 1, 1, 1, 1, then 4 ticks.
  const auto tick = [](uint64_t cycles) { return cycles / platform::kCyclesPerTick; };
  EXPECT_EQ(tick(on[1].cycles) - tick(on[0].cycles), 3u);
  EXPECT_EQ(tick(on[2].cycles) - tick(on[1].cycles), 2u);
  EXPECT_EQ(tick(on[3].cycles) - tick(on[2].cycles), 2u);
  EXPECT_EQ(platform::machine().polls, 32u);
}

TEST_F(Entry, AGameLeftAloneEndsWhenAllWellsAreBlockedAndTheMenuReturns) {
  gametest::LibraryDirectory library;
  int gamesEnded = 0;
  gameObservers.gameEnded = [&] { ++gamesEnded; };
  type({"S", "Enter", "Enter", "Enter", "S", "Enter", "Enter", "Enter", "Q"});
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(gamesEnded, 2);
  EXPECT_EQ(allWellsBlocked(), 1);
  // Both games entered the table under an empty name.
  EXPECT_GT(highScoreTable.entries[1].score, 0);
  EXPECT_EQ(highScoreTable.entries[2].score, 0);
  EXPECT_STREQ(highScoreTable.entries[0].name, "");
  EXPECT_EQ(kit::getVideoMode(), platform::kModeText80x25);
}

// With high_scores = saved, the program takes the kept table at start and hands the table over
// after each new entry; with the default it never calls the keeper.
class RecordingKeeper final : public HighScoreKeeper {
 public:
  void restore(HighScoreTable& table) override {
    ++restored;
    table.entries[0].score = 777777;  // what an earlier run left
    table.entries[0].level = 9;
  }
  void keep(const HighScoreTable& table) override { kept.push_back(table); }
  int restored = 0;
  std::vector<HighScoreTable> kept;
};

TEST_F(Entry, TheSavedTableIsTakenAtStartAndHandedOverAfterEachEntry) {
  gametest::LibraryDirectory library;
  // Put back as it was however the test ends: the keepers below do not outlive it.
  struct ChoicesBack {
    PlayerChoices before = playerChoices;
    ~ChoicesBack() { playerChoices = before; }
  } choicesBack;
  for (const bool saved : {true, false}) {
    SCOPED_TRACE(saved ? "saved" : "session");
    RecordingKeeper keeper;
    playerChoices.savedHighScores = saved;
    playerChoices.highScoreKeeper = &keeper;
    resetGameGlobals();
    type({"S", "Enter", "Enter", "Enter", "S", "Enter", "Enter", "Enter", "Q"});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(keeper.restored, saved ? 1 : 0);
    ASSERT_EQ(keeper.kept.size(), saved ? 2u : 0u);
    if (saved) {
      // The earlier run's best stays on top; the two games' results come under it.
      EXPECT_EQ(keeper.kept[1].entries[0].score, 777777);
      EXPECT_GT(keeper.kept[0].entries[1].score, 0);
      EXPECT_GT(keeper.kept[1].entries[2].score, 0);
    }
    playerChoices.highScoreKeeper = nullptr;
  }
}

}  // namespace
