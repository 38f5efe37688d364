#pragma once

// Where the high-score table's seven rows are written over its backdrop (320x200): the name, the
// score and the level of each entry, in 8x8 characters placed by their lower-left pixel. The
// backdrop is painted to fit, and the tests look there.

inline constexpr int kHighScoreNameX = 37;
inline constexpr int kHighScoreScoreX = 138;
inline constexpr int kHighScoreLevelX = 267;
inline constexpr int kHighScoreRowPitch = 12;

// The bottom line of row i (0..6); its characters cover the eight lines up to it.
constexpr int highScoreRowBottomY(int i) {
  return 114 + kHighScoreRowPitch * i;
}
