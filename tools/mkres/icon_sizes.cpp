/*
 * Scales the square desktop icon to a requested size. A size that is a whole multiple of the
 * drawing's width goes through enlargeFrame, and any other size through an area-weighted box
 * filter done entirely in integers.
 */
#include "mkres/icon_sizes.h"

#include <algorithm>

namespace mkres {

platform::Frame iconAtSize(const platform::Frame& icon, int size) {
  platform::Frame out;
  if (size >= icon.width && size % icon.width == 0) {
    platform::enlargeFrame(icon, size / icon.width, size / icon.height, out);
    return out;
  }
  platform::resizeFrame(out, size, size);
  // Each output pixel covers [x * w / size, (x + 1) * w / size) of the drawing: the source pixels
  // are weighted by how much of them it covers, in 1/size units.
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      uint64_t sum[3] = {0, 0, 0};
      uint64_t weights = 0;
      for (int sy = y * icon.height / size; sy < icon.height && sy * size < (y + 1) * icon.height;
           ++sy) {
        // In scaled units source row sy spans [sy*size, (sy+1)*size) and output row y spans
        // [y*height, (y+1)*height); for 64 to 48, output 0 spans [0, 64) and takes 48 from source
        // 0 and 16 from source 1.
        const int coverY =
            std::min((sy + 1) * size, (y + 1) * icon.height) - std::max(sy * size, y * icon.height);
        for (int sx = x * icon.width / size; sx < icon.width && sx * size < (x + 1) * icon.width;
             ++sx) {
          const int coverX =
              std::min((sx + 1) * size, (x + 1) * icon.width) - std::max(sx * size, x * icon.width);
          const uint64_t weight = static_cast<uint64_t>(coverX) * coverY;
          const uint32_t argb = icon.argb[static_cast<std::size_t>(sy) * icon.width + sx];
          sum[0] += weight * ((argb >> 16) & 0xFF);
          sum[1] += weight * ((argb >> 8) & 0xFF);
          sum[2] += weight * (argb & 0xFF);
          weights += weight;
        }
      }
      // Output is always opaque and source alpha is ignored; adding half the weight rounds each
      // channel to nearest.
      uint32_t argb = 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        argb |= static_cast<uint32_t>((sum[c] + weights / 2) / weights) << (16 - 8 * c);
      }
      out.argb[static_cast<std::size_t>(y) * size + x] = argb;
    }
  }
  return out;
}

}  // namespace mkres
