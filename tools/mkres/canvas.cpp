/*
 * Implements the clipped drawing primitives on an IndexedImage: every routine writes through
 * IndexedImage::set, so shapes that run off the picture are simply cut. Ramps turn a level from 0
 * to 1 into a palette index with 4x4 ordered dithering, which verticalGradient and drawBigText
 * both use. Text treats a string as one bitmap eight columns wide per character, and drawBigText
 * paints a shadow, then an outline, then the shaded letters, each layer covering the one before.
 */
#include "mkres/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/pc/font8x8.h"

namespace mkres {

namespace {

// Dither thresholds 0..15, picked by the low two bits of y and x, so the pattern repeats every 4
// pixels.
constexpr int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

bool glyphPixel(char c, int column, int row) {
  const platform::Glyph& glyph = platform::glyphFor(static_cast<uint8_t>(c));
  // Bit 7 of a glyph row is column 0; anything outside the 8x8 cell reads as unlit, so callers may
  // probe neighbours freely.
  return row >= 0 && row < 8 && column >= 0 && column < 8 && (glyph[row] & (0x80 >> column)) != 0;
}

// The lit font pixels of a text, cell by cell, as a bitmap of (8 x length) x 8.
bool textPixel(std::string_view text, int column, int row) {
  if (column < 0) return false;
  const std::size_t cell = static_cast<std::size_t>(column / 8);
  if (cell >= text.size()) return false;
  return glyphPixel(text[cell], column % 8, row);
}

}  // namespace

uint8_t Ramp::at(int i) const {
  // Steps out of range clamp to the ends: at(-1) gives first and at(count) the last entry.
  return static_cast<uint8_t>(first + std::clamp(i, 0, count - 1));
}

uint8_t Ramp::dithered(double level, int x, int y) const {
  // For count 16 and level 0.5: position 7.5, base 7, fraction 0.5; the eight cells whose
  // threshold (value + 0.5) / 16 is under 0.5 take index 8 and the other eight take 7. At level 1
  // base is count-1 and at() clamps the step above it.
  const double position = std::clamp(level, 0.0, 1.0) * (count - 1);
  const int base = static_cast<int>(std::floor(position));
  const double fraction = position - base;
  const double threshold = (kBayer4[y & 3][x & 3] + 0.5) / 16.0;
  return at(fraction > threshold ? base + 1 : base);
}

void fillRect(IndexedImage& image, Rect rect, uint8_t colour) {
  for (int y = rect.y0; y <= rect.y1; ++y) {
    for (int x = rect.x0; x <= rect.x1; ++x) image.set(x, y, colour);
  }
}

void frameRect(IndexedImage& image, Rect rect, uint8_t colour) {
  for (int x = rect.x0; x <= rect.x1; ++x) {
    image.set(x, rect.y0, colour);
    image.set(x, rect.y1, colour);
  }
  for (int y = rect.y0; y <= rect.y1; ++y) {
    image.set(rect.x0, y, colour);
    image.set(rect.x1, y, colour);
  }
}

void bevel(IndexedImage& image, Rect rect, uint8_t light, uint8_t dark, int thickness) {
  for (int t = 0; t < thickness; ++t) {
    const Rect r{rect.x0 + t, rect.y0 + t, rect.x1 - t, rect.y1 - t};
    for (int x = r.x0; x <= r.x1; ++x) {
      image.set(x, r.y0, light);
      image.set(x, r.y1, dark);
    }
    for (int y = r.y0; y <= r.y1; ++y) {
      image.set(r.x0, y, light);
      image.set(r.x1, y, dark);
    }
    // The edge loops already made the top-right corner dark; these lines settle the bottom-left as
    // dark and the top-left as light.
    image.set(r.x1, r.y0, dark);
    image.set(r.x0, r.y1, dark);
    image.set(r.x0, r.y0, light);
  }
}

void verticalGradient(IndexedImage& image, Rect rect, const Ramp& ramp, double top, double bottom) {
  // The first row gets level top and the last exactly bottom; for 5 rows span is 4 and the middle
  // row gets their average. The max keeps a one-row rect from dividing by zero.
  const int span = std::max(1, rect.height() - 1);
  for (int y = rect.y0; y <= rect.y1; ++y) {
    const double level = top + (bottom - top) * (y - rect.y0) / span;
    for (int x = rect.x0; x <= rect.x1; ++x) image.set(x, y, ramp.dithered(level, x, y));
  }
}

void disc(IndexedImage& image, double cx, double cy, double rx, double ry, uint8_t colour) {
  // Scans the bounding box widened by one pixel and keeps the pixels whose centres fall inside the
  // ellipse.
  for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
    for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
      const double dx = (x + 0.5 - cx) / rx;
      const double dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) image.set(x, y, colour);
    }
  }
}

