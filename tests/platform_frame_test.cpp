/*
 * Checks the step that turns the emulated VGA's shown page into an ARGB Frame. Palette levels of 0
 * to 63 must become 8-bit channels. Only the page set as visible is rendered, whatever page is
 * drawn to. Text mode comes out as 640 x 400 with each glyph row doubled. A frame written as PNG
 * reads back with its pixels, and the 4:3 viewport sits centred in any window.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <filesystem>

#include "platform/pc/vga.h"
#include "platform/video/frame.h"
#include "platform/video/png_file.h"

namespace {

TEST(FrameRendering, EveryDacLevelMapsToItsEightBitValue) {
  platform::Vga vga;
  vga.setMode(platform::kMode320x200x256);
  // Each level gets its own palette entry, red and blue equal to the level and green its reverse,
  // and one pixel of it at x = level on row 0.
  for (uint8_t level = 0; level < 64; ++level) {
    const std::array<uint8_t, 3> rgb{level, static_cast<uint8_t>(63 - level), level};
    vga.writePalette(level, 1, rgb);
    vga.setColour(level);
    vga.fillRectangle(level, level, 0, 0);
  }
  platform::Frame frame;
  platform::renderVisiblePage(vga, frame);
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(frame.height, 200);
  for (int level = 0; level < 64; ++level) {
    // For example level 21 gives 21 * 255 / 63 = 85; a difference of one is allowed for rounding.
    const uint32_t expected8 = static_cast<uint32_t>(level * 255 / 63);
    const uint32_t pixel = frame.argb[level];
    EXPECT_NEAR(static_cast<double>((pixel >> 16) & 0xFF), expected8, 1.0) << level;
    EXPECT_NEAR(static_cast<double>((pixel >> 8) & 0xFF), (63 - level) * 255 / 63, 1.0) << level;
  }
  EXPECT_EQ(frame.argb[0] >> 24, 0xFFu);
}

TEST(FrameRendering, ShowsTheVisiblePageNotTheActiveOne) {
  platform::Vga vga;
  vga.setMode(platform::kMode320x400x256);
  // Page 1 is filled while page 0 stays visible, so the first render is black; the white only
  // shows, and the hash only changes, after setVisualPage(1).
  vga.setActivePage(1);
  vga.setColour(15);
  vga.fillPage();
  platform::Frame frame;
  platform::renderVisiblePage(vga, frame);
  EXPECT_EQ(frame.height, 400);
  EXPECT_EQ(frame.argb[0], 0xFF000000u);
  const uint64_t blank = platform::visibleFrameHash(vga);
  vga.setVisualPage(1);
  platform::renderVisiblePage(vga, frame);
  EXPECT_EQ(frame.argb[0], 0xFFFFFFFFu);
  EXPECT_NE(platform::visibleFrameHash(vga), blank);
}

TEST(FrameRendering, TextModeShowsTheCharactersDoubledInHeight) {
  platform::Vga vga;
  vga.setMode(platform::kModeText80x25);
  for (char c : std::string_view("HI")) vga.textScreen().write(static_cast<uint8_t>(c));
  platform::Frame frame;
  platform::renderVisiblePage(vga, frame);
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 400);
  // 'H' has its left stroke in glyph column 1 on every capital row.
  const uint32_t grey = frame.argb[static_cast<std::size_t>(0) * 640 + 1];
  EXPECT_NE(grey, 0xFF000000u);
  EXPECT_EQ(frame.argb[static_cast<std::size_t>(1) * 640 + 1], grey);
  EXPECT_EQ(frame.argb[static_cast<std::size_t>(0) * 640 + 0], 0xFF000000u);
}

TEST(FrameRendering, PngHoldsThePixelsShown) {
  platform::Vga vga;
  vga.setMode(platform::kMode640x480x16);
  vga.setColour(12);  // light red in the default palette
  vga.fillRectangle(600, 639, 470, 479);
  platform::Frame frame;
  platform::renderVisiblePage(vga, frame);
  const std::string path =
      (std::filesystem::temp_directory_path() / "quiventa_frame_test.png").string();
  std::string error;
  ASSERT_TRUE(platform::writePng(frame, path, error)) << error;
  int width = 0;
  int height = 0;
  int channels = 0;
  // Asking for 3 channels makes the loader drop alpha, so each pixel takes 3 bytes and (639, 479)
  // begins at (479 * 640 + 639) * 3.
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  const unsigned char* corner = pixels + (479 * 640 + 639) * 3;
  EXPECT_EQ(corner[0], 255);
  EXPECT_EQ(corner[1], 85);
  EXPECT_EQ(corner[2], 85);
  EXPECT_EQ(pixels[0], 0);
  stbi_image_free(pixels);
  std::remove(path.c_str());
}

TEST(Viewport, KeepsTheFourByThreeShapeCentredInAnyWindow) {
  const struct {
    int width;
    int height;
    platform::Viewport expected;
  } cases[] = {{960, 720, {0, 0, 960, 720}},
               {1000, 500, {167, 0, 666, 500}},
               {640, 800, {0, 160, 640, 480}},
               {1920, 1080, {240, 0, 1440, 1080}},
               {1, 1, {0, 0, 1, 0}}};
  for (const auto& c : cases) {
    EXPECT_EQ(platform::fourByThreeViewport(c.width, c.height), c.expected)
        << c.width << "x" << c.height;
  }
}

}  // namespace
