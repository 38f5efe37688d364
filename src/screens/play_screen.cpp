/*
 * Draws the play screen with two display pages: page 2 holds the background and page 3 the
 * sprites, both loaded by loadPlayScreen. A frame is built on gameState.drawPage from the well
 * cells, the rising pieces, the next-piece queue, the markers and the wave and score texts;
 * flipPages then shows it and covers the other page with the background. Tiles and markers are
 * fetched from the sprite page with getImage, so the helpers switch the active page, and any
 * drawing after getTile has to set drawPage active again.
 */
#include "screens/play_screen.h"

#include <charconv>
#include <span>
#include <string_view>

#include "library/image_library.h"
#include "library/library_file.h"
#include "library/picture_names.h"
#include "platform/pc/kit.h"
#include "rules/game_state.h"
#include "rules/wells.h"
#include "screens/play_layout.h"

namespace {

constexpr int kTileBytes = kTileSize * kTileSize;

// Fetches tile t of the current tile set from the sprite page.
void getTile(uint8_t (&tile)[kTileBytes], int t) {
  kit::setActivePage(kSpritePage);
  // With tile set 0, tile 1 lies at x 1 and tile 8 at x 57; tile set 64 moves them 64 pixels
  // right.
  kit::moveTo(static_cast<int16_t>(tileSpriteX(t, gameState.tileSet)), kTileSpriteBottomY);
  kit::getImage(tile, kTileSize, kTileSize);
}

// Copies an image from the sprite page to `page`, its lower-left pixel at (x, bottomY).
// The markers are the largest images copied from the sprite page.
constexpr int kLargestSpriteImage = kCurrentMarker.width * kCurrentMarker.height;
// The buffer is sized for the current marker (35x22 = 770 bytes); this check keeps a blocked
// marker (36x19 = 684 bytes) within it.
static_assert(blockedMarker(1).width * blockedMarker(1).height <= kLargestSpriteImage);

void copySpriteImage(const SpriteImage& image, int16_t page, int x, int bottomY) {
  uint8_t buffer[kLargestSpriteImage];
  const std::span<uint8_t> pixels(buffer, static_cast<std::size_t>(image.width * image.height));
  kit::setActivePage(kSpritePage);
  kit::moveTo(static_cast<int16_t>(image.x), static_cast<int16_t>(image.bottomY));
  kit::getImage(pixels, static_cast<int16_t>(image.width), static_cast<int16_t>(image.height));
  kit::setActivePage(page);
  kit::moveTo(static_cast<int16_t>(x), static_cast<int16_t>(bottomY));
  kit::putImage(pixels, static_cast<int16_t>(image.width), static_cast<int16_t>(image.height));
}

}  // namespace

void drawNumber(int32_t value) {
  // Twelve bytes fit any int32_t, sign included, so to_chars always succeeds here.
  char digits[12];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  kit::drawText(std::string_view(digits, static_cast<std::size_t>(end.ptr - digits)));
}

void drawPiece(int16_t slot, int16_t x, int16_t y) {
  const PiecePattern& p = patterns[slot];
  uint8_t tile[kTileBytes];
  getTile(tile, p.tile);
  // getTile left the sprite page active.
  kit::setActivePage(gameState.drawPage);
  for (int cell = 0; cell < 9; ++cell) {
    // Cells 0 to 7 walk the ring by kRingColumn and kRingRow; cell 8 is the centre at box column
    // 1, row 1, which lands at (x + 6, y + 12). Only a value of 1 is drawn.
    const int16_t value = cell < 8 ? p.ring[cell] : p.centre;
    if (value != 1) continue;
    const int k = cell < 8 ? kRingColumn[cell] : 1;
    const int j = cell < 8 ? kRingRow[cell] : 1;
    kit::moveTo(static_cast<int16_t>(x + kTileSize * k),
                static_cast<int16_t>(y + kTileSize + kTileSize * j));
    kit::putImage(tile, kTileSize, kTileSize);
  }
}

