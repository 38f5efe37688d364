#pragma once

#include <cstdint>

// The play screen in the 320x200 four-page mode. Pages 0 and 1 are the display pages (one drawn
// on while the other is shown), page 2 holds the background, page 3 the sprites.

// Fills pages 2 and 3 from the image library and copies the background to both display pages.
// Called at the start of every level, right after the play mode is set.
void loadPlayScreen();
// Paints the whole play screen on the drawing page and flips it into view.
void redrawPlayScreen();
// Shows the drawing page; the other display page becomes the drawing page, with a fresh copy of
// the background.
void flipPages();

// Draws a number in decimal at the cursor, with neither leading spaces nor zeros.
void drawNumber(int32_t value);

void drawPiece(int16_t slot, int16_t x, int16_t y);
void drawWellCells();
void drawRisingPieces();
void drawNextPieces();
void drawCurrentWellMarker(int16_t well, int16_t page);
void drawBlockedWellMarker(int16_t well, int16_t page);
