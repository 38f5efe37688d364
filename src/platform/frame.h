#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/vga.h"

namespace platform {

// What the monitor shows: the visible page through the DAC, as 0xAARRGGBB pixels. The text mode
// is drawn as 640x400 (8x8 characters doubled in height).
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

void renderVisiblePage(const Vga& vga, Frame& frame);
// A 6-bit DAC level as an 8-bit one, spreading 0..63 over 0..255; shifting right by 2 gives it
// back.
inline uint8_t dacTo8Bit(uint8_t level) {
  return static_cast<uint8_t>((level << 2) | (level >> 4));
}
// FNV-1a over the visible page's indices and the DAC (and the text of the text mode): equal for
// identical screens.
uint64_t visibleFrameHash(const Vga& vga);
// FNV-1a over the visible page's indices alone: equal for identical pictures in any palette.
uint64_t visiblePageHash(const Vga& vga);
// FNV-1a over any run of palette indices.
uint64_t indicesHash(std::span<const uint8_t> indices);

// Where the picture goes in a window of the given size: the largest 4:3 area, centred, since every
// mode filled the old monitor's 4:3 screen. The rest shows black bars.
struct Viewport {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Viewport&, const Viewport&) = default;
};
Viewport fourByThreeViewport(int windowWidth, int windowHeight);

}  // namespace platform
