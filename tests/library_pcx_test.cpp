#include <gtest/gtest.h>

#include <vector>

#include "library_fixtures.h"
#include "platform/video/frame.h"

namespace {

using namespace library_test;
using resfile::buildLibrary;

std::vector<uint8_t> oneEntry(std::vector<uint8_t> data) {
  return buildLibrary({pcxEntry("P.PCX", std::move(data))});
}

// Every pixel inside the picture's rectangle matches it; every other pixel kept the sentinel.
void expectPictureAt(const platform::Vga& vga, const mkres::IndexedImage& image, int x0, int y0) {
  int mismatches = 0;
  for (int y = 0; y < vga.height(); ++y) {
    for (int x = 0; x < vga.width(); ++x) {
      const bool inside = x >= x0 && x < x0 + image.width && y >= y0 && y < y0 + image.height;
      const uint8_t want = inside ? image.at(x - x0, y - y0) : kPageSentinel;
      if (vga.pixel(vga.activePage(), x, y) != want && ++mismatches < 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

struct RoundTrip {
  const char* label;
  int16_t mode;
  int width;
  int height;
  bool runsCrossLines;
};

TEST(PcxDisplay, RoundTripThroughOurEncoder) {
  const RoundTrip cases[] = {
      {"256 colours, odd width padded", platform::kMode320x200x256, 5, 3, false},
      {"256 colours, runs across lines", platform::kMode320x200x256, 5, 3, true},
      {"320x400", platform::kMode320x400x256, 7, 4, false},
      {"16 colours, four planes", platform::kMode640x480x16, 13, 3, false},
      {"16 colours, runs across lines", platform::kMode640x480x16, 21, 4, true},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.label);
    platform::Vga vga;
    prepareVga(vga, c.mode);
    const bool sixteen = c.mode == platform::kMode640x480x16;
    // A long run of one value in the middle row makes runs longer than one byte.
    mkres::IndexedImage image = distinctImage(c.width, c.height, 3, sixteen ? 16 : 256);
    for (int x = 0; x < c.width; ++x) image.set(x, 1, 9);
    const mkres::Palette palette = rulePalette(4);
    mkres::PcxOptions options;
    options.xMin = 10;
    options.yMin = 20;
    options.runsCrossLines = c.runsCrossLines;
    const auto data = sixteen ? mkres::encodePcx16(image, palette, options)
                              : mkres::encodePcx256(image, palette, options);
    if (sixteen) prepareVga(vga, c.mode);  // the sentinel there is 0xEE & 15
    ASSERT_EQ(show(oneEntry(data), "P.PCX", 0, vga), 0);
    if (sixteen) {
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
          EXPECT_EQ(vga.pixel(0, 10 + x, 20 + y), image.at(x, y));
        }
      }
      EXPECT_EQ(vga.pixel(0, 9, 20), kPageSentinel & 15);
      EXPECT_EQ(vga.pixel(0, 10 + c.width, 20), kPageSentinel & 15);
      std::vector<uint8_t> dac = dacOf(vga);
      EXPECT_EQ(std::vector<uint8_t>(dac.begin(), dac.begin() + 48), paletteBytes(palette, 16));
      // Colours 16..255 are not the picture's.
      EXPECT_EQ(dac[48], rulePalette(99)[48]);
    } else {
      expectPictureAt(vga, image, 10, 20);
      EXPECT_EQ(dacOf(vga), paletteBytes(palette, 256));
    }
  }
}

// Hand-made scan lines: a run that crosses a line, a run of count 0, a literal below 0xC0 and a
// run carrying a value of 0xC0 or more.
TEST(PcxDisplay, DecodesRunsByHand) {
  std::vector<uint8_t> data = mkres::encodePcx256(filledImage(3, 2, 0), rulePalette(1));
  // Replace the encoded lines (bytes per line 4) with our own stream.
  std::vector<uint8_t> pcx(data.begin(), data.begin() + 128);
  const std::vector<uint8_t> stream = {0x05, 0xC0, 0x77, 0xC5, 0xD0, 0xC2, 0x06};
  pcx.insert(pcx.end(), stream.begin(), stream.end());
  pcx.insert(pcx.end(), data.end() - 769, data.end());
  platform::Vga vga;
  prepareVga(vga, platform::kMode320x200x256);
  ASSERT_EQ(show(oneEntry(pcx), "P.PCX", 0, vga), 0);
  // Lines are 4 bytes (3 pixels and a pad): the five D0 fill bytes 1..3 of line 0 and bytes 0..1
  // of line 1, then two 06 follow; the pad byte is never drawn.
  const uint8_t want[2][4] = {{0x05, 0xD0, 0xD0, kPageSentinel}, {0xD0, 0xD0, 0x06, kPageSentinel}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(vga.pixel(0, x, y), want[y][x]) << x << "," << y;
    }
  }
}

struct PaletteCase {
  const char* label;
  uint8_t version = 5;
  int16_t flags = 0;
  std::vector<uint8_t> after = {};  // bytes appended to the PCX file inside the entry
  bool changeMarker = false;        // the block's first byte is not 0x0C
  int expectedSeed = 0;             // the palette after the show: 99 unchanged, 5 the picture's
};

std::vector<uint8_t> block(int seed) {
  std::vector<uint8_t> bytes{0x0C};
  for (uint8_t level : rulePalette(seed)) bytes.push_back(platform::dacTo8Bit(level));
  return bytes;
}

TEST(PcxDisplay, PaletteRules) {
  const PaletteCase cases[] = {
      {.label = "version 5 loads the block", .expectedSeed = 5},
      {.label = "version 6 loads the block too", .version = 6, .expectedSeed = 5},
      {.label = "below version 5 the palette stays", .version = 4, .expectedSeed = 99},
      {.label = "a block not starting with 0x0C is ignored",
       .changeMarker = true,
       .expectedSeed = 99},
      {.label = "flags 1 keeps the palette", .flags = 1, .expectedSeed = 99},
      {.label = "flags 3 keeps it too", .flags = 3, .expectedSeed = 99},
      {.label = "flags 2 places at the cursor and loads the palette",
       .flags = 2,
       .expectedSeed = 5},
      {.label = "bytes after the block: the entry's last 769 bytes count",
       .after = {1, 2, 3},
       .expectedSeed = 99},
      {.label = "a second block at the entry's end is the one loaded",
       .after = block(7),
       .expectedSeed = 7},
  };
  for (const PaletteCase& c : cases) {
    SCOPED_TRACE(c.label);
    const mkres::IndexedImage image = distinctImage(4, 2);
    mkres::PcxOptions options;
    options.version = c.version;
    std::vector<uint8_t> data = mkres::encodePcx256(image, rulePalette(5), options);
    if (c.changeMarker) data[data.size() - 769] = 0x0D;
    data.insert(data.end(), c.after.begin(), c.after.end());
    // A second entry after this one: the block is found through the length, not the file's end.
    const auto library = buildLibrary(
        {pcxEntry("P.PCX", data), pcxEntry("Q.PCX", mkres::encodePcx256(image, rulePalette(6)))});
    platform::Vga vga;
    prepareVga(vga, platform::kMode320x200x256);
    vga.moveTo(100, 50);
    ASSERT_EQ(show(library, "P.PCX", c.flags, vga), 0);
    EXPECT_EQ(dacOf(vga), paletteBytes(rulePalette(c.expectedSeed), 256));
    // The picture is drawn whatever happens to the palette.
    const int x0 = (c.flags & 2) ? 100 : 0;
    const int y0 = (c.flags & 2) ? 50 : 0;
    expectPictureAt(vga, image, x0, y0);
  }
}

TEST(PcxDisplay, SixteenColourFlagsKeepPaletteAndPlaceAtCursor) {
  const mkres::IndexedImage image = distinctImage(9, 2, 0, 16);
  const auto library = oneEntry(mkres::encodePcx16(image, rulePalette(8)));
  platform::Vga vga;
  vga.setMode(platform::kMode640x480x16);
  const std::vector<uint8_t> before = dacOf(vga);
  vga.moveTo(600, 470);
  vga.setColour(3);
  ASSERT_EQ(show(library, "P.PCX", 3, vga), 0);
  EXPECT_EQ(dacOf(vga), before);
  for (int x = 0; x < 9; ++x) {
    EXPECT_EQ(vga.pixel(0, 600 + x, 471), image.at(x, 1));
  }
  EXPECT_EQ(vga.pixel(0, 0, 0), 0);
  // Neither the cursor nor the colour moved.
  EXPECT_EQ(vga.cursorX(), 600);
  EXPECT_EQ(vga.cursorY(), 470);
  EXPECT_EQ(vga.colour(), 3);
}

TEST(PcxDisplay, DrawsOnTheActivePageOnly) {
  const mkres::IndexedImage image = distinctImage(3, 3);
  const auto library = oneEntry(mkres::encodePcx256(image, rulePalette(2)));
  platform::Vga vga;
  vga.setMode(platform::kMode320x200x256);
  vga.setActivePage(2);
  vga.setVisualPage(1);
  ASSERT_EQ(show(library, "P.PCX", 0, vga), 0);
  EXPECT_EQ(vga.pixel(2, 2, 2), image.at(2, 2));
  for (int page : {0, 1, 3}) {
    EXPECT_EQ(vga.pixel(page, 2, 2), 0);
  }
  EXPECT_EQ(vga.activePage(), 2);
  // The DAC serves every page: the palette changes at once, whichever page is on screen.
  EXPECT_EQ(dacOf(vga), paletteBytes(rulePalette(2), 256));
  EXPECT_EQ(vga.visualPage(), 1);
}

TEST(PcxDisplay, APictureLargerThanTheScreenIsCut) {
  const mkres::IndexedImage image = distinctImage(333, 211, 7);
  platform::Vga vga;
  prepareVga(vga, platform::kMode320x200x256);
  ASSERT_EQ(show(oneEntry(mkres::encodePcx256(image, rulePalette(3))), "P.PCX", 0, vga), 0);
  int mismatches = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) mismatches += vga.pixel(0, x, y) != image.at(x, y);
  }
  EXPECT_EQ(mismatches, 0);
}

