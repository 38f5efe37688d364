#pragma once

#include <array>
#include <cstdint>

namespace platform {

// The kit's 8x8 character set, of our own design. Row 0 is the top row of the cell; bit 7 of a row
// byte is the leftmost pixel. Characters outside printable ASCII (and the zero byte) are blank.
using Glyph = std::array<uint8_t, 8>;
const Glyph& glyphFor(uint8_t character);

}  // namespace platform
