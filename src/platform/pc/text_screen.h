#pragma once

#include <array>
#include <cstdint>

namespace platform {

// The 80x25 colour text mode: characters with attributes and a cursor, as the BIOS keeps them.
class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr uint8_t kDefaultAttribute = 0x07;  // light grey on black

  struct Cell {
    uint8_t character = ' ';
    uint8_t attribute = kDefaultAttribute;
  };

  void clear();
  // Writes like the DOS console: CR, LF, backspace, and scrolling at the bottom.
  void write(uint8_t character);
  const Cell& cell(int column, int row) const { return cells_[row * kColumns + column]; }
  int cursorColumn() const { return column_; }
  int cursorRow() const { return row_; }

 private:
  void scrollUp();

  std::array<Cell, kColumns * kRows> cells_{};
  int column_ = 0;
  int row_ = 0;
};

}  // namespace platform
