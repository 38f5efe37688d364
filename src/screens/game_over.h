#pragma once

#include <cstdint>

// The game-over sequence on the final play screen, in the play mode. `page` is the visible display
// page. The final screen, edited, goes to page 2; the two game-over pictures with the level and
// the score flash on pages 0 and 1, which are erased afterwards. Returns after a fresh key with
// page 2 on screen and page 1 active.
void showGameOver(int16_t page, int16_t level, int32_t score);
