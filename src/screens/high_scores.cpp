#include "screens/high_scores.h"

void initHighScores() {}
int16_t qualifiesForHighScores(int32_t) {
  return 0;
}
void enterHighScoreName() {}
void sortHighScores() {}
void showHighScores() {}
