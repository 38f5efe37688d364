#include "screens/game_over.h"

#include "library/image_library.h"
#include "library/library_file.h"
#include "library/picture_names.h"
#include "platform/pc/kit.h"
#include "screens/play_layout.h"
#include "screens/play_screen.h"

namespace {

// The edited final screen takes the background's page.
constexpr int16_t kFinalScreenPage = kBackgroundPage;
constexpr int kFlashes = 19;

void drawLevelText(int16_t level) {
  kit::moveTo(kWaveTextX, kInfoTextY);
  kit::drawText("LEVEL: ");
  drawNumber(level);
}

void drawScoreText(int32_t score) {
  kit::moveTo(kScoreTextX, kInfoTextY);
  kit::drawText("SCORE: ");
  drawNumber(score);
}

void fillRectangle(const PixelRectangle& r) {
  kit::fillRectangle(static_cast<int16_t>(r.minX), static_cast<int16_t>(r.maxX),
                     static_cast<int16_t>(r.minY), static_cast<int16_t>(r.maxY));
}

}  // namespace

void showGameOver(int16_t page, int16_t level, int32_t score) {
  // The final play screen as last shown goes to the background page.
  kit::copyPage(page, kFinalScreenPage);
  // Black out the wave text and the next-piece display.
  kit::setActivePage(kFinalScreenPage);
  kit::setColour(0);
  fillRectangle(kGameOverWaveBlackout);
  fillRectangle(kGameOverQueueBlackout);
  // The level where the wave stood.
  kit::setColour(kInfoTextColour);
  drawLevelText(level);
  // The edited final screen is on view while the two pictures are drawn, in the palette in
  // force, with the level and the score.
  const int16_t handle = kit::openLibraryFile(kGameLibraryFileName);
  kit::setActivePage(0);
  kit::setVisualPage(kFinalScreenPage);
  kit::showLibraryPicture(library::gameOverPicture(1), 1, handle);
  kit::setColour(kInfoTextColour);
  drawLevelText(level);
  drawScoreText(score);
  kit::setActivePage(1);
  kit::showLibraryPicture(library::gameOverPicture(2), 1, handle);
  kit::setColour(kInfoTextColour);
  drawLevelText(level);
  drawScoreText(score);
  kit::closeLibraryFile(handle);
  // About 38 ticks of flashing.
  for (int i = 0; i < kFlashes; ++i) {
    kit::setVisualPage(0);
    kit::waitTicks(1);
    kit::setVisualPage(1);
    kit::waitTicks(1);
  }
  // Back to the final screen, with the message in the blacked-out next-piece display.
  kit::setVisualPage(kFinalScreenPage);
  kit::setColour(kInfoTextColour);
  kit::setActivePage(kFinalScreenPage);
  kit::moveTo(kGameOverMessageX, kGameOverMessageY);
  kit::drawText("Game Over  - -  Press Any Key");
  // Only page 2 keeps a picture.
  kit::setActivePage(0);
  kit::setColour(0);
  kit::erasePage();
  kit::setActivePage(1);
  kit::erasePage();
  // Keys typed during the flashing are thrown away: only a fresh key ends the sequence.
  kit::waitForAnyKey();
}
