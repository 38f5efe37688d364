#pragma once

#include <cstdint>

// Where things lie on the play screen (320x200) and on its sprite page. The screens draw by these
// numbers, the artwork is painted to fit them, and the tests look there. Images are placed by
// their lower-left pixel, as the kit's image operations take them.

// The play mode's four pages: 0 and 1 are the display pages, one drawn on while the other is
// shown; the background waits on page 2, the sprites on page 3.
inline constexpr int16_t kBackgroundPage = 2;
inline constexpr int16_t kSpritePage = 3;
// The display page other than `page`: the one on view while `page` is drawn on, and back.
constexpr int16_t otherDisplayPage(int16_t page) {
  return static_cast<int16_t>(1 - page);
}

inline constexpr int kTileSize = 6;    // a tile is 6 x 6 pixels
inline constexpr int kWellPitch = 39;  // from one well to the next

// The left edge of column c (1..6) of well w (1..8).
constexpr int wellColumnX(int w, int c) {
  return kWellPitch * w + kTileSize * c - 40;
}
// The bottom line of row r (1..20) of a well.
constexpr int wellRowBottomY(int r) {
  return kTileSize * r + 53;
}
// The first and last pixel columns of a well's inside, and its top and bottom lines.
constexpr int wellLeftX(int w) {
  return wellColumnX(w, 1);
}
constexpr int wellRightX(int w) {
  return wellColumnX(w, 6) + kTileSize - 1;
}
inline constexpr int kWellTopY = 54;
inline constexpr int kWellBottomY = 173;

// A piece is drawn from a reference point one tile above the lower-left of its box's top row:
// the cell in box column k, row j lands at (x + 6k, y + 6 + 6j).
constexpr int pieceBoxY(int y) {
  return wellRowBottomY(y) - kTileSize;
}
// The queue of next pieces along the top: piece i (1..12).
constexpr int nextPieceX(int i) {
  return 15 + 25 * (i - 1);
}
inline constexpr int kNextPieceY = 13;

// An image on the sprite page: its size and its lower-left pixel.
struct SpriteImage {
  int width;
  int height;
  int x;
  int bottomY;
  constexpr int topY() const { return bottomY - height + 1; }
};

// Tile t (1..8) of the tile set at offset 0 or 64: rows 1..6.
constexpr int tileSpriteX(int t, int tileSet) {
  return 8 * t + tileSet - 7;
}
inline constexpr int kTileSpriteBottomY = 6;

// The markers stand at their well's left edge: the current-well marker on the shelf below the
// wells, a blocked-well marker (each well has its own) in the mouth above its well.
constexpr int markerX(int w) {
  return kWellPitch * (w - 1) + 5;
}
inline constexpr SpriteImage kCurrentMarker{35, 22, 1, 30};
inline constexpr int kCurrentMarkerBottomY = 198;
constexpr SpriteImage blockedMarker(int w) {
  return {36, 19, kWellPitch * (w - 1) + 1, 70};
}
inline constexpr int kBlockedMarkerBottomY = 51;

// The two texts along the top, in palette colour 36: the wave (the level at game over) and the
// score.
inline constexpr int kInfoTextColour = 36;
inline constexpr int kWaveTextX = 113;
inline constexpr int kScoreTextX = 207;
inline constexpr int kInfoTextY = 11;

// The three 138x55 boxes on the sprite page, each put with its lower-left pixel at (kBoxX,
// kBoxBottomY) over the middle of the visible page.
inline constexpr int kBoxWidth = 138;
inline constexpr int kBoxHeight = 55;
inline constexpr SpriteImage kQuitBox{kBoxWidth, kBoxHeight, 1, 126};
inline constexpr SpriteImage kLevelCompleteBox{kBoxWidth, kBoxHeight, 140, 126};
inline constexpr SpriteImage kGetReadyBox{kBoxWidth, kBoxHeight, 1, 182};
inline constexpr int kBoxX = 91;
inline constexpr int kBoxBottomY = 122;

// An inclusive rectangle of pixels, as the kit fills it.
struct PixelRectangle {
  int minX;
  int maxX;
  int minY;
  int maxY;
};
// At game over the wave text and the next-piece display are blacked out, and the message is
// written into the display. The first rectangle spans y 3..10, one row above the text's rows
// 4..11, as the game always had it.
inline constexpr PixelRectangle kGameOverWaveBlackout{108, 183, 3, 10};
inline constexpr PixelRectangle kGameOverQueueBlackout{4, 314, 14, 31};
inline constexpr int kGameOverMessageX = 44;
inline constexpr int kGameOverMessageY = 26;
