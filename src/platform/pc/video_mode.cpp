#include "platform/pc/video_mode.h"

#include <array>

namespace platform {

namespace {
// 449 lines at the 25.175 MHz dot clock give the 70.086 Hz of the 400-line timings;
// 525 lines give the 59.94 Hz of 640x480.
constexpr std::array<VideoModeInfo, 4> kModes{{
    {kModeText80x25, 80, 25, 1, 16, true, 449},
    {kMode640x480x16, 640, 480, 1, 16, false, 525},
    {kMode320x200x256, 320, 200, 4, 256, false, 449},
    {kMode320x400x256, 320, 400, 2, 256, false, 449},
}};
}  // namespace

const VideoModeInfo* findVideoMode(int16_t number) {
  for (const VideoModeInfo& mode : kModes) {
    if (mode.number == number) return &mode;
  }
  return nullptr;
}

}  // namespace platform
