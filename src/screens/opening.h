#pragma once

// The opening: the maker's splash, the title and the credits, each in the mode set just before
// it. No key is read, so keys typed meanwhile wait in the buffer for the main menu (unless the
// player chose a skippable opening: then a key ends the picture on view, and is used up).

// 640x480x16: drawn in view, shown for 50 ticks.
void showMakerSplash();
// 320x400x256: drawn on page 0 while blank page 1 is shown, then shown whole for 75 ticks and
// faded.
void showTitle();
// 320x200x256: as the title; afterwards page 0 is filled with colour 0 and the palette is black.
void showCredits();
// Lowers every component of all 256 palette registers by one per tick until all are 0: a
// palette whose highest component is m takes m + 1 passes, the last finding nothing to lower.
void fadeToBlack();
