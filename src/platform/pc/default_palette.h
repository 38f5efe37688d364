#pragma once

#include <array>
#include <cstdint>

namespace platform {

// The palette a mode set loads: the sixteen EGA colours, a grey ramp, then hue rings at three
// brightnesses and three saturations, as the VGA BIOS lays them out. 6-bit components.
const std::array<uint8_t, 768>& defaultPalette();

}  // namespace platform
