#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "library/pcx_header.h"

// Which PCX pictures the game's display draws as they were meant, and on which screens: what
// quiventa-res checks before it packs a picture.
namespace restool {

enum class PcxVariant { kUnsupported, kColours256, kColours16 };

// One plane of 8 bits per pixel for the 256-colour modes, four planes of 1 bit for the 16-colour
// mode; nothing else.
PcxVariant variantOf(const library::PcxHeader& header);

struct Screen {
  int width = 0;
  int height = 0;
};
// The largest screen that shows the variant: 320x400 for 256 colours, 640x480 for 16.
Screen largestScreenFor(PcxVariant variant);

// Whether the file ends in the 769-byte palette block (0x0C and 256 colours), found, as the
// display finds it, through the data's length.
bool hasPaletteBlock(std::span<const uint8_t> file);

struct PictureCheck {
  std::string refusal;  // why the picture cannot go into a library; empty when it can
  std::string warning;  // what the game will do differently from what the artist may expect
};

// Checks a whole PCX file: manufacturer byte, run-length encoding, a variant the display draws,
// lines long enough for the width, a size that fits the largest screen of the variant, and
// scan-line data for every line.
PictureCheck checkPicture(std::span<const uint8_t> file);

}  // namespace restool
