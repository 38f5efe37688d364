#pragma once

#include <cstdint>

// The game-over sequence on the final play screen. Not built yet: returns at once.
void showGameOver(int16_t page, int16_t level, int32_t score);
