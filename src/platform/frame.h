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

// How the old screen is scaled to the window.
enum class Scaling {
  kSharp,    // whole multiples with square-edged pixels, then a smooth fit to the 4:3 area
  kInteger,  // whole multiples only: every pixel the same size, a wider border
};

// How a frame reaches the window: first enlarged by whole multiples with square-edged pixels,
// then drawn smoothly into `target` (with integer scaling, target is exactly the enlarged size).
struct ScaledFrame {
  int prescaleX = 1;
  int prescaleY = 1;
  Viewport target;
  friend bool operator==(const ScaledFrame&, const ScaledFrame&) = default;
};
// For a frame of `width` x `height` shown with the 4:3 shape in an output of the given size.
ScaledFrame scaleFrame(int width, int height, int outputWidth, int outputHeight, Scaling scaling);
// `out` becomes `frame` with every pixel repeated `timesX` across and `timesY` down.
void enlargeFrame(const Frame& frame, int timesX, int timesY, Frame& out);

// Draws a frame at any size as "enlarge by whole multiples, then fit smoothly" would look, in one
// pass on the processor: a pixel blends with its neighbour only along the seams between enlarged
// pixels, so edges stay sharp. With integer scaling there are no seams: plain enlargement.
class SharpScaler {
 public:
  // `out` has `outputHeight` rows of `pitch` pixels, at least `outputWidth` of them used.
  void scale(const Frame& frame, const ScaledFrame& scaled, uint32_t* out, int pitch);

 private:
  struct Tap {
    int first = 0;
    int second = 0;
    uint32_t weight = 0;  // of `second`, out of 256
  };
  static void taps(int size, int times, int outputSize, std::vector<Tap>& into);

  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  std::vector<uint32_t> acrossRows_;  // every row of the frame, scaled across
};

}  // namespace platform
