#pragma once

#include <cstdint>
#include <vector>

#include "mkres/indexed_image.h"

// Our own ZSoft PCX writer for the library's two variants.
namespace mkres {

struct PcxOptions {
  int xMin = 0;  // the picture's stored top-left corner
  int yMin = 0;
  uint8_t version = 5;
  // Standard files end every run at the end of a line; a stream may also carry runs across.
  bool runsCrossLines = false;
};

// One plane of 8 bits per pixel, then the 769-byte palette block (0x0C and 256 8-bit triples).
std::vector<uint8_t> encodePcx256(const IndexedImage& image, const Palette& palette,
                                  const PcxOptions& options = {});
// Four 1-bit planes (plane k holds bit k of each index 0..15); colours 0..15 of `palette` go into
// the header's 16-colour palette.
std::vector<uint8_t> encodePcx16(const IndexedImage& image, const Palette& palette,
                                 const PcxOptions& options = {});

}  // namespace mkres
