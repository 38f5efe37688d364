/*
 * Keeps byte records of what the VGA shows. look fills `showing_` with the mode number, the
 * visible page's indices, the DAC and, in text mode, every cell and the cursor. changedTo compares
 * that record with `shown_` and swaps it in only when they differ.
 */
#include "platform/video/shown_screen.h"

#include <utility>

namespace platform {

void ShownScreen::look(const Vga& vga) {
  showing_.clear();
  showing_.push_back(static_cast<uint8_t>(vga.mode().number));
  const auto page = vga.pagePixels(vga.visualPage());
  showing_.insert(showing_.end(), page.begin(), page.end());
  showing_.insert(showing_.end(), vga.dac().begin(), vga.dac().end());
  if (vga.mode().text) {
    const TextScreen& text = vga.textScreen();
    for (int row = 0; row < TextScreen::kRows; ++row) {
      for (int column = 0; column < TextScreen::kColumns; ++column) {
        showing_.push_back(text.cell(column, row).character);
        showing_.push_back(text.cell(column, row).attribute);
      }
    }
    showing_.push_back(static_cast<uint8_t>(text.cursorColumn()));
    showing_.push_back(static_cast<uint8_t>(text.cursorRow()));
  }
}

bool ShownScreen::wouldChange(const Vga& vga) {
  look(vga);
  // An empty `shown_` means nothing has been remembered yet, so the first call always reports a
  // change.
  return shown_.empty() || showing_ != shown_;
}

bool ShownScreen::changedTo(const Vga& vga) {
  if (!wouldChange(vga)) return false;
  shown_.swap(showing_);
  return true;
}

}  // namespace platform
