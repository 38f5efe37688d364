// Program entry, the main menu and the exit, run whole on the headless backend.

#include <gtest/gtest.h>

#include "game/entry.h"
#include "game_test_support.h"
#include "platform/keyboard.h"
#include "screens/high_scores.h"

namespace {

class Entry : public ::testing::Test {
 protected:
  void SetUp() override { resetGameGlobals(); }
  void TearDown() override { resetGameGlobals(); }
  void type(std::initializer_list<const char*> names) {
    for (const char* name : names) backend_.typeWhenAwaited(*platform::keyCodeFromName(name));
  }
  int run() {
    try {
      return runQuiventa();
    } catch (const platform::ProgramExit& exit) {
      return 100 + exit.status;  // the script ran out while the program waited
    }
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
  gameState.soundOn = 0;
  // Each game is quit at its second poll.
  backend_.typeBeforePoll(2, *platform::keyCodeFromName("Esc"));
  // After each game: a key for game over, an empty name, a key for the table.
  type({"s", "y", "Enter", "Enter", "Enter", "Q"});
  EXPECT_EQ(run(), 0);
  const std::vector<platform::SpeakerEvent> on = tones();
  ASSERT_EQ(on.size(), 4u);
  for (const platform::SpeakerEvent& event : on) {
    EXPECT_EQ(event.divisor, platform::speakerDivisor(440));
  }
  // 2 ticks of tone, 1 of rest, 1, 1, 1, 1, then 4 ticks.
  const auto tick = [](uint64_t cycles) { return cycles / platform::kCyclesPerTick; };
  EXPECT_EQ(tick(on[1].cycles) - tick(on[0].cycles), 3u);
  EXPECT_EQ(tick(on[2].cycles) - tick(on[1].cycles), 2u);
  EXPECT_EQ(tick(on[3].cycles) - tick(on[2].cycles), 2u);
  EXPECT_EQ(platform::machine().polls, 16u);  // the quit step still made all its passes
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

}  // namespace
