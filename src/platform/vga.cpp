/*
 * Emulates the graphics card the game draws on: byte-per-pixel pages, a 256-entry palette of 6-bit
 * components, and a drawing position and colour. Drawing goes to the active page while the visual
 * page is the one shown, so the game can draw on one page and show another. setMode resets the
 * pages, the palette, the position and both page choices. Images and text extend upward from the
 * drawing position, whose row is their bottom row.
 */
#include "platform/vga.h"

#include <algorithm>
#include <cstring>

#include "platform/default_palette.h"
#include "platform/font8x8.h"

namespace platform {

// mode_ is set before setMode, which then installs the same mode and sizes the pages.
Vga::Vga() : mode_(findVideoMode(kModeText80x25)) {
  setMode(kModeText80x25);
}

void Vga::setMode(int16_t number) {
  const VideoModeInfo* mode = findVideoMode(number);
  // An unknown mode number changes nothing, not even the pages.
  if (mode == nullptr) return;
  mode_ = mode;
  const std::size_t pageBytes =
      mode->text ? 0 : static_cast<std::size_t>(mode->width) * mode->height;
  // Text modes get empty pages, and pages past the mode's count are emptied.
  for (int page = 0; page < kMaxPages; ++page) {
    pages_[page].assign(page < mode->pages ? pageBytes : 0, 0);
  }
  loadDefaultPalette();
  activePage_ = 0;
  visualPage_ = 0;
  cursorX_ = 0;
  cursorY_ = 0;
  colour_ = 0;
  text_.clear();
}

void Vga::setActivePage(int16_t page) {
  if (hasPage(page)) activePage_ = page;
}

void Vga::setVisualPage(int16_t page) {
  if (hasPage(page)) visualPage_ = page;
}

void Vga::copyPage(int16_t source, int16_t destination) {
  if (!hasPage(source) || !hasPage(destination) || source == destination) return;
  pages_[destination] = pages_[source];
}

void Vga::erasePage() {
  std::fill(pages_[activePage_].begin(), pages_[activePage_].end(), 0);
}

void Vga::fillPage() {
  std::fill(pages_[activePage_].begin(), pages_[activePage_].end(), mask(colour_));
}

void Vga::moveTo(int16_t x, int16_t y) {
  cursorX_ = x;
  cursorY_ = y;
}

void Vga::setColour(int16_t colour) {
  colour_ = colour;
}

uint8_t* Vga::activeRow(int y) {
  if (y < 0 || y >= height()) return nullptr;
  return pages_[activePage_].data() + static_cast<std::size_t>(y) * width();
}

// Both bounds are inclusive and clipped to the page: minX -5 to maxX 3 fills columns 0 to 3. When
// top is past bottom, nothing is drawn.
void Vga::fillRectangle(int16_t minX, int16_t maxX, int16_t minY, int16_t maxY) {
  const int left = std::max<int>(minX, 0);
  const int right = std::min<int>(maxX, width() - 1);
  const int top = std::max<int>(minY, 0);
  const int bottom = std::min<int>(maxY, height() - 1);
  if (left > right) return;
  for (int y = top; y <= bottom; ++y) {
    uint8_t* row = activeRow(y);
    std::fill(row + left, row + right + 1, mask(colour_));
  }
}

// Copies a width by height block whose bottom-left corner is the drawing position, with buffer row
// 0 as the block's bottom row. Pixels off the page read as 0, and the copy ends where the buffer
// runs out.
void Vga::getImage(std::span<uint8_t> buffer, int16_t width, int16_t height) const {
  if (width <= 0 || height <= 0) return;
  const std::span<const uint8_t> page = pagePixels(activePage_);
  for (int row = 0; row < height; ++row) {
    const int y = cursorY_ - row;
    for (int column = 0; column < width; ++column) {
      const std::size_t index = static_cast<std::size_t>(row) * width + column;
      if (index >= buffer.size()) return;
      const int x = cursorX_ + column;
      const bool inside = x >= 0 && x < this->width() && y >= 0 && y < this->height();
      buffer[index] = inside ? page[static_cast<std::size_t>(y) * this->width() + x] : 0;
    }
  }
}

void Vga::putImage(std::span<const uint8_t> buffer, int16_t width, int16_t height) {
  if (width <= 0 || height <= 0) return;
  for (int row = 0; row < height; ++row) {
    const std::size_t start = static_cast<std::size_t>(row) * width;
    if (start >= buffer.size()) return;
    // A short buffer gives a partial last row; writeRow clips each row to the page.
    const std::size_t count = std::min<std::size_t>(width, buffer.size() - start);
    writeRow(cursorX_, cursorY_ - row, buffer.subspan(start, count));
  }
}

// Each glyph's bottom row sits on the drawing row; the position moves 8 pixels right per character
// with no wrap.
void Vga::drawText(std::span<const char> text) {
  const uint8_t ink = mask(colour_);
  for (char character : text) {
    const Glyph& glyph = glyphFor(static_cast<uint8_t>(character));
    for (int row = 0; row < 8; ++row) {
      uint8_t* line = activeRow(cursorY_ - 7 + row);
      if (line == nullptr || glyph[row] == 0) continue;
      for (int column = 0; column < 8; ++column) {
        const int x = cursorX_ + column;
        if ((glyph[row] & (0x80 >> column)) != 0 && x >= 0 && x < width()) line[x] = ink;
      }
    }
    cursorX_ += 8;
  }
}

void Vga::readPalette(int first, int count, std::span<uint8_t> rgb) const {
  for (int i = 0; i < count; ++i) {
    const int reg = first + i;
    // Stops at the first entry that rgb has no room for; register numbers outside 0..255 are
    // skipped and leave their three bytes untouched.
    if (static_cast<std::size_t>(i) * 3 + 3 > rgb.size()) return;
    if (reg < 0 || reg > 255) continue;
    std::memcpy(&rgb[static_cast<std::size_t>(i) * 3], &dac_[reg * 3], 3);
  }
}

void Vga::writePalette(int first, int count, std::span<const uint8_t> rgb) {
  for (int i = 0; i < count; ++i) {
    const int reg = first + i;
    if (static_cast<std::size_t>(i) * 3 + 3 > rgb.size()) return;
    if (reg < 0 || reg > 255) continue;
    for (int component = 0; component < 3; ++component) {
      // Only the low six bits are kept, so 0xFF is stored as 63.
      dac_[reg * 3 + component] = rgb[static_cast<std::size_t>(i) * 3 + component] & 0x3F;
    }
  }
}

void Vga::loadDefaultPalette() {
  dac_ = defaultPalette();
}

// Reads any page, not only the active one; anything off the page reads as 0.
uint8_t Vga::pixel(int page, int x, int y) const {
  if (!hasPage(page) || x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  return pages_[page][static_cast<std::size_t>(y) * width() + x];
}

void Vga::setPixel(int x, int y, uint8_t value) {
  uint8_t* row = activeRow(y);
  if (row != nullptr && x >= 0 && x < width()) row[x] = mask(value);
}

void Vga::writeRow(int x, int y, std::span<const uint8_t> values) {
  uint8_t* row = activeRow(y);
  if (row == nullptr) return;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Widened to long so that x plus i cannot overflow int; the row stops at the right edge and
    // skips negative columns.
    const long column = static_cast<long>(x) + static_cast<long>(i);
    if (column >= width()) return;
    if (column >= 0) row[column] = mask(values[i]);
  }
}

std::span<const uint8_t> Vga::pagePixels(int page) const {
  if (!hasPage(page)) return {};
  return pages_[page];
}

}  // namespace platform
