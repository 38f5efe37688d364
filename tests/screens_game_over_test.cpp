// The game-over sequence over a synthetic final play screen and the build's game-over pictures:
// the frames the monitor shows, their timing, the pages left behind and the key that ends it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_test_support.h"
#include "library/picture_names.h"
#include "platform/pc/keyboard.h"
#include "screen_test_support.h"
#include "screens/game_over.h"
#include "screens/play_screen.h"

namespace {

using gametest::pixel;
using screentest::indicesHash;

constexpr int16_t kLevel = 3;
constexpr int32_t kScore = 1234567;
constexpr int kFlashes = 19;

class GameOver : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    gametest::paintSyntheticArtwork();
    kit::copyPage(kBackgroundPage, 0);
    kit::copyPage(kBackgroundPage, 1);
    // A palette of the play screen's own, which the sequence must keep.
    for (std::size_t i = 0; i < playDac_.size(); ++i)
      playDac_[i] = static_cast<uint8_t>(i * 5 % 64);
    kit::writePalette(0, 256, playDac_);
    gameState.level = kLevel;
    gameState.wave = 7;
    gameState.score = kScore;
    gameState.drawPage = 1;
    redrawPlayScreen();  // the final screen, on page 1, with "WAVE: 7" and the score
    finalPage_ = gameState.visiblePage();
    const auto shown = platform::machine().vga.pagePixels(finalPage_);
    finalScreen_.assign(shown.begin(), shown.end());
  }

  // A play-mode VGA whose page 0 holds `pixels`, for drawing the expected screens on.
  static platform::Vga pageHolding(const std::vector<uint8_t>& pixels) {
    platform::Vga vga;
    vga.setMode(platform::kMode320x200x256);
    for (int y = 0; y < 200; ++y) {
      vga.writeRow(
          0, y, std::span<const uint8_t>(pixels).subspan(static_cast<std::size_t>(y) * 320, 320));
    }
    return vga;
  }
  static void write(platform::Vga& vga, int x, int y, const std::string& text) {
    vga.moveTo(static_cast<int16_t>(x), static_cast<int16_t>(y));
    vga.drawText(text);
  }
  static void fill(platform::Vga& vga, const PixelRectangle& r) {
    vga.fillRectangle(static_cast<int16_t>(r.minX), static_cast<int16_t>(r.maxX),
                      static_cast<int16_t>(r.minY), static_cast<int16_t>(r.maxY));
  }
  platform::Vga editedFinalScreen() const {
    platform::Vga vga = pageHolding(finalScreen_);
    vga.setColour(0);
    fill(vga, kGameOverWaveBlackout);
    fill(vga, kGameOverQueueBlackout);
    vga.setColour(kInfoTextColour);
    write(vga, kWaveTextX, kInfoTextY, "LEVEL: 3");
    return vga;
  }
  platform::Vga flashPage(const char* picture) const {
    platform::Vga vga =
        screentest::referencePicture(picture, platform::kMode320x200x256, 1, playDac_);
    vga.setColour(kInfoTextColour);
    write(vga, kWaveTextX, kInfoTextY, "LEVEL: 3");
    write(vga, kScoreTextX, kInfoTextY, "SCORE: 1234567");
    return vga;
  }

  gametest::LibraryDirectory library_;
  std::array<uint8_t, 768> playDac_{};
  int16_t finalPage_ = 0;
  std::vector<uint8_t> finalScreen_;
};

TEST_F(GameOver, ShowsTheEditedScreenNineteenFlashesAndTheMessage) {
  screentest::MonitorLog monitor;
  monitor.attach(backend_);
  // A key typed during the flashing is thrown away; only the later one ends the sequence.
  backend_.typeAtTick(10, *platform::keyCodeFromName("a"));
  backend_.typeAtTick(60, *platform::keyCodeFromName("b"));
  showGameOver(finalPage_, kLevel, kScore);

  const uint64_t edited = indicesHash(editedFinalScreen().pagePixels(0));
  platform::Vga withMessage = editedFinalScreen();
  withMessage.setColour(kInfoTextColour);
  write(withMessage, kGameOverMessageX, kGameOverMessageY, "Game Over  - -  Press Any Key");
  const uint64_t message = indicesHash(withMessage.pagePixels(0));
  const uint64_t flash1 = indicesHash(flashPage(library::gameOverPicture(1)).pagePixels(0));
  const uint64_t flash2 = indicesHash(flashPage(library::gameOverPicture(2)).pagePixels(0));

  std::vector<uint64_t> expected = {edited};
  for (int i = 0; i < kFlashes; ++i) {
    expected.push_back(flash1);
    expected.push_back(flash2);
  }
  expected.push_back(edited);
  expected.push_back(message);
  std::vector<uint64_t> seen;
  for (const screentest::ShownRun& run : monitor.runs) seen.push_back(run.hash);
  ASSERT_EQ(seen, expected);

  // Pages: 2 edited, then 0 and 1 alternating, then 2 again.
  EXPECT_EQ(monitor.runs.front().page, 2);
  EXPECT_EQ(monitor.runs[1].page, 0);
  EXPECT_EQ(monitor.runs[2].page, 1);
  EXPECT_EQ(monitor.runs.back().page, 2);
  // Each flash lasts until the next clock tick: 38 ticks in all.
  for (int k = 1; k < 2 * kFlashes; ++k) {
    EXPECT_EQ(monitor.runs[k + 1].firstTick, monitor.runs[k].firstTick + 1) << "flash " << k;
  }
  EXPECT_EQ(monitor.runs[2 * kFlashes + 1].firstTick - monitor.runs[1].firstTick, 38u);

  EXPECT_GE(kit::tickCount(), 60u);  // ended by the key typed after the message
  EXPECT_TRUE(platform::machine().keys.empty());
}

TEST_F(GameOver, LeavesPagesZeroAndOneBlackTheFinalScreenInViewAndThePaletteKept) {
  backend_.typeWhenAwaited(*platform::keyCodeFromName("Enter"));
  showGameOver(finalPage_, kLevel, kScore);
  const platform::Vga& vga = platform::machine().vga;
  for (int page : {0, 1}) {
    const auto pixels = vga.pagePixels(page);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), 320 * 200) << "page " << page;
  }
  EXPECT_EQ(vga.visualPage(), 2);
  EXPECT_EQ(vga.activePage(), 1);
  EXPECT_TRUE(std::equal(playDac_.begin(), playDac_.end(), vga.dac().begin()));
  // The score text of the last redraw stays; the next-piece display is black around the message;
  // the wells below are untouched.
  EXPECT_TRUE(gametest::textShown(2, 207, 11, "SCORE: 1234567", 36, 2));
  EXPECT_EQ(pixel(2, 4, 14), 0);
  EXPECT_EQ(pixel(2, 314, 31), 0);
  EXPECT_NE(pixel(2, 4, 32), 0);
  EXPECT_NE(pixel(2, 108, 2), 0);  // the first rectangle starts at y 3
  EXPECT_NE(pixel(2, 107, 5), 0);
  EXPECT_TRUE(std::equal(finalScreen_.begin() + 320 * 40, finalScreen_.end(),
                         vga.pagePixels(2).begin() + 320 * 40));
}

}  // namespace