// Writes a 128-byte PCX header by hand, then `stream`, then a palette block unless left out.
std::vector<uint8_t> handMade(int xMin, int yMin, int xMax, int yMax, uint8_t planes,
                              int bytesPerLine, const std::vector<uint8_t>& stream,
                              bool paletteBlock = true) {
  std::vector<uint8_t> pcx(128, 0);
  pcx[0] = 0x0A;
  pcx[1] = 5;
  auto word = [&](int offset, int value) {
    pcx[offset] = static_cast<uint8_t>(value);
    pcx[offset + 1] = static_cast<uint8_t>(value >> 8);
  };
  word(4, xMin);
  word(6, yMin);
  word(8, xMax);
  word(10, yMax);
  pcx[65] = planes;
  word(66, bytesPerLine);
  pcx.insert(pcx.end(), stream.begin(), stream.end());
  if (paletteBlock) {
    const std::vector<uint8_t> palette = block(9);
    pcx.insert(pcx.end(), palette.begin(), palette.end());
  }
  return pcx;
}

struct LyingCase {
  const char* label;
  int16_t mode = platform::kMode320x200x256;
  std::vector<uint8_t> data = {};       // the PCX file inside the entry
  std::optional<uint32_t> length = {};  // the entry's length field, when it lies
  int16_t expected = 0;
  int changed = 0;  // pixels that may differ from the sentinel afterwards
};