void drawWellCells() {
  // The eight tiles are fetched once for all cells instead of once per cell: the same pixels
  // land on the screen, for a fraction of the work.
  uint8_t tiles[9][kTileBytes];
  // Index 0 stays unused, so a cell's tile number indexes the array directly.
  for (int t = 1; t <= 8; ++t) getTile(tiles[t], t);
  uint8_t other[kTileBytes];
  kit::setActivePage(gameState.drawPage);
  for (int w = 1; w <= kWellCount; ++w) {
    for (int c = 1; c <= kWellColumns; ++c) {
      for (int r = 1; r <= kWellRows; ++r) {
        const int16_t v = wells[w].cells[r][c];
        // Zero and negative values are empty cells.
        if (v <= 0) continue;
        if (v > 8) {  // never left by a piece; fetched as the sprite page has it
          getTile(other, v);
          // getTile switched to the sprite page, so the draw page is made active again before the
          // put.
          kit::setActivePage(gameState.drawPage);
        }
        const uint8_t* tile = v <= 8 ? tiles[v] : other;
        kit::moveTo(static_cast<int16_t>(wellColumnX(w, c)),
                    static_cast<int16_t>(wellRowBottomY(r)));
        kit::putImage(std::span<const uint8_t>(tile, kTileBytes), kTileSize, kTileSize);
      }
    }
  }
}

void drawRisingPieces() {
  drawWellCells();
  kit::setActivePage(gameState.drawPage);
  for (int16_t w = 1; w <= kWellCount; ++w) {
    if (wells[w].active != 1) continue;
    drawPiece(w, static_cast<int16_t>(wellColumnX(w, wells[w].x)),
              static_cast<int16_t>(pieceBoxY(wells[w].y)));
  }
}

void drawNextPieces() {
  for (int i = 1; i <= kQueueLength; ++i) {
    // Slot 0 serves as a scratch pattern for each queue piece, since slots 1 and up hold the
    // wells' pieces.
    setPattern(0, nextQueue[i]);
    // Piece 1 goes at x 15 and piece 12 at x 290.
    drawPiece(0, static_cast<int16_t>(nextPieceX(i)), kNextPieceY);
  }
}

void drawCurrentWellMarker(int16_t well, int16_t page) {
  copySpriteImage(kCurrentMarker, page, markerX(well), kCurrentMarkerBottomY);
}

void drawBlockedWellMarker(int16_t well, int16_t page) {
  copySpriteImage(blockedMarker(well), page, markerX(well), kBlockedMarkerBottomY);
}

void redrawPlayScreen() {
  drawRisingPieces();
  drawNextPieces();
  drawCurrentWellMarker(gameState.currentWell, gameState.drawPage);
  for (int16_t w = 1; w <= kWellCount; ++w) {
    if (wells[w].blocked == 1) drawBlockedWellMarker(w, gameState.drawPage);
  }
  kit::setColour(kInfoTextColour);
  kit::moveTo(kWaveTextX, kInfoTextY);
  kit::drawText("WAVE: ");
  // Wave 11 means the level is winding down; it is shown as 10.
  drawNumber(gameState.wave >= 11 ? 10 : gameState.wave);
  kit::moveTo(kScoreTextX, kInfoTextY);
  kit::drawText("SCORE: ");
  drawNumber(gameState.score);
  // The finished frame goes on view last.
  flipPages();
}

void flipPages() {
  // When drawing on page 1, page 1 goes on view and page 0 becomes the draw page, and the reverse.
  if (gameState.drawPage == 1) {
    gameState.drawPage = 0;
    kit::setVisualPage(1);
  } else {
    gameState.drawPage = 1;
    kit::setVisualPage(0);
  }
  // The background copy wipes the previous frame, so the next frame starts from the background
  // alone.
  kit::copyPage(kBackgroundPage, gameState.drawPage);
}

void loadPlayScreen() {
  const int16_t handle = kit::openLibraryFile(kGameLibraryFileName);
  kit::setActivePage(kBackgroundPage);
  // Page 1 stays on view while pages 2 and 3 are loaded; both display pages then get the
  // background, and page 0 is shown.
  kit::setVisualPage(1);
  kit::showLibraryPicture(library::kPlayBackgroundPicture, 0, handle);
  kit::setActivePage(kSpritePage);
  kit::showLibraryPicture(library::kSpritesPicture, 0, handle);
  kit::copyPage(kBackgroundPage, 0);
  kit::copyPage(kBackgroundPage, 1);
  kit::setVisualPage(0);
  kit::closeLibraryFile(handle);
}
