#pragma once

#include <cstdint>

// The high-score table of the run. Not built yet: no score qualifies and nothing is shown.
void initHighScores();
int16_t qualifiesForHighScores(int32_t score);
void enterHighScoreName();
void sortHighScores();
void showHighScores();
