#include "screens/boxes.h"

#include "library/image_library.h"
#include "library/library_file.h"
#include "library/picture_names.h"
#include "platform/pc/kit.h"
#include "screens/play_layout.h"

namespace {

// Copies `box` from the sprite page to the middle of `page`.
void putBox(const SpriteImage& box, int16_t page) {
  // Holds one box's pixels while they pass from the sprite page to the target page.
  uint8_t pixels[kBoxWidth * kBoxHeight];
  // The active page is switched before the read and again before the write, so each image call
  // acts on the intended page.
  kit::setActivePage(kSpritePage);
  kit::moveTo(static_cast<int16_t>(box.x), static_cast<int16_t>(box.bottomY));
  kit::getImage(pixels, kBoxWidth, kBoxHeight);
  kit::setActivePage(page);
  kit::moveTo(kBoxX, kBoxBottomY);
  kit::putImage(pixels, kBoxWidth, kBoxHeight);
}

}  // namespace

void showLevelIntro(int16_t page, int16_t level) {
  // Any other level leaves the page untouched and opens no library file.
  if (level < 1 || level > 10) return;  // the wave loop shows intros for levels 1 to 10 only
  kit::setActivePage(page);
  const int16_t handle = kit::openLibraryFile(kGameLibraryFileName);
  kit::showLibraryPicture(library::levelIntroPicture(level), 0, handle);
  kit::closeLibraryFile(handle);
}

void showGetReadyBox(int16_t page) {
  putBox(kGetReadyBox, page);
  // The box stays on the visible page while later drawing goes to the hidden one.
  kit::setActivePage(otherDisplayPage(page));
}

void showLevelCompleteBox(int16_t page) {
  putBox(kLevelCompleteBox, page);
  kit::setActivePage(otherDisplayPage(page));
}

int16_t confirmQuit(int16_t page) {
  putBox(kQuitBox, page);
  // Every other key is read and dropped; only Y or N, in either case, ends the wait.
  for (;;) {
    const kit::KeyCode key = kit::readKey();
    if (key.ascii == 'Y' || key.ascii == 'y') return 1;
    if (key.ascii == 'N' || key.ascii == 'n') return 0;
  }
}
