#pragma once

#include <cstdint>

#include "mkres/canvas.h"
#include "mkres/indexed_image.h"

namespace mkres {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

// Fills DAC colours (6-bit components) one by one or as smooth ramps through key colours.
class PaletteBuilder {
 public:
  PaletteBuilder() { palette_.fill(0); }
  void set(int index, Rgb colour);
  // count colours from `from` to `to`, both included; returns the ramp for drawing.
  Ramp ramp(int first, int count, Rgb from, Rgb to);
  // count colours through three key colours (from, middle, to).
  Ramp ramp3(int first, int count, Rgb from, Rgb middle, Rgb to);
  const Palette& palette() const { return palette_; }
  Rgb at(int index) const {
    return {palette_[index * 3], palette_[index * 3 + 1], palette_[index * 3 + 2]};
  }

 private:
  Palette palette_{};
};

// Perceived brightness of a DAC colour, 0..63.
double luminance(Rgb colour);

}  // namespace mkres
