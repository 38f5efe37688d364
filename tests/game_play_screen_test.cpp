// The play screen and the boxes, drawn over synthetic artwork so that every copy shows where it
// came from.

#include <gtest/gtest.h>

#include "game_test_support.h"
#include "platform/pc/keyboard.h"
#include "screens/boxes.h"
#include "screens/play_screen.h"

namespace {

using gametest::paintSyntheticArtwork;
using gametest::patternFrom;
using gametest::pixel;
using gametest::putPiece;
using gametest::regionEquals;
using gametest::textShown;

class PlayScreen : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    paintSyntheticArtwork();
    kit::copyPage(kBackgroundPage, 0);
    kit::copyPage(kBackgroundPage, 1);
    gameState.drawPage = 1;
    for (int i = 1; i <= kQueueLength; ++i) nextQueue[i] = 4;  // the vertical bar
  }
  int16_t visible() const { return platform::machine().vga.visualPage(); }
  // Tile t's 6x6 square on the sprite page, for the current tile set.
  ::testing::AssertionResult tileAt(int x, int y, int t) {
    return regionEquals(visible(), x, y, 6, 6, 3, tileSpriteX(t, gameState.tileSet), 1);
  }
  ::testing::AssertionResult backgroundAt(int x, int y, int w, int h) {
    return regionEquals(visible(), x, y, w, h, 2, x, y);
  }
};

TEST_F(PlayScreen, FlipShowsTheDrawingPageAndCleansTheOther) {
  gameState.drawPage = 1;
  kit::setActivePage(0);
  kit::setColour(9);
  kit::fillRectangle(0, 319, 0, 199);
  flipPages();
  EXPECT_EQ(gameState.drawPage, 0);
  EXPECT_EQ(visible(), 1);
  EXPECT_TRUE(regionEquals(0, 0, 0, 320, 200, 2, 0, 0));
  flipPages();
  EXPECT_EQ(gameState.drawPage, 1);
  EXPECT_EQ(visible(), 0);
}

TEST_F(PlayScreen, EmptyBoardShowsBackgroundMarkerAndTexts) {
  gameState.currentWell = 3;
  redrawPlayScreen();
  EXPECT_EQ(visible(), 1);
  EXPECT_EQ(gameState.drawPage, 0);
  for (int w = 1; w <= 8; ++w) EXPECT_TRUE(backgroundAt(wellLeftX(w), 33, 36, 141)) << w;
  // The current-well marker under well 3, from (1..35, 9..30) of the sprite page.
  EXPECT_TRUE(regionEquals(1, markerX(3), 177, 35, 22, 3, 1, 9));
  EXPECT_TRUE(backgroundAt(markerX(2), 177, 35, 22));
  EXPECT_TRUE(textShown(1, 113, 11, "WAVE: 1 ", 36, 2));
  EXPECT_TRUE(textShown(1, 207, 11, "SCORE: 20 ", 36, 2));
}

TEST_F(PlayScreen, WaveElevenIsShownAsTen) {
  for (auto [wave, shown] : {std::pair{10, "10"}, {11, "10"}, {7, "7 "}}) {
    gameState.wave = static_cast<int16_t>(wave);
    gameState.score = -12345;
    redrawPlayScreen();
    EXPECT_TRUE(textShown(visible(), 113, 11, std::string("WAVE: ") + shown, 36, 2)) << wave;
    EXPECT_TRUE(textShown(visible(), 207, 11, "SCORE: -12345", 36, 2));
  }
}

