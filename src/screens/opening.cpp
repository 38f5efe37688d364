#include "screens/opening.h"

#include <cstdint>

#include "library/image_library.h"
#include "library/library_file.h"
#include "library/picture_names.h"
#include "platform/pc/kit.h"
#include "screens/player_choices.h"

namespace {

constexpr int16_t kSplashTicks = 50;
constexpr int16_t kPictureTicks = 75;
constexpr int kPaletteBytes = 256 * 3;

// Waits `ticks`, or, where the player chose a skippable opening, until a key comes first; that
// key is used up. True when a key ended the wait.
bool holdPicture(int16_t ticks) {
  if (!playerChoices.skippableOpening) {
    kit::waitTicks(ticks);
    return false;
  }
  for (int16_t tick = 0; tick < ticks; ++tick) {
    const kit::KeyCode key = kit::pollKey();
    if (key.ascii != 0 || key.scan != 0) return true;
    kit::waitTicks(1);
  }
  return false;
}

void blackPalette() {
  const uint8_t black[kPaletteBytes] = {};
  kit::writePalette(0, 256, black);
}

// Draws `name` on page 0 while page 1 is on screen, shows it whole, waits and fades.
void showOutOfViewAndFade(const char* name, int16_t handle) {
  kit::setActivePage(0);
  kit::setVisualPage(1);
  kit::showLibraryPicture(name, 0, handle);
  kit::setVisualPage(0);
  if (holdPicture(kPictureTicks)) {
    blackPalette();  // a skipped picture takes its fade with it
    return;
  }
  fadeToBlack();
}

}  // namespace

void showMakerSplash() {
  const int16_t handle = kit::openLibraryFile(kGameLibraryFileName);
  kit::setActivePage(0);
  kit::setVisualPage(0);
  kit::showLibraryPicture(library::kMakerSplashPicture, 0, handle);
  holdPicture(kSplashTicks);
  kit::closeLibraryFile(handle);
}

void showTitle() {
  const int16_t handle = kit::openLibraryFile(kGameLibraryFileName);
  showOutOfViewAndFade(library::kTitlePicture, handle);
  kit::closeLibraryFile(handle);
}

void showCredits() {
  const int16_t handle = kit::openLibraryFile(kGameLibraryFileName);
  showOutOfViewAndFade(library::kCreditsPicture, handle);
  kit::setColour(0);
  kit::fillPage();
  kit::closeLibraryFile(handle);
}

void fadeToBlack() {
  uint8_t palette[kPaletteBytes];
  kit::readPalette(0, 256, palette);
  bool changed = false;
  do {
    changed = false;
    for (uint8_t& component : palette) {
      if (component > 0) {
        --component;
        changed = true;
      }
    }
    kit::writePalette(0, 256, palette);
    if (holdPicture(1)) {
      blackPalette();
      return;
    }
  } while (changed);
}
