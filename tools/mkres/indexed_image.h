#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace mkres {

// A picture as palette indices, row by row from the top.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  IndexedImage() = default;
  IndexedImage(int w, int h, uint8_t fill = 0)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t at(int x, int y) const {
    return inside(x, y) ? pixels[static_cast<std::size_t>(y) * width + x] : 0;
  }
  void set(int x, int y, uint8_t value) {
    if (inside(x, y)) pixels[static_cast<std::size_t>(y) * width + x] = value;
  }
};

// 256 DAC colours, 6 bits per component (0..63), as (red, green, blue) triples.
using Palette = std::array<uint8_t, 256 * 3>;

}  // namespace mkres
