/*
 * Builds the 256-entry, 6-bit palette once and hands out the same array on every call. add appends
 * entries in order: 16 fixed colours, 16 greys and nine 24-entry hue rings. That fills 248 entries
 * and leaves the zero-initialised rest black.
 */
#include "platform/pc/default_palette.h"

namespace platform {

namespace {

struct PaletteBuilder {
  std::array<uint8_t, 768> rgb{};
  int next = 0;

  void add(int r, int g, int b) {
    rgb[next * 3] = static_cast<uint8_t>(r);
    rgb[next * 3 + 1] = static_cast<uint8_t>(g);
    rgb[next * 3 + 2] = static_cast<uint8_t>(b);
    ++next;
  }

  // 24 hues from blue round through red, yellow, green and cyan back towards blue.
  void addHueRing(int low, int high) {
    // These are five evenly spaced levels; for low 0 and high 63 they are 0, 15, 31, 47 and 63.
    // Each ring entry picks one level per component.
    const int v[5] = {low, low + (high - low) / 4, low + (high - low) / 2,
                      low + 3 * (high - low) / 4, high};
    const int ring[24][3] = {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3},
                             {4, 0, 2}, {4, 0, 1}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0},
                             {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0}, {0, 4, 0}, {0, 4, 1},
                             {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
    for (const auto& hue : ring) add(v[hue[0]], v[hue[1]], v[hue[2]]);
  }

  PaletteBuilder() {
    const int ega[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                            {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                            {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                            {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (const auto& c : ega) add(c[0], c[1], c[2]);
    const int greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int grey : greys) add(grey, grey, grey);
    const int rings[3][3] = {{63, 0, 31}, {28, 0, 14}, {16, 0, 8}};
    for (const auto& ring : rings) {
      // Each brightness gives three rings whose lowest level rises: first 0, then ring[2], then
      // halfway between ring[2] and high. For {63, 0, 31} the lows are 0, 31 and 47.
      const int high = ring[0];
      addHueRing(0, high);
      addHueRing(ring[2], high);
      addHueRing(ring[2] + (high - ring[2]) / 2, high);
    }
    // 248..255 stay black.
  }
};

}  // namespace

const std::array<uint8_t, 768>& defaultPalette() {
  static const PaletteBuilder builder;
  return builder.rgb;
}

}  // namespace platform
