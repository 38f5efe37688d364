/*
 * Holds each graphics page as one byte per pixel, row 0 first, together with the DAC, the active
 * and visual page, the cursor and the colour. Images and text are anchored at the cursor as their
 * bottom-left pixel, so image row r lands on page row cursorY - r. When a rectangle lies wholly on
 * the page, whole rows are copied directly; otherwise each pixel or row is clipped on its own,
 * through activeRow and writeRow. Colours written outside the 256-colour fast paths go through
 * mask, which keeps only the bits below the mode's colour count.
 */
#include "platform/pc/vga.h"

#include <algorithm>
#include <cstring>

#include "platform/pc/default_palette.h"
#include "platform/pc/font8x8.h"

namespace platform {

namespace {

// Rows of a fixed width, bottom row first, each landing one page row higher.
template <int kWidth>
void copyRowsUpward(uint8_t* bottomLeft, const uint8_t* rows, int height, int pitch) {
  for (int row = 0; row < height; ++row) {
    // Subtracting the pitch once per row moves to the previous page row, and the fixed kWidth
    // gives memcpy a constant size.
    std::memcpy(bottomLeft - static_cast<std::ptrdiff_t>(row) * pitch, rows + row * kWidth, kWidth);
  }
}

}  // namespace

// mode_ is set before setMode runs, so the object has a mode even if setMode leaves it unchanged.
Vga::Vga() : mode_(findVideoMode(kModeText80x25)) {
  setMode(kModeText80x25);
}

void Vga::setMode(int16_t number) {
  const VideoModeInfo* mode = findVideoMode(number);
  if (mode == nullptr) return;
  mode_ = mode;
  // The text mode gets 0 x 0 pages with no bytes, so every pixel operation clips to nothing there.
  pageWidth_ = mode->text ? 0 : mode->width;
  pageHeight_ = mode->text ? 0 : mode->height;
  const std::size_t pageBytes =
      mode->text ? 0 : static_cast<std::size_t>(mode->width) * mode->height;
  for (int page = 0; page < kMaxPages; ++page) {
    // Pages beyond the mode's count are emptied, so hasPage and the page vectors stay consistent.
    pages_[page].assign(page < mode->pages ? pageBytes : 0, 0);
  }
  loadDefaultPalette();
  activePage_ = 0;
  visualPage_ = 0;
  cursorX_ = 0;
  cursorY_ = 0;
  colour_ = 0;
  // A mode change also clears the text screen and its cursor.
  text_.clear();
}

void Vga::setVisualPage(int16_t page) {
  if (hasPage(page)) visualPage_ = page;
}

void Vga::copyPage(int16_t source, int16_t destination) {
  // Copying a page onto itself is skipped; otherwise the destination becomes an exact copy of the
  // source.
  if (!hasPage(source) || !hasPage(destination) || source == destination) return;
  pages_[destination] = pages_[source];
}

void Vga::erasePage() {
  std::fill(pages_[activePage_].begin(), pages_[activePage_].end(), 0);
}

void Vga::fillPage() {
  // The fill value is masked, so a colour above the mode's range wraps into it.
  std::fill(pages_[activePage_].begin(), pages_[activePage_].end(), mask(colour_));
}

void Vga::setColour(int16_t colour) {
  colour_ = colour;
}

uint8_t* Vga::activeRow(int y) {
  // Rows off the page give null, which drawText, setPixel and writeRow test before writing.
  if (y < 0 || y >= height()) return nullptr;
  return pages_[activePage_].data() + static_cast<std::size_t>(y) * width();
}

void Vga::fillRectangle(int16_t minX, int16_t maxX, int16_t minY, int16_t maxY) {
  const int left = std::max<int>(minX, 0);
  const int right = std::min<int>(maxX, width() - 1);
  const int top = std::max<int>(minY, 0);
  const int bottom = std::min<int>(maxY, height() - 1);
  // Only an empty horizontal range needs a test: with minY 5 and maxY 2 the loop runs no times. In
  // the text mode the clamped bottom is -1, which empties the loop as well.
  if (left > right) return;
  for (int y = top; y <= bottom; ++y) {
    uint8_t* row = activeRow(y);
    std::fill(row + left, row + right + 1, mask(colour_));
  }
}

void Vga::getImage(std::span<uint8_t> buffer, int16_t width, int16_t height) const {
  if (width <= 0 || height <= 0) return;
  const std::span<const uint8_t> page = pagePixels(activePage_);
  // No more bytes are touched than the buffer holds, even when width x height is larger.
  const std::size_t bytes = std::min(buffer.size(), static_cast<std::size_t>(width) * height);
  // The usual case, a rectangle wholly on the page, copies whole rows.
  if (rectangleOnPage(width, height) && bytes == static_cast<std::size_t>(width) * height) {
    for (int row = 0; row < height; ++row) {
      const std::size_t from = static_cast<std::size_t>(cursorY_ - row) * this->width() + cursorX_;
      std::memcpy(&buffer[static_cast<std::size_t>(row) * width], &page[from], width);
    }
    return;
  }
  for (std::size_t index = 0; index < bytes; ++index) {
    // Each buffer index maps to a pixel: with width 4, index 6 is cursorX + 2 on row cursorY - 1.
    // Pixels off the page read as 0.
    const int x = cursorX_ + static_cast<int>(index % width);
    const int y = cursorY_ - static_cast<int>(index / width);
    const bool inside = x >= 0 && x < this->width() && y >= 0 && y < this->height();
    buffer[index] = inside ? page[static_cast<std::size_t>(y) * this->width() + x] : 0;
  }
}

void Vga::putImage(std::span<const uint8_t> buffer, int16_t width, int16_t height) {
  if (width <= 0 || height <= 0) return;
  const std::size_t bytes = static_cast<std::size_t>(width) * height;
  // The usual case, a whole image wholly on a 256-colour page, copies whole rows.
  if (mode_->colours == 256 && buffer.size() >= bytes && rectangleOnPage(width, height)) {
    uint8_t* to =
        pages_[activePage_].data() + static_cast<std::size_t>(cursorY_) * this->width() + cursorX_;
    // A 6-pixel width uses the fixed-width copy.
    if (width == 6) {
      copyRowsUpward<6>(to, buffer.data(), height, this->width());  // the tiles: the hot path
      return;
    }
    const uint8_t* from = buffer.data();
    for (int row = 0; row < height; ++row, to -= this->width(), from += width) {
      std::memcpy(to, from, width);
    }
    return;
  }
  for (int row = 0; row < height; ++row) {
    const std::size_t start = static_cast<std::size_t>(row) * width;
    // A short buffer ends the image at its last byte, so its final row may be written only in
    // part.
    if (start >= buffer.size()) return;
    const std::size_t count = std::min<std::size_t>(width, buffer.size() - start);
    writeRow(cursorX_, cursorY_ - row, buffer.subspan(start, count));
  }
}

bool Vga::rectangleOnPage(int width, int height) const {
  // The bottom row at cursorY and the top row at cursorY - height + 1 must both lie on the page,
  // and so must both ends of each row.
  return cursorX_ >= 0 && cursorX_ + width <= this->width() && cursorY_ < this->height() &&
         cursorY_ - height + 1 >= 0;
}

void Vga::drawText(std::span<const char> text) {
  const uint8_t ink = mask(colour_);
  for (char character : text) {
    const Glyph& glyph = glyphFor(static_cast<uint8_t>(character));
    for (int row = 0; row < 8; ++row) {
      // The cell covers rows cursorY - 7 to cursorY, and glyph row 0 is the topmost; bit 0x80 is
      // the leftmost column.
      uint8_t* line = activeRow(cursorY_ - 7 + row);
      if (line == nullptr || glyph[row] == 0) continue;
      for (int column = 0; column < 8; ++column) {
        const int x = cursorX_ + column;
        if ((glyph[row] & (0x80 >> column)) != 0 && x >= 0 && x < width()) line[x] = ink;
      }
    }
    // The cursor moves even when the whole glyph was clipped away.
    cursorX_ += 8;
  }
}

void Vga::readPalette(int first, int count, std::span<uint8_t> rgb) const {
  for (int i = 0; i < count; ++i) {
    const int reg = first + i;
    // The loop stops once rgb cannot hold another whole triple. A skipped register still keeps its
    // slot, so triple i always belongs to register first + i.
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
      // Each component keeps only its low 6 bits, as the DAC stores them.
      dac_[reg * 3 + component] = rgb[static_cast<std::size_t>(i) * 3 + component] & 0x3F;
    }
  }
}

void Vga::loadDefaultPalette() {
  dac_ = defaultPalette();
}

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
  if (row == nullptr || values.empty()) return;
  // Clip [x, x + size) to [0, width) in 64-bit arithmetic: no size or place can wrap.
  const int64_t first = std::max<int64_t>(x, 0);
  const int64_t last =
      std::min<int64_t>(static_cast<int64_t>(x) + static_cast<int64_t>(values.size()), width());
  if (first >= last) return;
  // The offset skips the part clipped off at the left: with x = -3 and 10 values, values 3 to 9 go
  // to columns 0 to 6.
  const uint8_t* from = values.data() + (first - x);
  uint8_t* to = row + first;
  const std::size_t count = static_cast<std::size_t>(last - first);
  // 256-colour pages take the bytes as they are; other modes mask each one to the mode's colours.
  if (mode_->colours == 256) {
    std::memcpy(to, from, count);
  } else {
    for (std::size_t i = 0; i < count; ++i) to[i] = mask(from[i]);
  }
}

std::span<const uint8_t> Vga::pagePixels(int page) const {
  if (!hasPage(page)) return {};
  return pages_[page];
}

}  // namespace platform
