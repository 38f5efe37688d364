#pragma once

// Where things lie on the play screen (320x200) and on its sprite page. The screens draw by these
// numbers, the artwork is painted to fit them, and the tests look there. Images are placed by
// their lower-left pixel, as the kit's image operations take them.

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
