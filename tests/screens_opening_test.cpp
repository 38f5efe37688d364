// The opening: the fade's passes, the splash, title and credits in their modes and times, and the
// keys typed meanwhile.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game_test_support.h"
#include "library/picture_names.h"
#include "platform/pc/keyboard.h"
#include "screen_test_support.h"
#include "screens/opening.h"
#include "screens/player_choices.h"

namespace {

using screentest::highestComponent;
using screentest::indicesHash;

using Fade = gametest::GameFixture;

struct FadeCase {
  const char* what;
  int registerIndex;
  int component;  // 0 red, 1 green, 2 blue
  uint8_t level;
};

TEST_F(Fade, TakesOnePassPerTickUntilEveryComponentIsZeroPlusOne) {
  const FadeCase cases[] = {
      {.what = "an all-black palette: written once, one tick",
       .registerIndex = 0,
       .component = 0,
       .level = 0},
      {.what = "highest component 1", .registerIndex = 7, .component = 1, .level = 1},
      {.what = "highest component 63, in the last register's blue",
       .registerIndex = 255,
       .component = 2,
       .level = 63},
      {.what = "highest component 20, in the first register's red",
       .registerIndex = 0,
       .component = 0,
       .level = 20}};
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every other component stays below the highest: 3 in most registers.
    std::array<uint8_t, 768> palette{};
    for (uint8_t& level : palette) level = std::min<uint8_t>(c.level, 3);
    palette[static_cast<std::size_t>(3 * c.registerIndex + c.component)] = c.level;
    kit::writePalette(0, 256, palette);
    kit::waitTicks(1);
    const uint32_t start = kit::tickCount();
    fadeToBlack();
    EXPECT_EQ(kit::tickCount() - start, c.level + 1u);
    EXPECT_EQ(highestComponent(platform::machine().vga.dac()), 0);
  }
}

TEST_F(Fade, LowersEveryComponentByOneEachTickSoColoursChangeHue) {
  std::array<uint8_t, 768> palette{};
  palette[0] = 10;  // register 0: red 10, green 3, blue 0
  palette[1] = 3;
  kit::writePalette(0, 256, palette);
  kit::waitTicks(1);
  const uint32_t start = kit::tickCount();
  std::vector<std::array<int, 3>> firstOfEachTick;  // (tick, red, green)
  backend_.onRetrace([&](const platform::Machine& machine, uint64_t) {
    const int tick = static_cast<int>(machine.clock.ticks() - start);
    if (!firstOfEachTick.empty() && firstOfEachTick.back()[0] == tick) return;
    firstOfEachTick.push_back({tick, machine.vga.dac()[0], machine.vga.dac()[1]});
  });
  fadeToBlack();
  ASSERT_EQ(firstOfEachTick.size(), 11u);
  for (int k = 0; k <= 10; ++k) {
    EXPECT_EQ(firstOfEachTick[k], (std::array<int, 3>{k, std::max(10 - k, 0), std::max(3 - k, 0)}));
  }
}

class Opening : public screentest::ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    monitor_.attach(backend_);
  }
  // Ticks from the start to the first menu, when both faded palettes are those of the pictures.
  static uint32_t openingTicks() {
    const platform::Vga title =
        screentest::referencePicture(library::kTitlePicture, platform::kMode320x400x256);
    const platform::Vga credits =
        screentest::referencePicture(library::kCreditsPicture, platform::kMode320x200x256);
    return 50 + 75 + static_cast<uint32_t>(highestComponent(title.dac()) + 1) + 75 +
           static_cast<uint32_t>(highestComponent(credits.dac()) + 1);
  }

  gametest::LibraryDirectory library_;
  screentest::MonitorLog monitor_;
};

