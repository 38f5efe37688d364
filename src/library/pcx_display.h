#pragma once

#include <cstdint>

#include "library/byte_source.h"
#include "library/pcx_header.h"
#include "platform/pc/vga.h"

// ZSoft PCX pictures as the image library holds them: one 8-bit plane in the 256-colour modes,
// four 1-bit planes in the 16-colour mode.
namespace library {

inline constexpr std::size_t kPcxPaletteBlockBytes = 769;  // 0x0C, then 256 x (red, green, blue)
inline constexpr uint8_t kPcxPaletteMarker = 0x0C;

inline constexpr int16_t kKeepPalette = 1;    // flags bit 0
inline constexpr int16_t kPlaceAtCursor = 2;  // flags bit 1

// Draws the PCX file held in [dataOffset, dataOffset + length) of `source` on the active page of
// `vga`, decoding one scan line at a time. False, with nothing drawn and the palette unchanged,
// in a text mode and for data that is no PCX picture the display accepts. Data that ends early
// leaves the rows from the first incomplete line down as they were.
bool showPcx(ByteSource& source, uint64_t dataOffset, uint32_t length, int16_t flags,
             platform::Vga& vga);

}  // namespace library
