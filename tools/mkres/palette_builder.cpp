/*
 * Writes 6-bit DAC triples into a 256-colour palette, one at a time or as linear ramps through two
 * or three key colours, clamping each component to 0..63 and dropping indices outside 0..255.
 */
#include "mkres/palette_builder.h"

#include <algorithm>

namespace mkres {

namespace {
int level(int value) {
  return std::clamp(value, 0, 63);
}
// Rounds each component to the nearest value by adding 0.5 before truncating; t=0 gives a and t=1
// gives b.
Rgb mix(Rgb a, Rgb b, double t) {
  return {static_cast<int>(a.r + (b.r - a.r) * t + 0.5),
          static_cast<int>(a.g + (b.g - a.g) * t + 0.5),
          static_cast<int>(a.b + (b.b - a.b) * t + 0.5)};
}
}  // namespace

void PaletteBuilder::set(int index, Rgb colour) {
  if (index < 0 || index > 255) return;
  palette_[index * 3] = static_cast<uint8_t>(level(colour.r));
  palette_[index * 3 + 1] = static_cast<uint8_t>(level(colour.g));
  palette_[index * 3 + 2] = static_cast<uint8_t>(level(colour.b));
}

Ramp PaletteBuilder::ramp(int first, int count, Rgb from, Rgb to) {
  // A count of 1 writes `from` alone, and a count of 0 or less writes nothing.
  for (int i = 0; i < count; ++i)
    set(first + i, mix(from, to, count > 1 ? double(i) / (count - 1) : 0));
  return {first, count};
}

Ramp PaletteBuilder::ramp3(int first, int count, Rgb from, Rgb middle, Rgb to) {
  for (int i = 0; i < count; ++i) {
    // With count 5, t runs 0, .25, .5, .75, 1, so entry 2 is exactly `middle`.
    const double t = count > 1 ? double(i) / (count - 1) : 0;
    set(first + i, t < 0.5 ? mix(from, middle, t * 2) : mix(middle, to, (t - 0.5) * 2));
  }
  return {first, count};
}

double luminance(Rgb colour) {
  return 0.299 * colour.r + 0.587 * colour.g + 0.114 * colour.b;
}

}  // namespace mkres
