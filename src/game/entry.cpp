#include "game/entry.h"

#include <cstdio>

#include "platform/kit.h"

// A first program that shows the machine works: the display test, then a screen drawn on a hidden
// page and flipped into view; Q returns to the mode found at start.
int runQuiventa() {
  if (kit::testVideoMode(platform::kMode320x400x256, 2) == 0) {
    std::fputs("This program requires a 320 ", stdout);
    std::fputs("x 400 MCGA graphics mode.\n", stdout);
    std::fputs("With at least 2 pages of video memory.\n", stdout);
    std::fflush(stdout);
    return 1;
  }
  kit::seedRandom(static_cast<uint16_t>(kit::calendarSeconds() & 0xFFFF));
  const int16_t savedVideoMode = kit::getVideoMode();
  kit::setVideoMode(platform::kMode320x200x256);
  kit::setActivePage(1);
  for (int16_t i = 0; i < 8; ++i) {
    kit::setColour(static_cast<int16_t>(32 + i * 3));
    kit::fillRectangle(static_cast<int16_t>(5 + 39 * i), static_cast<int16_t>(40 + 39 * i), 54,
                       173);
  }
  kit::setColour(15);
  kit::moveTo(100, 30);
  kit::drawText("QUIVENTA", 8);
  kit::moveTo(60, 190);
  kit::drawText("Press Q to quit", 15);
  kit::setVisualPage(1);
  for (;;) {
    const kit::KeyCode key = kit::readKey();
    if (key.ascii == 'Q' || key.ascii == 'q') break;
  }
  kit::setVideoMode(savedVideoMode);
  return 0;
}
