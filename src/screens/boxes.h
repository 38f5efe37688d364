#pragma once

#include <cstdint>

// The level intro picture and the three 138x55 boxes put over the play screen.

// Draws level `level`'s (1..10) intro picture on `page`; it shows at the next flip.
void showLevelIntro(int16_t page, int16_t level);
// Put the box on `page` (the visible page); the active page is the other display page after.
void showGetReadyBox(int16_t page);
void showLevelCompleteBox(int16_t page);
// Puts the quit box on `page` and waits for Y or N: 1 to quit, 0 to go on. Active page: `page`.
int16_t confirmQuit(int16_t page);
