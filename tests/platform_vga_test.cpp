/*
 * Tests the emulated VGA adapter. Images are put and read back at the cursor, anchored at their
 * lower-left corner with the bottom row first, and clipped at every edge. The tests also cover
 * inclusive filled rectangles, 8x8 text that paints only ink pixels, pages a mode lacks being
 * ignored, mode switches resetting state, and 6-bit palette registers. Every test builds a fresh
 * Vga through vgaIn and reads results back with pixel(page, x, y) or pagePixels(page).
 */
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string_view>
#include <vector>

#include "platform/pc/default_palette.h"
#include "platform/pc/font8x8.h"
#include "platform/pc/vga.h"

namespace {

using platform::Vga;

// The Vga comes back already through setMode, so each test starts from the cleared pages and reset
// state that SetModeClearsEveryPageAndResetsState checks.
Vga vgaIn(int16_t mode) {
  Vga vga;
  vga.setMode(mode);
  return vga;
}

// A 3x2 image with distinct values shows any swap of rows, columns or anchor.
TEST(VgaImages, PutImageAnchorsAtLowerLeftAndTakesBottomRowFirst) {
  Vga vga = vgaIn(platform::kMode320x200x256);
  // The first three values land on the cursor row y=20 and the next three on y=19, because rows go
  // upwards from the cursor.
  const std::array<uint8_t, 6> image{11, 12, 13, 21, 22, 23};  // bottom row 11 12 13
  vga.moveTo(10, 20);
  vga.putImage(image, 3, 2);
  EXPECT_EQ(vga.pixel(0, 10, 20), 11);
  EXPECT_EQ(vga.pixel(0, 12, 20), 13);
  EXPECT_EQ(vga.pixel(0, 10, 19), 21);
  EXPECT_EQ(vga.pixel(0, 12, 19), 23);
  // These zeros show nothing spilled past the right edge, below the cursor row, or above the top
  // row.
  EXPECT_EQ(vga.pixel(0, 13, 20), 0);
  EXPECT_EQ(vga.pixel(0, 10, 21), 0);
  EXPECT_EQ(vga.pixel(0, 10, 18), 0);
}

TEST(VgaImages, GetImageIsTheInverseOfPutImageAndColourZeroIsWritten) {
  Vga vga = vgaIn(platform::kMode320x200x256);
  vga.setColour(99);
  vga.fillPage();
  // The zeros at both ends show that colour 0 is written, not skipped as transparent, and that
  // getImage returns it unchanged.
  const std::array<uint8_t, 6> image{0, 1, 2, 3, 4, 0};
  vga.moveTo(100, 50);
  vga.putImage(image, 2, 3);
  EXPECT_EQ(vga.pixel(0, 100, 50), 0);  // opaque: colour 0 replaces the 99 beneath
  std::array<uint8_t, 6> back{};
  vga.getImage(back, 2, 3);
  EXPECT_EQ(back, image);
}

struct ClipCase {
  const char* name;
  int16_t x;
  int16_t y;
};

// A 4x4 image placed across every edge and corner: the part on the page is drawn, nothing else
// is touched, and reading it back gives 0 for the part off the page.
TEST(VgaImages, ImagesAreClippedAtEveryEdge) {
  // "top" at y=1 keeps rows 0 and 1 of the image on the page. "far away" keeps none, so drawn is 0
  // and the page must stay black.
  const ClipCase cases[] = {
      {"left", -2, 100},          {"right", 318, 100}, {"top", 100, 1},
      {"bottom", 100, 201},       {"top-left", -3, 0}, {"bottom-right", 319, 199},
      {"far away", 30000, -30000}};
  std::array<uint8_t, 16> image{};
  // The values run 1..16, so no image pixel is 0 and every lit page pixel counts as drawn.
  std::iota(image.begin(), image.end(), 1);
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    Vga vga = vgaIn(platform::kMode320x200x256);
    vga.moveTo(c.x, c.y);
    vga.putImage(image, 4, 4);
    std::array<uint8_t, 16> back{};
    vga.getImage(back, 4, 4);
    int drawn = 0;
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column) {
        const int x = c.x + column;
        // y falls as row grows, because row 0 is the bottom of the image.
        const int y = c.y - row;
        const bool inside = x >= 0 && x < 320 && y >= 0 && y < 200;
        EXPECT_EQ(back[row * 4 + column], inside ? image[row * 4 + column] : 0);
        drawn += inside;
      }
    }
    int lit = 0;
    for (uint8_t value : vga.pagePixels(0)) lit += value != 0;
    // This count matches only because the page starts all zero and the image holds no zeros.
    EXPECT_EQ(lit, drawn);
  }
}

