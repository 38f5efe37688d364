#include "screens/help.h"

#include "library/image_library.h"
#include "library/library_file.h"
#include "library/picture_names.h"
#include "platform/pc/kit.h"
#include "rules/game_state.h"

namespace {

constexpr int16_t kLastHelpPage = 2;

}  // namespace

void showHelp() {
  const int16_t handle = kit::openLibraryFile(kGameLibraryFileName);
  int16_t helpPage = 0;
  // Drawn straight onto the screen.
  kit::setActivePage(gameState.visiblePage());
  for (;;) {
    kit::showLibraryPicture(library::helpPicture(helpPage + 1), 0, handle);
    // Cursor keys come by scan code only: P and H, whose codes equal Down's and Up's scan codes,
    // report scan code 0 and turn no page.
    const kit::KeyCode key = kit::readKey();
    if (key.scan == platform::scan::kDown || key.scan == platform::scan::kPageDown ||
        key.ascii == '2') {
      if (helpPage < kLastHelpPage) ++helpPage;
    } else if (key.scan == platform::scan::kUp || key.scan == platform::scan::kPageUp ||
               key.ascii == '8') {
      if (helpPage > 0) --helpPage;
    } else if (key.ascii == platform::ascii::kEscape) {
      break;
    }
  }
  kit::closeLibraryFile(handle);
  kit::setActivePage(gameState.drawPage);
}