void line(IndexedImage& image, int x0, int y0, int x1, int y1, uint8_t colour) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int stepX = x0 < x1 ? 1 : -1;
  const int stepY = y0 < y1 ? 1 : -1;
  // Integer error term for every direction; both end points are always plotted.
  int error = dx + dy;
  for (;;) {
    image.set(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y0 += stepY;
    }
  }
}

void drawText(IndexedImage& image, int x, int y, std::string_view text, uint8_t colour, int sx,
              int sy) {
  const int columns = static_cast<int>(text.size()) * 8;
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (!textPixel(text, column, row)) continue;
      fillRect(image,
               {x + column * sx, y + row * sy, x + column * sx + sx - 1, y + row * sy + sy - 1},
               colour);
    }
  }
}

int textWidth(std::string_view text, int sx) {
  if (text.empty()) return 0;
  // Lit columns run from column 1 of the first cell to column 5 of the last.
  return (static_cast<int>(text.size()) * 8 - 3 - 1) * sx;
}

int centredX(std::string_view text, int cx, int sx) {
  // Takes sx off as well, because glyphs start one font column into their cell.
  return cx - textWidth(text, sx) / 2 - sx;
}

void drawBigText(IndexedImage& image, int x, int y, std::string_view text,
                 const BigTextStyle& style) {
  const int columns = static_cast<int>(text.size()) * 8;
  const int sx = style.sx;
  const int sy = style.sy;
  auto lit = [&](int column, int row) { return textPixel(text, column, row); };
  auto block = [&](int column, int row, int dx, int dy, uint8_t colour) {
    fillRect(image,
             {x + column * sx + dx, y + row * sy + dy, x + column * sx + dx + sx - 1,
              y + row * sy + dy + sy - 1},
             colour);
  };
  if (style.shadow >= 0) {
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < columns; ++column) {
        if (lit(column, row)) {
          // With sx 2 this is 2/4 + 1 = 1 pixel right and down.
          block(column, row, sx / 4 + 1, sy / 4 + 1, static_cast<uint8_t>(style.shadow));
        }
      }
    }
  }
  if (style.outline >= 0) {
    // A ring of outline pixels around the glyphs, one output pixel wide on every side.
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < columns; ++column) {
        if (!lit(column, row)) continue;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            // Nine blocks per lit pixel, each shifted by one output pixel; the letters drawn
            // afterwards cover the centre and leave a one-pixel ring.
            block(column, row, dx, dy, static_cast<uint8_t>(style.outline));
          }
        }
      }
    }
  }
  // Capitals use font rows 0..6: the shading runs over those 7 rows.
  const int shadedHeight = 7 * sy;
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (!lit(column, row)) continue;
      for (int py = 0; py < sy; ++py) {
        // With sy 2, shadedHeight is 14: the top line gets level 1 and the last line of font row 6
        // gets 0. Row 7 goes below 0, so descenders fall under darkest.
        double level = 1.0 - static_cast<double>(row * sy + py) / std::max(1, shadedHeight - 1);
        if (style.invertRamp) level = 1.0 - level;
        // Maps 0..1 onto darkest..1, so with darkest 0.2 the bottom of a capital is dithered at
        // 0.2.
        level = style.darkest + (1.0 - style.darkest) * level;
        for (int px = 0; px < sx; ++px) {
          const int ox = x + column * sx + px;
          const int oy = y + row * sy + py;
          image.set(ox, oy, style.ramp.dithered(level, ox, oy));
        }
      }
    }
  }
}

}  // namespace mkres