TEST_F(PlayScreen, SettledTilesRisingPiecesAndTheQueueComeFromTheTileSet) {
  for (int16_t tileSet : {0, 64}) {
    SCOPED_TRACE(tileSet);
    gameState.tileSet = tileSet;
    resetWells();
    wells[3].cells[5][2] = 4;
    wells[8].cells[20][6] = 8;
    wells[1].cells[1][1] = 1;
    putPiece(2, patternFrom(".X.", ".XX", ".X.", 6), 2, 10);
    nextQueue[12] = 2;  // X.. / X.. / XX.
    redrawPlayScreen();
    EXPECT_TRUE(tileAt(wellColumnX(3, 2), 6 * 5 + 48, 4));
    EXPECT_TRUE(tileAt(wellColumnX(8, 6), 6 * 20 + 48, 8));
    EXPECT_TRUE(tileAt(wellColumnX(1, 1), 6 * 1 + 48, 1));
    EXPECT_TRUE(backgroundAt(wellColumnX(3, 1), 6 * 5 + 48, 6, 6));
    // The piece box of well 2 at column 2, row 10: cells (3,10), (3,11), (4,11), (3,12).
    const int boxX = wellColumnX(2, 2);
    const int boxY = 6 * 10 + 47;
    EXPECT_TRUE(tileAt(boxX + 6, boxY + 1, 6));
    EXPECT_TRUE(tileAt(boxX + 6, boxY + 7, 6));
    EXPECT_TRUE(tileAt(boxX + 12, boxY + 7, 6));
    EXPECT_TRUE(tileAt(boxX + 6, boxY + 13, 6));
    EXPECT_TRUE(backgroundAt(boxX, boxY + 1, 6, 18));
    // The head of the queue stands at the right-hand end, x 290.
    EXPECT_TRUE(tileAt(290, 14, 2));
    EXPECT_TRUE(tileAt(290, 20, 2));
    EXPECT_TRUE(tileAt(296, 26, 2));
    EXPECT_TRUE(backgroundAt(296, 14, 12, 12));
    // The others are vertical bars of tile 4.
    EXPECT_TRUE(tileAt(15 + 6, 14, 4));
    EXPECT_TRUE(backgroundAt(15, 14, 6, 18));
  }
}

TEST_F(PlayScreen, BlockedWellsShowTheirOwnMarker) {
  wells[4].blocked = 1;
  wells[8].blocked = 1;
  gameState.currentWell = 4;
  redrawPlayScreen();
  EXPECT_TRUE(regionEquals(visible(), markerX(4), 33, 36, 19, 3, blockedMarker(4).x, 52));
  EXPECT_TRUE(regionEquals(visible(), markerX(8), 33, 36, 19, 3, blockedMarker(8).x, 52));
  EXPECT_TRUE(backgroundAt(markerX(5), 33, 36, 19));
  // The current-well marker is drawn under a blocked well too.
  EXPECT_TRUE(regionEquals(visible(), markerX(4), 177, 35, 22, 3, 1, 9));
}

TEST_F(PlayScreen, BoxesGoOnTheGivenPageAndLeaveTheOtherActive) {
  struct Case {
    const char* name;
    void (*show)(int16_t);
    SpriteImage box;
  };
  const Case cases[] = {
      {.name = "get ready", .show = showGetReadyBox, .box = kGetReadyBox},
      {.name = "level complete", .show = showLevelCompleteBox, .box = kLevelCompleteBox}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    for (int16_t page : {0, 1}) {
      kit::copyPage(kBackgroundPage, 0);
      kit::copyPage(kBackgroundPage, 1);
      test.show(page);
      EXPECT_TRUE(gametest::boxShown(page, test.box));
      EXPECT_TRUE(regionEquals(1 - page, 0, 0, 320, 200, kBackgroundPage, 0, 0));
      EXPECT_EQ(platform::machine().vga.activePage(), 1 - page);
    }
  }
}

TEST_F(PlayScreen, QuitBoxWaitsForYOrN) {
  const std::pair<std::vector<const char*>, int> cases[] = {
      {{"y"}, 1}, {{"Y"}, 1}, {{"n"}, 0}, {{"N"}, 0}, {{"q", "Esc", "Up", "Enter", "Y"}, 1}};
  for (const auto& [keys, result] : cases) {
    for (const char* name : keys) backend_.typeWhenAwaited(*platform::keyCodeFromName(name));
    EXPECT_EQ(confirmQuit(1), result);
    EXPECT_TRUE(gametest::boxShown(1, kQuitBox));
    EXPECT_EQ(platform::machine().vga.activePage(), 1);
    EXPECT_TRUE(platform::machine().keys.empty());
  }
}