TEST(VgaImages, ABufferShorterThanTheImageIsNeverOverrun) {
  Vga vga = vgaIn(platform::kMode320x200x256);
  std::vector<uint8_t> small(5, 7);
  vga.moveTo(0, 10);
  // Exactly the 5 given bytes, each 7, may reach the page.
  vga.putImage(small, 4, 4);  // 16 pixels asked, 5 given
  int lit = 0;
  for (uint8_t value : vga.pagePixels(0)) lit += value == 7;
  EXPECT_EQ(lit, 5);
  vga.getImage(small, 4, 4);  // must not write past 5 bytes (ASan would catch it)
}

TEST(VgaDrawing, FillRectangleIsInclusiveAndClipped) {
  Vga vga = vgaIn(platform::kMode320x200x256);
  vga.setColour(5);
  // The arguments are x-min, x-max, y-min, y-max, and both corners are drawn: (108,3) and (183,10)
  // are filled, while x=107, x=184 and y=11 are not.
  vga.fillRectangle(108, 183, 3, 10);
  EXPECT_EQ(vga.pixel(0, 108, 3), 5);
  EXPECT_EQ(vga.pixel(0, 183, 10), 5);
  EXPECT_EQ(vga.pixel(0, 107, 3), 0);
  EXPECT_EQ(vga.pixel(0, 184, 10), 0);
  EXPECT_EQ(vga.pixel(0, 108, 11), 0);
  // Bounds past every side clip to the page: x -100..1000 becomes 0..319 and y 195..1000 becomes
  // 195..199.
  vga.fillRectangle(-100, 1000, 195, 1000);
  EXPECT_EQ(vga.pixel(0, 0, 199), 5);
  EXPECT_EQ(vga.pixel(0, 319, 195), 5);
  vga.setColour(9);
  // x-min 50 lies above x-max 40, so this call must draw nothing.
  vga.fillRectangle(50, 40, 0, 10);  // minimum above maximum: nothing
  EXPECT_EQ(vga.pixel(0, 45, 5), 0);
}

TEST(VgaText, OnlyGlyphPixelsArePaintedAndTheCursorMovesEightPerCharacter) {
  Vga vga = vgaIn(platform::kMode320x200x256);
  vga.setColour(200);
  vga.fillPage();
  vga.setColour(36);
  vga.moveTo(113, 11);
  // The NUL in the middle is drawn as a blank cell rather than ending the text, which is why the
  // cursor moves 24.
  const char text[] = {'W', '\0', 'I'};
  vga.drawText(text);
  EXPECT_EQ(vga.cursorX(), 113 + 24);
  EXPECT_EQ(vga.cursorY(), 11);
  for (int cell = 0; cell < 3; ++cell) {
    const platform::Glyph& glyph = platform::glyphFor(static_cast<uint8_t>(text[cell]));
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        const bool ink = (glyph[row] & (0x80 >> column)) != 0;
        // The cursor row y=11 is the glyph's bottom row, so glyph row 0 lands at y=4. Bit 0x80 is
        // the leftmost column, and cells without ink keep the 200 background.
        EXPECT_EQ(vga.pixel(0, 113 + cell * 8 + column, 4 + row), ink ? 36 : 200)
            << "cell " << cell << " row " << row << " column " << column;
      }
    }
  }
}

TEST(VgaText, EveryPrintableCharacterButSpaceHasInkAndTheRestAreBlank) {
  for (int c = 0; c < 256; ++c) {
    const platform::Glyph& glyph = platform::glyphFor(static_cast<uint8_t>(c));
    int ink = 0;
    for (uint8_t row : glyph) ink += row != 0;
    // Only codes 33..126 may have ink. Space, the control codes and codes 127..255 must be blank.
    EXPECT_EQ(ink > 0, c > ' ' && c <= '~') << "character " << c;
  }
  // Letters must be told apart.
  EXPECT_NE(platform::glyphFor('O'), platform::glyphFor('0'));
  EXPECT_NE(platform::glyphFor('I'), platform::glyphFor('l'));
}

TEST(VgaText, TextAtTheEdgesIsClipped) {
  Vga vga = vgaIn(platform::kMode320x200x256);
  vga.setColour(1);
  // At x=316 the second M falls wholly off the page and y=3 cuts the top rows. The next call
  // starts at x=-4 and ends at 12, so the cursor moves 8 per character even when it is clipped.
  vga.moveTo(316, 3);
  vga.drawText(std::string_view("MM"));
  vga.moveTo(-4, 203);
  vga.drawText(std::string_view("MM"));
  EXPECT_EQ(vga.cursorX(), 12);
}

