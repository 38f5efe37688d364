#pragma once

#include <cstdint>
#include <string_view>

#include "mkres/indexed_image.h"

// Drawing on an indexed picture. Every operation clips to the picture; rectangles are inclusive.
namespace mkres {

struct Rect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};

// A run of palette indices from dark to light: index first + i for i in 0..count-1.
struct Ramp {
  int first = 0;
  int count = 1;
  uint8_t at(int i) const;  // clamped to the ramp
  // The ramp colour for a level 0..1 at (x, y), dithered with a 4x4 ordered pattern so that a
  // short ramp still gives a smooth gradient.
  uint8_t dithered(double level, int x, int y) const;
};

void fillRect(IndexedImage& image, Rect rect, uint8_t colour);
void frameRect(IndexedImage& image, Rect rect, uint8_t colour);
// Raised (light top-left, dark bottom-right) or sunken when light and dark are swapped.
void bevel(IndexedImage& image, Rect rect, uint8_t light, uint8_t dark, int thickness = 1);
// Fills with the ramp from top (level `top`) to bottom (level `bottom`).
void verticalGradient(IndexedImage& image, Rect rect, const Ramp& ramp, double top = 0.0,
                      double bottom = 1.0);
void disc(IndexedImage& image, double cx, double cy, double rx, double ry, uint8_t colour);
void line(IndexedImage& image, int x0, int y0, int x1, int y1, uint8_t colour);

// Text in the kit's 8x8 font, each font pixel drawn sx x sy; (x, y) is the top-left of the first
// cell. Only glyph pixels are painted.
void drawText(IndexedImage& image, int x, int y, std::string_view text, uint8_t colour, int sx = 1,
              int sy = 1);
// Width in pixels of the lit part of `text` at scale sx (glyphs sit one column into their cells).
int textWidth(std::string_view text, int sx = 1);
// The x that centres `text` at scale sx on column cx.
int centredX(std::string_view text, int cx, int sx = 1);

// Big lettering: glyph pixels shaded top to bottom along `ramp` (light at the top), an outline
// ring one pixel wide in `outline`, and a drop shadow a quarter of a font pixel (and one more)
// down and to the right.
struct BigTextStyle {
  int sx = 2;
  int sy = 2;
  Ramp ramp;
  int outline = -1;  // -1: none
  int shadow = -1;   // -1: none
  bool invertRamp = false;
  double darkest = 0.2;  // the ramp level at the bottom of the letters
};
void drawBigText(IndexedImage& image, int x, int y, std::string_view text,
                 const BigTextStyle& style);
inline void drawBigTextCentred(IndexedImage& image, int cx, int y, std::string_view text,
                               const BigTextStyle& style) {
  drawBigText(image, centredX(text, cx, style.sx), y, text, style);
}

// A small deterministic generator for scattered details (stars, sparkles, noise).
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
  double unit() { return (next() & 0xFFFF) / 65535.0; }

 private:
  uint32_t state_;
};

}  // namespace mkres
