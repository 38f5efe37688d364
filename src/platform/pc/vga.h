#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/pc/text_screen.h"
#include "platform/pc/video_mode.h"

namespace platform {

// The VGA as the kit drives it: the pages of the current mode, the 256-register DAC, the active and
// visual page, the graphics cursor and the current colour. Pure state; every pixel read and write
// is clipped to its page, whatever the coordinates, sizes or buffers passed in.
class Vga {
 public:
  static constexpr int kMaxPages = 4;
  static constexpr int kDacBytes = 256 * 3;

  Vga();  // starts in the 80x25 text mode, as DOS leaves it

  // Clears every page to 0, loads the default palette, resets pages, cursor and colour to 0.
  // An unknown mode number changes nothing.
  void setMode(int16_t number);
  const VideoModeInfo& mode() const { return *mode_; }
  // Pixel size of a page; 0 x 0 in the text mode, which has no graphics pages.
  int width() const { return pageWidth_; }
  int height() const { return pageHeight_; }
  bool hasPage(int page) const { return page >= 0 && page < mode_->pages; }

  int16_t activePage() const { return activePage_; }
  void setActivePage(int16_t page) {  // ignored for a page the mode lacks
    if (hasPage(page)) activePage_ = page;
  }
  int16_t visualPage() const { return visualPage_; }
  void setVisualPage(int16_t page);  // ignored for a page the mode lacks

  void copyPage(int16_t source, int16_t destination);  // nothing if either page is missing
  void erasePage();                                    // the active page to colour 0
  void fillPage();                                     // the active page to the current colour

  void moveTo(int16_t x, int16_t y) {
    cursorX_ = x;
    cursorY_ = y;
  }
  int cursorX() const { return cursorX_; }
  int cursorY() const { return cursorY_; }
  void setColour(int16_t colour);
  int16_t colour() const { return colour_; }

  // Inclusive bounds, in the current colour; nothing when a minimum exceeds its maximum.
  void fillRectangle(int16_t minX, int16_t maxX, int16_t minY, int16_t maxY);
  // The rectangle whose lower-left pixel is at the cursor, bottom row first. Pixels off the page
  // read as 0; at most buffer.size() bytes are touched.
  void getImage(std::span<uint8_t> buffer, int16_t width, int16_t height) const;
  // Writes every pixel, colour 0 included, anchored like getImage.
  void putImage(std::span<const uint8_t> buffer, int16_t width, int16_t height);
  // 8x8 cells from the cursor in the current colour; only glyph pixels are painted. The cursor
  // moves 8 pixels right per character.
  void drawText(std::span<const char> text);

  // 6-bit (red, green, blue) triples; registers outside 0..255 are skipped.
  void readPalette(int first, int count, std::span<uint8_t> rgb) const;
  void writePalette(int first, int count, std::span<const uint8_t> rgb);
  void loadDefaultPalette();
  std::span<const uint8_t> dac() const { return dac_; }

  // Direct page access for picture display and for presenting.
  uint8_t pixel(int page, int x, int y) const;  // 0 off the page or for a missing page
  void setPixel(int x, int y, uint8_t value);   // active page, clipped
  void writeRow(int x, int y, std::span<const uint8_t> values);  // active page, clipped
  std::span<const uint8_t> pagePixels(int page) const;           // empty for a missing page

  TextScreen& textScreen() { return text_; }
  const TextScreen& textScreen() const { return text_; }

 private:
  uint8_t* activeRow(int y);
  bool rectangleOnPage(int width, int height) const;  // anchored at the cursor
  uint8_t mask(int value) const { return static_cast<uint8_t>(value & (mode_->colours - 1)); }

  const VideoModeInfo* mode_;
  int pageWidth_ = 0;  // of the graphics pages, 0 in the text mode
  int pageHeight_ = 0;
  std::array<std::vector<uint8_t>, kMaxPages> pages_;
  std::array<uint8_t, kDacBytes> dac_{};
  int16_t activePage_ = 0;
  int16_t visualPage_ = 0;
  int cursorX_ = 0;
  int cursorY_ = 0;
  int16_t colour_ = 0;
  TextScreen text_;
};

}  // namespace platform
