/*
 * Compares two equal-sized frames in bands of rows; for each band it finds the narrowest column
 * range that covers every changed pixel, scanning only changed rows and only from each end
 * inwards. Bands with no change are left out, so identical frames give an empty list.
 */
#include "platform/video/frame_changes.h"

#include <algorithm>

namespace platform {

std::vector<Viewport> changedBands(const Frame& before, const Frame& after, int bandHeight) {
  if (before.width != after.width || before.height != after.height ||
      before.argb.size() != after.argb.size()) {
    return {{0, 0, after.width, after.height}};
  }
  // A height of zero or less would never move `top` on, so it counts as 1.
  bandHeight = std::max(1, bandHeight);
  std::vector<Viewport> bands;
  const auto width = static_cast<std::size_t>(after.width);
  for (int top = 0; top < after.height; top += bandHeight) {
    const int bottom = std::min(after.height, top + bandHeight);
    int left = after.width;
    int right = 0;  // one past the last changed column
    for (int y = top; y < bottom; ++y) {
      const uint32_t* was = &before.argb[y * width];
      const uint32_t* now = &after.argb[y * width];
      if (std::equal(was, was + width, now)) continue;
      // Only the columns outside what the band already covers need looking at.
      for (int x = 0; x < left; ++x) {
        if (was[x] != now[x]) {
          left = x;
          break;
        }
      }
      // Stops at the band's right edge found so far or at `left`. For example, a row changed only
      // at column 5 sets `left` to 5, and this scan then finds column 5 and sets `right` to 6.
      for (int x = after.width - 1; x >= std::max(left, right); --x) {
        if (was[x] != now[x]) {
          right = x + 1;
          break;
        }
      }
    }
    if (left < right) bands.push_back({left, top, right - left, bottom - top});
  }
  return bands;
}

}  // namespace platform
