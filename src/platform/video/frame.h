#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/pc/vga.h"

namespace platform {

// What the monitor shows: the visible page through the DAC, as 0xAARRGGBB pixels. The text mode
// is drawn as 640x400 (8x8 characters doubled in height).
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

void renderVisiblePage(const Vga& vga, Frame& frame);
// Gives `frame` the size; its pixels are kept when the size stays, else all 0. The storage
// shrinks with the frame: a 640x480 splash does not leave its size behind for the whole game.
void resizeFrame(Frame& frame, int width, int height);
// A 6-bit DAC level as an 8-bit one, spreading 0..63 over 0..255; shifting right by 2 gives it
// back.
inline uint8_t dacTo8Bit(uint8_t level) {
  return static_cast<uint8_t>((level << 2) | (level >> 4));
}
// Palette colour `index` as the DAC shows it, as 0xAARRGGBB.
uint32_t dacColour(const Vga& vga, uint8_t index);
// FNV-1a over the visible page's indices and the DAC (and the text of the text mode): equal for
// identical screens.
uint64_t visibleFrameHash(const Vga& vga);
// A hash as 16 hexadecimal digits, as the state report and quiventa-replay print it.
std::string frameHashText(uint64_t hash);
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
  kInteger,  // rows repeated whole times, the 4:3 width from them: a wider border, even rows
};

// How a frame reaches the window: first enlarged by whole multiples with square-edged pixels,
// then drawn smoothly into `target` (with integer scaling, target is exactly the enlarged height).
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
// pixels, so edges stay sharp. With integer scaling rows have no seams, only columns do.
class SharpScaler {
 public:
  // `out` has `outputHeight` rows of `pitch` pixels, at least `outputWidth` of them used.
  void scale(const Frame& frame, const ScaledFrame& scaled, uint32_t* out, int pitch);
  // Draws only `area` of the target (in the target's own coordinates, clipped to it); `out` is
  // the target's top left as in `scale`, and the rest of it is left alone.
  void scaleArea(const Frame& frame, const ScaledFrame& scaled, const Viewport& area, uint32_t* out,
                 int pitch);
  // The part of the target (in its own coordinates) that the frame's pixels in `source` show in:
  // redrawing it after they change brings the whole target up to date.
  Viewport reachOf(const Frame& frame, const ScaledFrame& scaled, const Viewport& source);

 private:
  struct Tap {
    int first = 0;
    int second = 0;
    uint32_t weight = 0;  // of `second`, out of 256
  };
  static void taps(int size, int times, int outputSize, std::vector<Tap>& into);
  void prepare(const Frame& frame, const ScaledFrame& scaled);
  // Row `y` of the frame scaled across, columns [left, right) of the target.
  const uint32_t* acrossRow(const Frame& frame, int y, int left, int right);

  // The taps are worked out again only when the frame's size or the scaling changes.
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  ScaledFrame prepared_;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  // The output rows read the frame's rows in order, each at most two, so two rows scaled across
  // are kept: each is worked out once, and the memory stays that of two rows of the window.
  std::vector<uint32_t> across_[2];
  int acrossRow_[2] = {-1, -1};
};

}  // namespace platform
