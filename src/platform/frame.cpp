/*
 * Turns the emulated VGA's visible picture into 0xAARRGGBB pixels, hashes screens for comparison,
 * and fits a 4:3 picture into a window. Text mode is drawn cell by cell from the character set,
 * while graphics modes map each page index through the DAC. Both paths size the caller's Frame and
 * fill all of it.
 */
#include "platform/frame.h"

#include "platform/font8x8.h"

namespace platform {

namespace {

// The 64-bit FNV-1a hash.
struct Fnv1a {
  uint64_t value = 0xcbf29ce484222325ull;
  void mix(uint8_t byte) {
    value ^= byte;
    value *= 0x100000001b3ull;
  }
  void mix(std::span<const uint8_t> bytes) {
    for (uint8_t byte : bytes) mix(byte);
  }
};

// Entry `index` is three DAC bytes (red, green, blue), each widened from 6 bits, with opaque
// alpha. Level 63 becomes (63 << 2) | (63 >> 4) = 255.
uint32_t dacColour(const Vga& vga, uint8_t index) {
  const auto dac = vga.dac();
  return 0xFF000000u | (static_cast<uint32_t>(dacTo8Bit(dac[index * 3])) << 16) |
         (static_cast<uint32_t>(dacTo8Bit(dac[index * 3 + 1])) << 8) |
         dacTo8Bit(dac[index * 3 + 2]);
}

void renderText(const Vga& vga, Frame& frame) {
  frame.width = TextScreen::kColumns * 8;
  frame.height = TextScreen::kRows * 16;
  frame.argb.assign(static_cast<std::size_t>(frame.width) * frame.height, 0);
  const TextScreen& screen = vga.textScreen();
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      const TextScreen::Cell& cell = screen.cell(column, row);
      // The low nibble of the attribute picks the ink, and bits 4 to 6 pick the paper.
      const uint32_t ink = dacColour(vga, cell.attribute & 0x0F);
      const uint32_t paper = dacColour(vga, (cell.attribute >> 4) & 0x07);
      const Glyph& glyph = glyphFor(cell.character);
      for (int y = 0; y < 16; ++y) {
        uint32_t* out =
            &frame.argb[static_cast<std::size_t>(row * 16 + y) * frame.width + column * 8];
        // Each glyph row serves two screen rows (y / 2), making a 16-row cell; 0x80 >> x starts at
        // the leftmost bit.
        for (int x = 0; x < 8; ++x) out[x] = (glyph[y / 2] & (0x80 >> x)) ? ink : paper;
      }
    }
  }
  // The blinking underline cursor, shown steadily.
  const int cursorY = screen.cursorRow() * 16 + 14;
  // Drawn after the glyphs, it overwrites rows 14 and 15 of the cursor's cell with DAC entry
  // kDefaultAttribute.
  for (int y = cursorY; y < cursorY + 2; ++y) {
    for (int x = 0; x < 8; ++x) {
      frame.argb[static_cast<std::size_t>(y) * frame.width + screen.cursorColumn() * 8 + x] =
          dacColour(vga, TextScreen::kDefaultAttribute);
    }
  }
}

}  // namespace

void renderVisiblePage(const Vga& vga, Frame& frame) {
  if (vga.mode().text) {
    renderText(vga, frame);
    return;
  }
  frame.width = vga.width();
  frame.height = vga.height();
  const auto page = vga.pagePixels(vga.visualPage());
  frame.argb.resize(page.size());
  uint32_t colours[256];
  // Converting all 256 colours once makes each pixel a single table read.
  for (int i = 0; i < 256; ++i) colours[i] = dacColour(vga, static_cast<uint8_t>(i));
  for (std::size_t i = 0; i < page.size(); ++i) frame.argb[i] = colours[page[i]];
}

uint64_t indicesHash(std::span<const uint8_t> indices) {
  Fnv1a hash;
  hash.mix(indices);
  return hash.value;
}

uint64_t visiblePageHash(const Vga& vga) {
  return indicesHash(vga.pagePixels(vga.visualPage()));
}

uint64_t visibleFrameHash(const Vga& vga) {
  Fnv1a hash;
  hash.mix(vga.pagePixels(vga.visualPage()));
  hash.mix(vga.dac());
  if (vga.mode().text) {
    for (int row = 0; row < TextScreen::kRows; ++row) {
      for (int column = 0; column < TextScreen::kColumns; ++column) {
        hash.mix(vga.textScreen().cell(column, row).character);
      }
    }
  }
  return hash.value;
}

Viewport fourByThreeViewport(int windowWidth, int windowHeight) {
  Viewport viewport{0, 0, windowWidth, windowHeight};
  // The window is wider than 4:3 when w * 3 > h * 4; then the height is kept and the width cut,
  // otherwise the reverse, and division rounds down. 1920x1080 gives width 1440 at x 240; 800x800
  // gives height 600 at y 100.
  if (windowWidth * 3 > windowHeight * 4) {
    viewport.width = windowHeight * 4 / 3;
    viewport.x = (windowWidth - viewport.width) / 2;
  } else {
    viewport.height = windowWidth * 3 / 4;
    viewport.y = (windowHeight - viewport.height) / 2;
  }
  return viewport;
}

}  // namespace platform
