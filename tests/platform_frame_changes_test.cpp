// Sending only what changed: the changed bands of a frame, and the parts of the scaled picture
// they reach, redrawn on top of the last picture, must give exactly the picture a full redraw
// gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/video/frame.h"
#include "platform/video/frame_changes.h"

namespace {

using platform::Frame;
using platform::Scaling;
using platform::Viewport;

Frame blankFrame(int width, int height) {
  Frame frame;
  platform::resizeFrame(frame, width, height);
  return frame;
}

void setPixel(Frame& frame, int x, int y, uint32_t argb) {
  frame.argb[static_cast<std::size_t>(y) * frame.width + x] = argb;
}

TEST(ChangedBands, EachBandWithAChangeIsAsWideAsItsChanges) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> changed;  // pixels of a 32 x 24 frame
    std::vector<Viewport> expected;            // bands of 8 rows
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one pixel", {{5, 9}}, {{5, 8, 1, 8}}},
      {"the corners", {{0, 0}, {31, 23}}, {{0, 0, 1, 8}, {31, 16, 1, 8}}},
      // Rows of one band widen it both ways, whichever row comes first.
      {"one band, three rows", {{10, 0}, {3, 4}, {20, 7}}, {{3, 0, 18, 8}}},
      {"right then left", {{20, 1}, {21, 2}, {2, 3}}, {{2, 0, 20, 8}}},
      {"two bands apart", {{4, 2}, {30, 20}}, {{4, 0, 1, 8}, {30, 16, 1, 8}}},
  };
  for (const Case& c : cases) {
    const Frame before = blankFrame(32, 24);
    Frame after = before;
    for (const auto& [x, y] : c.changed) setPixel(after, x, y, 0xFF123456u);
    EXPECT_EQ(platform::changedBands(before, after, 8), c.expected) << c.name;
  }
}

TEST(ChangedBands, ALastShortBandAndANewSizeAreCoveredWhole) {
  const Frame before = blankFrame(10, 10);
  Frame after = before;
  setPixel(after, 9, 9, 1);
  EXPECT_EQ(platform::changedBands(before, after, 8), (std::vector<Viewport>{{9, 8, 1, 2}}));
  EXPECT_EQ(platform::changedBands(before, blankFrame(20, 10), 8),
            (std::vector<Viewport>{{0, 0, 20, 10}}));
}

Frame randomFrame(int width, int height, std::mt19937& random) {
  Frame frame = blankFrame(width, height);
  for (uint32_t& pixel : frame.argb) pixel = 0xFF000000u | (random() & 0xFFFFFFu);
  return frame;
}

TEST(ChangedBands, RedrawingWhatTheChangesReachGivesTheWholePictureAgain) {
  struct Case {
    int width, height, outputWidth, outputHeight;
    Scaling scaling;
  };
  const Case cases[] = {
      {320, 200, 960, 720, Scaling::kSharp},   // 3 x 3, then squeezed to 720 rows
      {320, 200, 1000, 500, Scaling::kSharp},  // 2 x 2, then 666 x 500
      {320, 200, 1000, 500, Scaling::kInteger}, {320, 400, 777, 555, Scaling::kSharp},
      {640, 480, 500, 400, Scaling::kSharp},  // smaller than the frame
      {640, 400, 1920, 1080, Scaling::kSharp},
  };
  std::mt19937 random(20261212);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << "x" << c.height << " in " << c.outputWidth << "x" << c.outputHeight);
    const platform::ScaledFrame scaled =
        platform::scaleFrame(c.width, c.height, c.outputWidth, c.outputHeight, c.scaling);
    const int pitch = scaled.target.width + 3;  // the three extra pixels must stay untouched
    const auto size = static_cast<std::size_t>(pitch) * scaled.target.height;
    platform::SharpScaler scaler;
    Frame frame = randomFrame(c.width, c.height, random);
    std::vector<uint32_t> shown(size, 0xDEADBEEFu);
    scaler.scale(frame, scaled, shown.data(), pitch);
    for (int round = 0; round < 4; ++round) {
      // A few small patches change, as a piece or a digit would.
      Frame next = frame;
      for (int patch = 0; patch < 3; ++patch) {
        const int x0 = static_cast<int>(random() % static_cast<unsigned>(c.width - 12));
        const int y0 = static_cast<int>(random() % static_cast<unsigned>(c.height - 12));
        for (int y = y0; y < y0 + 1 + static_cast<int>(random() % 12); ++y) {
          for (int x = x0; x < x0 + 1 + static_cast<int>(random() % 12); ++x) {
            setPixel(next, x, y, 0xFF000000u | (random() & 0xFFFFFFu));
          }
        }
      }
      for (const Viewport& band : platform::changedBands(frame, next, 8)) {
        scaler.scaleArea(next, scaled, scaler.reachOf(next, scaled, band), shown.data(), pitch);
      }
      std::vector<uint32_t> whole(size, 0xDEADBEEFu);
      platform::SharpScaler fresh;
      fresh.scale(next, scaled, whole.data(), pitch);
      ASSERT_EQ(shown, whole) << "round " << round;
      frame = next;
    }
  }
}

}  // namespace
