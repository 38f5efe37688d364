// The desktop icon at the hicolor sizes: whole multiples above the drawing's size, area averages
// below it, so a sharp edge on a pixel boundary stays sharp and one inside a pixel blends.

#include <gtest/gtest.h>

#include "mkres/icon_sizes.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// 64 x 64: white on the left `whiteColumns`, black on the rest.
platform::Frame halves(int whiteColumns) {
  platform::Frame frame;
  platform::resizeFrame(frame, 64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) frame.argb[y * 64 + x] = x < whiteColumns ? kWhite : kBlack;
  }
  return frame;
}

TEST(IconSizes, EveryHicolorSizeComesOutAtItsSize) {
  for (int size : mkres::kIconSizes) {
    const platform::Frame icon = mkres::iconAtSize(halves(32), size);
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
    // The edge falls on a pixel boundary at every size that divides it evenly.
    if (size % 2 == 0) {
      EXPECT_EQ(icon.argb[size / 2 - 1], kWhite) << size;
      EXPECT_EQ(icon.argb[size / 2], kBlack) << size;
    }
  }
}

TEST(IconSizes, SmallerSizesAverageTheAreaEachPixelCovers) {
  // At 48 a pixel covers 4/3 of the drawing's: column 24 of 48 covers source column 32 (white)
  // and a third of 33 (black), so three quarters of it are white: 255 * 3 / 4, rounded.
  const platform::Frame at48 = mkres::iconAtSize(halves(33), 48);
  EXPECT_EQ(at48.argb[23], kWhite);
  EXPECT_EQ(at48.argb[24], 0xFFBFBFBFu);
  EXPECT_EQ(at48.argb[25], kBlack);
  // At 16 a pixel covers four: column 8 holds source columns 32..35, one of them white: 255 / 4.
  const platform::Frame at16 = mkres::iconAtSize(halves(33), 16);
  EXPECT_EQ(at16.argb[8], 0xFF404040u);
}

TEST(IconSizes, LargerSizesRepeatEachPixel) {
  const platform::Frame at256 = mkres::iconAtSize(halves(1), 256);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(at256.argb[255 * 256 + x], x < 4 ? kWhite : kBlack) << x;
}

}  // namespace
