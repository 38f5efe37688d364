#include "screens/boxes.h"

#include "library/image_library.h"
#include "library/library_file.h"
#include "platform/kit.h"

namespace {

constexpr const char* kLevelIntroPictures[10] = {
    "LEVEL01.PCX", "LEVEL02.PCX", "LEVEL03.PCX", "LEVEL04.PCX", "LEVEL05.PCX",
    "LEVEL06.PCX", "LEVEL07.PCX", "LEVEL08.PCX", "LEVEL09.PCX", "LEVEL10.PCX",
};

constexpr int16_t kBoxWidth = 138;
constexpr int16_t kBoxHeight = 55;

// Copies the box anchored at (sourceX, sourceY) on the sprite page to the middle of `page`.
void putBox(int16_t sourceX, int16_t sourceY, int16_t page) {
  uint8_t box[kBoxWidth * kBoxHeight];
  kit::setActivePage(3);
  kit::moveTo(sourceX, sourceY);
  kit::getImage(box, kBoxWidth, kBoxHeight);
  kit::setActivePage(page);
  kit::moveTo(91, 122);
  kit::putImage(box, kBoxWidth, kBoxHeight);
}

}  // namespace

void showLevelIntro(int16_t page, int16_t level) {
  if (level < 1 || level > 10) return;  // the wave loop shows intros for levels 1 to 10 only
  kit::setActivePage(page);
  const int16_t handle = kit::openLibraryFile(kGameLibraryFileName);
  kit::showLibraryPicture(kLevelIntroPictures[level - 1], 0, handle);
  kit::closeLibraryFile(handle);
}

void showGetReadyBox(int16_t page) {
  putBox(1, 182, page);
  kit::setActivePage(static_cast<int16_t>(1 - page));
}

void showLevelCompleteBox(int16_t page) {
  putBox(140, 126, page);
  kit::setActivePage(static_cast<int16_t>(1 - page));
}

int16_t confirmQuit(int16_t page) {
  putBox(1, 126, page);
  for (;;) {
    const kit::KeyCode key = kit::readKey();
    if (key.ascii == 'Y' || key.ascii == 'y') return 1;
    if (key.ascii == 'N' || key.ascii == 'n') return 0;
  }
}
