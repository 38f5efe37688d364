#pragma once

#include <cstdint>

namespace platform {

// The kit's video mode numbers. 3 and 12h are the BIOS numbers; the two unchained 256-colour modes
// have no BIOS number, so the kit gives them its own.
inline constexpr int16_t kModeText80x25 = 0x03;
inline constexpr int16_t kMode640x480x16 = 0x12;
inline constexpr int16_t kMode320x200x256 = 0x14;
inline constexpr int16_t kMode320x400x256 = 0x15;

struct VideoModeInfo {
  int16_t number = 0;
  int width = 0;   // pixels, or character columns in the text mode
  int height = 0;  // pixels, or character rows in the text mode
  int pages = 0;
  int colours = 0;
  bool text = false;
  int linesPerFrame = 0;  // total scan lines per refresh: sets the retrace rate
};

// The mode's description, or nullptr for a number the kit does not know.
const VideoModeInfo* findVideoMode(int16_t number);

}  // namespace platform
