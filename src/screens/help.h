#pragma once

// Pages through the three help pictures on the visible page (gameState.visiblePage()) until Esc:
// Down, Page Down or 2 for the next page, Up, Page Up or 8 for the previous one. The page is shown
// again after every key. Returns with drawPage active again; the last picture's palette stays
// loaded.
void showHelp();