TEST_F(PlayScreen, NextRedrawRemovesABox) {
  redrawPlayScreen();
  showGetReadyBox(gameState.visiblePage());
  redrawPlayScreen();
  EXPECT_TRUE(backgroundAt(kBoxX, kBoxBottomY - kBoxHeight + 1, kBoxWidth, 40));
}

TEST_F(PlayScreen, ARowClearShowsTheEmptiedRowThenTheClosedGap) {
  gameState.level = 2;
  gametest::setRows(3, 9, {"1.....", "123456", "..3...", "4....."});
  std::vector<std::vector<uint8_t>> frames;
  backend_.onRetrace([&](const platform::Machine& machine, uint64_t) {
    const auto pixels = machine.vga.pagePixels(machine.vga.visualPage());
    frames.emplace_back(pixels.begin(), pixels.end());
  });
  ruleHooks.redrawPlayScreen = redrawPlayScreen;  // as the wave loop sets it
  clearFullRows();
  backend_.onRetrace(nullptr);
  ASSERT_EQ(frames.size(), 2u);
  // The cell (column c, row r) of well 3 in a captured frame against tile t, or the background.
  const auto cellIs = [&](const std::vector<uint8_t>& frame, int c, int r, int t) {
    const int x0 = wellColumnX(3, c);
    const int y0 = 6 * r + 48;
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 6; ++x) {
        const uint8_t expected =
            t > 0 ? pixel(3, tileSpriteX(t, 0) + x, 1 + y) : pixel(2, x0 + x, y0 + y);
        if (frame[static_cast<std::size_t>((y0 + y) * 320 + x0 + x)] != expected) return false;
      }
    }
    return true;
  };
  // First the full row is emptied in place...
  for (int c = 1; c <= 6; ++c) EXPECT_TRUE(cellIs(frames[0], c, 10, 0)) << c;
  EXPECT_TRUE(cellIs(frames[0], 1, 9, 1));
  EXPECT_TRUE(cellIs(frames[0], 3, 11, 3));
  EXPECT_TRUE(cellIs(frames[0], 1, 12, 4));
  // ...then the rows beneath it move up.
  EXPECT_TRUE(cellIs(frames[1], 1, 9, 1));
  EXPECT_TRUE(cellIs(frames[1], 3, 10, 3));
  EXPECT_TRUE(cellIs(frames[1], 1, 11, 4));
  EXPECT_TRUE(cellIs(frames[1], 1, 12, 0));
  EXPECT_TRUE(cellIs(frames[1], 3, 11, 0));
  EXPECT_EQ(gameState.score, 20 + 200);
}

// Input latency: a key typed at a retrace is read by the next keyboard pass, and what it does is
// on the screen at the retrace after that: one frame from key to screen.
TEST_F(PlayScreen, AKeyIsOnTheScreenOneFrameAfterItIsTyped) {
  gameState.currentWell = 1;
  redrawPlayScreen();
  const uint64_t typedAt = backend_.frames() + 1;
  backend_.typeAtFrame(typedAt, *platform::keyCodeFromName("X"));
  uint64_t shownAt = 0;
  backend_.onRetrace([&](const platform::Machine& machine, uint64_t frame) {
    if (shownAt == 0 && regionEquals(machine.vga.visualPage(), markerX(2), 177, 35, 22, 3, 1, 9)) {
      shownAt = frame;
    }
  });
  for (int pass = 0; pass < 4 && shownAt == 0; ++pass) makePass();
  backend_.onRetrace(nullptr);
  EXPECT_EQ(gameState.currentWell, 2);
  EXPECT_EQ(shownAt, typedAt + 1);
}

}  // namespace