TEST_F(Opening, ShowsSplashTitleAndCreditsWholeInTheirModesForTheirTimes) {
  uint32_t menuTick = 0;
  backend_.onAwaitKey([&](platform::Machine& machine) {
    menuTick = machine.clock.ticks();
    machine.keys.push({'Q', 0});
    return true;
  });
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(menuTick, openingTicks());

  const uint64_t splash = indicesHash(
      screentest::referencePicture(library::kMakerSplashPicture, platform::kMode640x480x16)
          .pagePixels(0));
  const uint64_t title =
      indicesHash(screentest::referencePicture(library::kTitlePicture, platform::kMode320x400x256)
                      .pagePixels(0));
  const uint64_t credits =
      indicesHash(screentest::referencePicture(library::kCreditsPicture, platform::kMode320x200x256)
                      .pagePixels(0));
  const uint64_t blank400 = indicesHash(std::vector<uint8_t>(320 * 400, 0));
  const uint64_t blank200 = indicesHash(std::vector<uint8_t>(320 * 200, 0));
  // Before the menu, the monitor saw only whole pictures and blank pages, in this order.
  std::vector<std::pair<int16_t, uint64_t>> seen;
  for (const screentest::ShownRun& run : monitor_.runs) {
    if (run.firstTick >= menuTick) break;
    seen.emplace_back(run.mode, run.hash);
  }
  const std::vector<std::pair<int16_t, uint64_t>> expected = {
      {platform::kMode640x480x16, splash},
      {platform::kMode320x400x256, blank400},
      {platform::kMode320x400x256, title},
      {platform::kMode320x200x256, blank200},
      {platform::kMode320x200x256, credits}};
  EXPECT_EQ(seen, expected);
  // The title shows from tick 50 on, the credits 75 ticks and a fade later.
  for (const screentest::ShownRun& run : monitor_.runs) {
    if (run.hash == title) {
      EXPECT_EQ(run.firstTick, 50u);
    }
  }
}

TEST_F(Opening, KeysTypedDuringItWaitForTheMenu) {
  // S during the credits starts a game as soon as the menu reads its first key; the quit box is
  // then the first read that has to wait.
  backend_.typeAtTick(openingTicks() - 40, {'S', 0});
  backend_.typeBeforePoll(2, *platform::keyCodeFromName("Esc"));
  int firstWaitLevel = -1;
  uint32_t firstPollTick = 0;
  backend_.onPoll([&](platform::Machine& machine, uint64_t poll) {
    if (poll == 1) firstPollTick = machine.clock.ticks();
  });
  std::vector<platform::KeyCode> answers = {{'y', 0}, {13, 0}, {13, 0}, {13, 0}, {'Q', 0}};
  std::size_t next = 0;
  backend_.onAwaitKey([&](platform::Machine& machine) {
    if (firstWaitLevel < 0) firstWaitLevel = gameState.level;
    if (next == answers.size()) return false;
    machine.keys.push(answers[next++]);
    return true;
  });
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(firstWaitLevel, 1);
  EXPECT_GT(firstPollTick, openingTicks());
  EXPECT_EQ(next, answers.size());
}

// With the skippable opening chosen, each key ends the picture on view, fade and all, and is used
// up: three keys bring the menu at once, and the menu's first read finds the buffer empty.
TEST_F(Opening, ASkippableOpeningEndsAPictureAtEachKeyAndUsesTheKeyUp) {
  playerChoices.skippableOpening = true;
  backend_.typeAtTick(10, {' ', 0});   // during the splash
  backend_.typeAtTick(60, {' ', 0});   // while the title is held
  backend_.typeAtTick(130, {' ', 0});  // while the credits are held
  uint32_t menuTick = 0;
  std::size_t keysAtMenu = 99;
  backend_.onAwaitKey([&](platform::Machine& machine) {
    menuTick = machine.clock.ticks();
    keysAtMenu = machine.keys.size();
    machine.keys.push({'Q', 0});
    return true;
  });
  const int status = run();
  playerChoices = PlayerChoices{};
  EXPECT_EQ(status, 0);
  EXPECT_EQ(keysAtMenu, 0u);
  EXPECT_GE(menuTick, 130u);
  EXPECT_LT(menuTick, 140u);
}

}  // namespace
