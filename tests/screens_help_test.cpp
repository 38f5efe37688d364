// Help: paging through the three pictures with their keys, from the menu and during play.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game_test_support.h"
#include "library/picture_names.h"
#include "platform/pc/keyboard.h"
#include "screen_test_support.h"
#include "screens/help.h"
#include "screens/play_layout.h"
#include "screens/play_screen.h"

namespace {

using screentest::indicesHash;

constexpr uint8_t kScribble = 0xEE;

class Help : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    gameState.drawPage = 1;  // page 0 on screen, as in the menu
    for (int page = 1; page <= 3; ++page) {
      const platform::Vga picture =
          screentest::referencePicture(library::helpPicture(page), platform::kMode320x200x256);
      pictureHashes_.push_back(indicesHash(picture.pagePixels(0)));
      dacs_.emplace_back(picture.dac().begin(), picture.dac().end());
    }
  }

  // Types `keys` one by one at the help's key reads and returns which help picture (1..3, 0 for
  // none) was on the visible page at each read. Before each key it scribbles on the screen, so a
  // page that is not drawn again after the key shows as 0.
  std::vector<int> pagesShownFor(const std::vector<std::string>& keys) {
    std::vector<int> shown;
    std::size_t next = 0;
    backend_.onAwaitKey([&](platform::Machine& machine) {
      if (next == keys.size()) return false;
      const uint64_t hash = indicesHash(machine.vga.pagePixels(machine.vga.visualPage()));
      int page = 0;
      for (int p = 0; p < 3; ++p) {
        if (pictureHashes_[static_cast<std::size_t>(p)] == hash) page = p + 1;
      }
      shown.push_back(page);
      const int16_t active = machine.vga.activePage();
      machine.vga.setActivePage(machine.vga.visualPage());
      machine.vga.setPixel(0, 0, kScribble);
      machine.vga.setActivePage(active);
      machine.keys.push(*platform::keyCodeFromName(keys[next++]));
      return true;
    });
    showHelp();
    return shown;
  }

  gametest::LibraryDirectory library_;
  std::vector<uint64_t> pictureHashes_;
  std::vector<std::vector<uint8_t>> dacs_;
};

struct PagingCase {
  const char* what;
  std::vector<std::string> keys;  // ending with Esc
  std::vector<int> shown;         // the page on screen as each key is read
};

TEST_F(Help, PagesWithItsKeysAndShowsThePageAgainAfterEveryKey) {
  const PagingCase cases[] = {
      {"Esc leaves at once", {"Esc"}, {1}},
      {"Down and Page Down go on, not past the third",
       {"Down", "PgDn", "Down", "PgDn", "Esc"},
       {1, 2, 3, 3, 3}},
      {"Up and Page Up go back, not before the first",
       {"Up", "Down", "Down", "Up", "PgUp", "PgUp", "Esc"},
       {1, 1, 2, 3, 2, 1, 1}},
      {"the keypad's 2 and 8 page", {"2", "2", "8", "Esc"}, {1, 2, 3, 2}},
      {"capital P and H and other keys turn no page",
       {"P", "H", "F1", "Enter", "x", "Left", "Down", "Esc"},
       {1, 1, 1, 1, 1, 1, 1, 2}},
  };
  for (const PagingCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pagesShownFor(c.keys), c.shown);
  }
}

TEST_F(Help, FromTheMenuItDrawsOnPageZeroAndLeavesTheLastPalette) {
  kit::setActivePage(1);
  EXPECT_EQ(pagesShownFor({"Down", "Down", "Esc"}), (std::vector<int>{1, 2, 3}));
  const platform::Vga& vga = platform::machine().vga;
  EXPECT_EQ(vga.visualPage(), 0);
  EXPECT_EQ(vga.activePage(), 1);
  EXPECT_TRUE(std::equal(dacs_[2].begin(), dacs_[2].end(), vga.dac().begin()));
}

TEST_F(Help, DuringPlayItDrawsOnTheVisiblePageAndPlayStandsStill) {
  gametest::paintSyntheticArtwork();
  kit::copyPage(kBackgroundPage, 0);
  kit::copyPage(kBackgroundPage, 1);
  gametest::putPiece(4, gametest::patternFrom(".X.", "XXX", "..."), 2, 15);
  gameState.drawPage = 1;
  redrawPlayScreen();  // page 1 on screen, page 0 the drawing page
  ASSERT_EQ(platform::machine().vga.visualPage(), 1);
  const Well before = wells[4];
  // F1 at the next pass; the player reads help for 40 ticks, then leaves.
  backend_.typeBeforePoll(platform::machine().polls + 1, *platform::keyCodeFromName("F1"));
  backend_.typeAtTick(kit::tickCount() + 40, *platform::keyCodeFromName("Esc"));
  bool helpSeen = false;
  backend_.onRetrace([&](const platform::Machine& machine, uint64_t) {
    if (indicesHash(machine.vga.pagePixels(1)) == pictureHashes_[0]) helpSeen = true;
  });
  const uint32_t start = kit::tickCount();
  makePass();
  EXPECT_TRUE(helpSeen);
  EXPECT_GE(kit::tickCount() - start, 40u);
  EXPECT_EQ(wells[4].y, before.y);
  EXPECT_EQ(wells[4].x, before.x);
  // The pass's redraw brings the play screen back, in the help's palette.
  EXPECT_TRUE(
      gametest::textShown(platform::machine().vga.visualPage(), 207, 11, "SCORE: 20", 36, 2));
  EXPECT_TRUE(std::equal(dacs_[0].begin(), dacs_[0].end(), platform::machine().vga.dac().begin()));
}

// Help keeps its palette in force when play goes on, so its palette must agree with the play
// screen's on every colour play shows: the background, every sprite (tiles of both sets, the
// markers, the boxes), the two game-over pictures and the texts.
TEST_F(Help, DuringPlayNoColourOfThePlayScreenChangesAfterHelp) {
  const platform::Vga sprites =
      screentest::referencePicture(library::kSpritesPicture, platform::kMode320x200x256);
  const std::vector<uint8_t> play(sprites.dac().begin(), sprites.dac().end());
  std::set<uint8_t> shown = {kInfoTextColour};
  for (const char* name : {library::kPlayBackgroundPicture, library::kSpritesPicture,
                           library::gameOverPicture(1), library::gameOverPicture(2)}) {
    const platform::Vga picture = screentest::referencePicture(name, platform::kMode320x200x256, 1);
    shown.insert(picture.pagePixels(0).begin(), picture.pagePixels(0).end());
  }
  ASSERT_GT(shown.size(), 64u);
  // F1 in play, then Esc on each of the three pages.
  const std::vector<std::vector<std::string>> leavings = {
      {"Esc"}, {"Down", "Esc"}, {"Down", "Down", "Esc"}};
  for (const std::vector<std::string>& keys : leavings) {
    SCOPED_TRACE(keys.size());
    platform::machine().vga.writePalette(0, 256, play);
    pagesShownFor(keys);
    const auto after = platform::machine().vga.dac();
    std::string changed;
    for (const uint8_t index : shown) {
      if (!std::equal(&play[index * 3], &play[index * 3 + 3], &after[index * 3])) {
        changed += " " + std::to_string(index);
      }
    }
    EXPECT_EQ(changed, "") << "colours of the play screen changed by help";
  }
}

}  // namespace