TEST(PcxDisplay, LyingHeadersStaySafe) {
  const std::vector<uint8_t> someLines(200, 0x42);
  const LyingCase cases[] = {
      {.label = "Xmax below Xmin", .data = handMade(10, 0, 9, 3, 1, 2, someLines), .expected = -3},
      {.label = "Ymax below Ymin", .data = handMade(0, 10, 3, 9, 1, 4, someLines), .expected = -3},
      {.label = "no planes", .data = handMade(0, 0, 3, 3, 0, 4, someLines), .expected = -3},
      {.label = "no bytes per line", .data = handMade(0, 0, 3, 3, 1, 0, someLines), .expected = -3},
      // 255 x 65535 bytes per line: the data ends long before the first line does.
      {.label = "huge lines", .data = handMade(0, 0, 3, 3, 255, 65535, someLines)},
      {.label = "huge lines in 16 colours",
       .mode = platform::kMode640x480x16,
       .data = handMade(0, 0, 3, 3, 255, 65535, someLines)},
      // Lines of 4 x 50 bytes: exactly one line of data, so one row of the picture.
      {.label = "data ending after one line",
       .data = handMade(0, 0, 3, 9, 4, 50, someLines, false),
       .changed = 4},
      {.label = "corner far off the screen",
       .data = handMade(60000, 60000, 60003, 60003, 1, 4, someLines)},
      {.label = "right part off the screen is clipped",
       .data = handMade(318, 0, 321, 1, 1, 4, someLines),
       .changed = 4},
      {.label = "largest size, little data",
       .mode = platform::kMode640x480x16,
       .data = handMade(0, 0, 65535, 65535, 4, 65535, someLines)},
      {.label = "short lines draw only their bytes",
       .data = handMade(0, 0, 9, 1, 1, 3, someLines),
       .changed = 6},
      {.label = "length past the end of the file",
       .data = handMade(0, 0, 3, 1, 1, 4, someLines),
       .length = 0xFFFFFFFFu,
       .changed = 8},
      {.label = "length cuts the PCX header",
       .data = handMade(0, 0, 3, 1, 1, 4, someLines),
       .length = 100u,
       .expected = -3},
      {.label = "length cuts the data after one line",
       .data = handMade(0, 0, 3, 3, 1, 4, someLines),
       .length = 132u,
       .changed = 4},
  };
  for (const LyingCase& c : cases) {
    SCOPED_TRACE(c.label);
    resfile::LibraryEntry entry = pcxEntry("P.PCX", c.data);
    entry.length = c.length;
    platform::Vga vga;
    prepareVga(vga, c.mode);
    const std::vector<uint8_t> before = dacOf(vga);
    EXPECT_EQ(show(buildLibrary({entry}), "P.PCX", 0, vga), c.expected);
    int changed = 0;
    const uint8_t sentinel =
        c.mode == platform::kMode640x480x16 ? kPageSentinel & 15 : kPageSentinel;
    for (uint8_t value : vga.pagePixels(0)) changed += value != sentinel;
    EXPECT_EQ(changed, c.changed);
    if (c.expected != 0) {
      EXPECT_EQ(dacOf(vga), before);
    }
  }
}

TEST(PcxDisplay, MissingPlanesGiveZeroBitsInSixteenColours) {
  // One plane of bytes per line 2: pixels 0..7 from 0xA5, the rest of the row from 0xFF.
  const auto data = handMade(0, 0, 15, 0, 1, 2, {0xA5, 0xC1, 0xFF});
  platform::Vga vga;
  vga.setMode(platform::kMode640x480x16);
  ASSERT_EQ(show(oneEntry(data), "P.PCX", 0, vga), 0);
  const int want[16] = {1, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int x = 0; x < 16; ++x) {
    EXPECT_EQ(vga.pixel(0, x, 0), want[x]) << x;
  }
}

}  // namespace
