#pragma once

#include <cstdint>

// The state of the game that every part of the program shares. One record, global, living for the
// whole run; the rules write it, the screens read it.
struct GameState {
  int16_t level = 0;        // 0 before the first level of a game, then 1, 2, ... without limit
  int16_t wave = 0;         // 1 to 11 within a level; 11 means no more spawns this level
  int32_t score = 0;        // 20 at the start of a game
  int16_t currentWell = 0;  // 1 to 8: the well the keys act on
  int16_t drawPage = 0;     // 0 or 1: the display page the next redraw paints
  int16_t soundOn = 1;      // 1 = on; 1 at program start, toggled by T, never reset
  int16_t tileSet = 0;      // 0 or 64: which tile set is drawn; toggled by R, never reset

  // The display page on view while drawPage is drawn on.
  int16_t visiblePage() const { return static_cast<int16_t>(1 - drawPage); }
};

extern GameState gameState;

// Adds `points` to the score as the original's 32-bit long did: past 2,147,483,647 it wraps round
// to the negative numbers, two's complement, without the undefined overflow of a C++ int.
void addToScore(int32_t points);
