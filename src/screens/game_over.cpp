#include "screens/game_over.h"

void showGameOver(int16_t, int16_t, int32_t) {}
