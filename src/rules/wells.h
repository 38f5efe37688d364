#pragma once

#include <cstdint>
#include <functional>

// The play field: eight wells of 6 columns by 20 rows, the one rising piece each may hold, the
// nine shapes and the queue of the next twelve. Row 1 is the top of a well; pieces rise.

inline constexpr int kWellCount = 8;
inline constexpr int kWellColumns = 6;
inline constexpr int kWellRows = 20;
inline constexpr int kQueueLength = 12;

struct Well {
  int16_t x = 0;  // column of the piece box's left edge, 1 to 4 (the box covers x to x+2)
  int16_t y = 0;  // row of the piece box's top edge, 1 to 18 (the box covers y to y+2)
  // Settled tiles: 0 empty, 1 to 8 the tile left by a stopped piece. Rows 1..20 and columns 1..6
  // index it directly; row 0 and column 0 are never written and stay 0.
  int16_t cells[kWellRows + 1][kWellColumns + 1] = {};
  int16_t active = 0;   // 1 while the well holds a rising piece
  int16_t blocked = 0;  // 1 once a piece failed to leave the entry position; until the next game
};

// The ring cells of a 3x3 piece box, clockwise from the top-left corner.
enum RingCell : int { kTL = 0, kT = 1, kTR = 2, kR = 3, kBR = 4, kB = 5, kBL = 6, kL = 7 };

struct PiecePattern {
  int16_t ring[8] = {};  // 0 empty, 1 filled; TL, T, TR, R, BR, B, BL, L
  int16_t centre = 0;
  int16_t tile = 0;  // 1 to 8: the tile the piece is drawn with and leaves in the grid
};

// Index 1..8: the wells; index 0 of wells is unused.
extern Well wells[kWellCount + 1];
// Index 1..8: the rising piece of each well; index 0 is the next-piece display's scratch pattern.
extern PiecePattern patterns[kWellCount + 1];
// Positions 1..12 hold shape numbers; 12 is the head (the next to spawn), 1 the newest.
extern int16_t nextQueue[kQueueLength + 1];

// What the rules ask of the screen while they run. The wave loop fills it in; left empty, the
// rules run with no screen at all (tests, the bot).
struct RuleHooks {
  // A row clear shows the play screen twice: with the row emptied, then with the gap closed.
  std::function<void()> redrawPlayScreen;
};
extern RuleHooks ruleHooks;

// Column and row offsets, inside the box, of ring cell i.
inline constexpr int kRingColumn[8] = {0, 1, 2, 2, 2, 1, 0, 0};
inline constexpr int kRingRow[8] = {0, 0, 0, 1, 2, 2, 2, 1};

void resetWells();
void riseStep(int16_t w);
void movePieceLeft();
void movePieceRight();
void turnPiece();
int16_t hitsAbove(int16_t w);
int16_t hitsLeft(int16_t w);
int16_t hitsRight(int16_t w);
int16_t hitsWhenTurned(int16_t w);
void stampPiece(int16_t w);
int16_t clearFullRows();
void closeRowGap(int16_t w, int16_t r);
int16_t countActivePieces();
int16_t allWellsBlocked();
int16_t allWellsBusy();
void setPattern(int16_t index, int16_t shape);
void fillQueue();
int16_t takeNextShape();
int16_t randomUpTo(int16_t n);
void spawnPiece();

// The grid cell of well w at (column c, row r); places outside the well read as empty.
int16_t gridCell(int16_t w, int c, int r);