TEST(VgaPages, PagesTheModeLacksAreIgnored) {
  // This mode has two pages, so setActivePage(2) and setVisualPage(3) leave the earlier values in
  // place.
  Vga vga = vgaIn(platform::kMode320x400x256);
  vga.setActivePage(1);
  vga.setActivePage(2);
  EXPECT_EQ(vga.activePage(), 1);
  vga.setVisualPage(3);
  EXPECT_EQ(vga.visualPage(), 0);
  vga.setColour(4);
  vga.fillPage();
  // The source comes first. Only copyPage(1, 0) copies, putting page 1's colour 4 onto page 0.
  // Reading page 2, which this mode lacks, gives 0.
  vga.copyPage(2, 0);  // no page 2 in this mode: nothing happens
  vga.copyPage(1, 3);
  EXPECT_EQ(vga.pixel(0, 0, 0), 0);
  vga.copyPage(1, 0);
  EXPECT_EQ(vga.pixel(0, 319, 399), 4);
  EXPECT_EQ(vga.pixel(2, 0, 0), 0);
}

struct ModeCase {
  int16_t mode;
  int width;
  int height;
  int pages;
};

TEST(VgaModes, SetModeClearsEveryPageAndResetsState) {
  const ModeCase cases[] = {
      {.mode = platform::kMode320x200x256, .width = 320, .height = 200, .pages = 4},
      {.mode = platform::kMode320x400x256, .width = 320, .height = 400, .pages = 2},
      {.mode = platform::kMode640x480x16, .width = 640, .height = 480, .pages = 1},
      {.mode = platform::kModeText80x25, .width = 0, .height = 0, .pages = 1}};
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    Vga vga = vgaIn(platform::kMode320x200x256);
    // Every page, the palette, the cursor and the visual page are changed first, so setMode has
    // state to reset.
    for (int16_t page = 0; page < 4; ++page) {
      vga.setActivePage(page);
      vga.setColour(static_cast<int16_t>(page + 1));
      vga.fillPage();
    }
    const std::array<uint8_t, 3> red{63, 0, 0};
    vga.writePalette(0, 1, red);
    vga.moveTo(5, 6);
    vga.setVisualPage(2);
    vga.setMode(c.mode);
    EXPECT_EQ(vga.width(), c.width);
    EXPECT_EQ(vga.height(), c.height);
    EXPECT_EQ(vga.mode().pages, c.pages);
    EXPECT_EQ(vga.activePage(), 0);
    EXPECT_EQ(vga.visualPage(), 0);
    EXPECT_EQ(vga.cursorX(), 0);
    EXPECT_EQ(vga.cursorY(), 0);
    EXPECT_EQ(vga.colour(), 0);
    for (int page = 0; page < c.pages; ++page) {
      for (uint8_t value : vga.pagePixels(page)) ASSERT_EQ(value, 0);
    }
    // setMode also puts the DAC back to defaultPalette, undoing the red written to register 1.
    EXPECT_TRUE(std::equal(vga.dac().begin(), vga.dac().end(), platform::defaultPalette().begin()));
  }
}

TEST(VgaModes, SixteenColourModeKeepsFourBitsPerPixel) {
  Vga vga = vgaIn(platform::kMode640x480x16);
  // Only the low four bits are kept, so 0x1F becomes 0x0F.
  vga.setColour(0x1F);
  vga.fillRectangle(639, 639, 479, 479);
  EXPECT_EQ(vga.pixel(0, 639, 479), 0x0F);
}

TEST(VgaPalette, WritesAndReadsSixBitTriples) {
  Vga vga = vgaIn(platform::kMode320x200x256);
  // The 0xFF comes back as 63.
  const std::array<uint8_t, 6> two{1, 2, 3, 0xFF, 62, 63};
  vga.writePalette(254, 2, two);
  std::array<uint8_t, 6> back{};
  vga.readPalette(254, 2, back);
  EXPECT_EQ(back, (std::array<uint8_t, 6>{1, 2, 3, 63, 62, 63}));
  // Registers past 255 and a short buffer are skipped, never overrun.
  const std::array<uint8_t, 3> one{9, 9, 9};
  // Four registers from 255 with a 3-byte buffer: only register 255 takes a value.
  vga.writePalette(255, 4, one);
  vga.readPalette(255, 1, back);
  EXPECT_EQ(back[0], 9);
}

TEST(VgaPalette, DefaultPaletteStartsWithTheSixteenTextColours) {
  const auto& palette = platform::defaultPalette();
  EXPECT_EQ(palette[0], 0);
  // Entries are RGB triples, so entry n's red is at n*3.
  EXPECT_EQ(palette[7 * 3], 42);       // light grey
  EXPECT_EQ(palette[15 * 3 + 2], 63);  // white
  for (uint8_t level : palette) EXPECT_LE(level, 63);
}

}  // namespace
