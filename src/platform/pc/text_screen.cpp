/*
 * Keeps an 80x25 grid of character cells and a cursor, writing one byte at a time with carriage
 * return, line feed and backspace handling, and scrolling by one row whenever the cursor passes
 * the last row.
 */
#include "platform/pc/text_screen.h"

#include <algorithm>

namespace platform {

void TextScreen::clear() {
  cells_.fill(Cell{});
  column_ = 0;
  row_ = 0;
}

void TextScreen::scrollUp() {
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), Cell{});
}

void TextScreen::write(uint8_t character) {
  switch (character) {
    case '\r':
      column_ = 0;
      // Carriage return and backspace leave the row unchanged, so they return without the scroll
      // check.
      return;
    case '\n':
      column_ = 0;
      ++row_;
      break;
    case '\b':
      if (column_ > 0) --column_;
      return;
    default:
      cells_[row_ * kColumns + column_] = Cell{character, kDefaultAttribute};
      if (++column_ == kColumns) {
        column_ = 0;
        ++row_;
      }
      break;
  }
  // Only a line feed or a wrap past column 79 gets here; the screen scrolls up one row and the
  // cursor stays on the last row.
  if (row_ == kRows) {
    scrollUp();
    row_ = kRows - 1;
  }
}

}  // namespace platform
