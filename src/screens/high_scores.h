#pragma once

#include <cstdint>

// The high-score table of the run: nine entries in memory, sorted by score, highest first. Rows 0
// to 6 are shown and tested; entry 7 holds the eighth-best result, unseen; entry 8 is where a
// qualifying result is written before it is sorted into place.

constexpr int kHighScoreEntries = 9;
constexpr int kHighScoreRowsShown = 7;
constexpr int kHighScoreNameBytes = 12;  // at most 11 characters and a zero byte
constexpr int kHighScoreNameChars = kHighScoreNameBytes - 1;

struct HighScoreEntry {
  char name[kHighScoreNameBytes] = {};  // upper case, zero-padded
  int16_t level = 0;
  int32_t score = 0;
};

struct HighScoreTable {
  HighScoreEntry entries[kHighScoreEntries];
};

extern HighScoreTable highScoreTable;

// At start-up: entries 0 to 7 get the name " ", level 0 and score 0; entry 8 stays as it is.
// Where the player chose to keep the table between runs, the kept one then replaces them.
void initHighScores();
// Where the player chose to keep the table between runs, hands it over to be kept.
void keepHighScores();
// 1 when `score` is strictly higher than one of the seven shown entries, else 0.
int16_t qualifiesForHighScores(int32_t score);
// Asks for the name in the 80x25 text mode and writes entry 8 from it and the game state. The
// entry is written only once the line is complete.
void enterHighScoreName();
// Bubble sort over all nine entries; equal scores keep their order.
void sortHighScores();
// The same over another table (the saved one, when a run's entries are merged into it).
void sortHighScores(HighScoreTable& table);
// Draws the seven rows over the backdrop on the active page and waits for a fresh key.
void showHighScores();
