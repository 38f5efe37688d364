#include "screens/play_screen.h"

#include <charconv>

#include "game/game_state.h"
#include "game/wells.h"
#include "library/image_library.h"
#include "platform/kit.h"

namespace {

constexpr int kTileBytes = 6 * 6;

// Fetches tile t of the current tile set from the sprite page.
void getTile(uint8_t (&tile)[kTileBytes], int t) {
  kit::setActivePage(3);
  kit::moveTo(static_cast<int16_t>(8 * t + gameState.tileSet - 7), 6);
  kit::getImage(tile, 6, 6);
}

}  // namespace

void drawNumber(int32_t value) {
  char digits[12];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  kit::drawText(digits, static_cast<int16_t>(end.ptr - digits));
}

void drawPiece(int16_t slot, int16_t x, int16_t y) {
  const PiecePattern& p = patterns[slot];
  uint8_t tile[kTileBytes];
  getTile(tile, p.tile);
  kit::setActivePage(gameState.drawPage);
  for (int cell = 0; cell < 9; ++cell) {
    const int16_t value = cell < 8 ? p.ring[cell] : p.centre;
    if (value != 1) continue;
    const int k = cell < 8 ? kRingColumn[cell] : 1;
    const int j = cell < 8 ? kRingRow[cell] : 1;
    kit::moveTo(static_cast<int16_t>(x + 6 * k), static_cast<int16_t>(y + 6 + 6 * j));
    kit::putImage(tile, 6, 6);
  }
}

void drawWellCells() {
  // The eight tiles are fetched once for all cells instead of once per cell: the same pixels
  // land on the screen, for a fraction of the work.
  uint8_t tiles[9][kTileBytes];
  for (int t = 1; t <= 8; ++t) getTile(tiles[t], t);
  uint8_t other[kTileBytes];
  kit::setActivePage(gameState.drawPage);
  for (int w = 1; w <= kWellCount; ++w) {
    for (int c = 1; c <= kWellColumns; ++c) {
      for (int r = 1; r <= kWellRows; ++r) {
        const int16_t v = wells[w].cells[r][c];
        if (v <= 0) continue;
        if (v > 8) {  // never left by a piece; fetched as the sprite page has it
          getTile(other, v);
          kit::setActivePage(gameState.drawPage);
        }
        const uint8_t* tile = v <= 8 ? tiles[v] : other;
        kit::moveTo(static_cast<int16_t>(39 * w + 6 * c - 40), static_cast<int16_t>(6 * r + 53));
        kit::putImage(std::span<const uint8_t>(tile, kTileBytes), 6, 6);
      }
    }
  }
}

void drawRisingPieces() {
  drawWellCells();
  kit::setActivePage(gameState.drawPage);
  for (int16_t w = 1; w <= kWellCount; ++w) {
    if (wells[w].active != 1) continue;
    drawPiece(w, static_cast<int16_t>(39 * w + 6 * wells[w].x - 40),
              static_cast<int16_t>(6 * wells[w].y + 47));
  }
}

void drawNextPieces() {
  for (int i = 1; i <= kQueueLength; ++i) {
    setPattern(0, nextQueue[i]);
    drawPiece(0, static_cast<int16_t>(15 + 25 * (i - 1)), 13);
  }
}

void drawCurrentWellMarker(int16_t well, int16_t page) {
  uint8_t marker[35 * 22];
  kit::setActivePage(3);
  kit::moveTo(1, 30);
  kit::getImage(marker, 35, 22);
  kit::setActivePage(page);
  kit::moveTo(static_cast<int16_t>(39 * (well - 1) + 5), 198);
  kit::putImage(marker, 35, 22);
}

void drawBlockedWellMarker(int16_t well, int16_t page) {
  uint8_t marker[36 * 19];
  kit::setActivePage(3);
  // Each well has a marker of its own, at its own place on the sprite page.
  kit::moveTo(static_cast<int16_t>(39 * (well - 1) + 1), 70);
  kit::getImage(marker, 36, 19);
  kit::setActivePage(page);
  kit::moveTo(static_cast<int16_t>(39 * (well - 1) + 5), 51);
  kit::putImage(marker, 36, 19);
}

void redrawPlayScreen() {
  drawRisingPieces();
  drawNextPieces();
  drawCurrentWellMarker(gameState.currentWell, gameState.drawPage);
  for (int16_t w = 1; w <= kWellCount; ++w) {
    if (wells[w].blocked == 1) drawBlockedWellMarker(w, gameState.drawPage);
  }
  kit::setColour(kPlayTextColour);
  kit::moveTo(kWaveTextX, kPlayTextY);
  kit::drawText("WAVE: ", 6);
  // Wave 11 means the level is winding down; it is shown as 10.
  drawNumber(gameState.wave >= 11 ? 10 : gameState.wave);
  kit::moveTo(kScoreTextX, kPlayTextY);
  kit::drawText("SCORE: ", 7);
  drawNumber(gameState.score);
  flipPages();
}

void flipPages() {
  if (gameState.drawPage == 1) {
    gameState.drawPage = 0;
    kit::setVisualPage(1);
    kit::copyPage(2, 0);
  } else {
    gameState.drawPage = 1;
    kit::setVisualPage(0);
    kit::copyPage(2, 1);
  }
}

void loadPlayScreen() {
  const int16_t handle = kit::openLibraryFile("quiventa.res");
  kit::setActivePage(2);
  kit::setVisualPage(1);
  kit::showLibraryPicture("mainscrn.pcx", 0, handle);
  kit::setActivePage(3);
  kit::showLibraryPicture("sprites.pcx", 0, handle);
  kit::copyPage(2, 0);
  kit::copyPage(2, 1);
  kit::setVisualPage(0);
  kit::closeLibraryFile(handle);
}
