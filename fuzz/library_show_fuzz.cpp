// Show library picture over arbitrary library bytes.
// Input: one control byte, one cursor byte, then the library file's bytes. The control byte picks
// the video mode (bits 0-1), the flags (bits 2-3) and the name looked up (bits 4-5).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "library/byte_source.h"
#include "library/picture_names.h"
#include "library/show_picture.h"
#include "platform/pc/vga.h"
#include "platform/pc/video_mode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static constexpr int16_t kModes[4] = {platform::kMode320x200x256, platform::kMode320x400x256,
                                        platform::kMode640x480x16, platform::kModeText80x25};
  static constexpr const char* kNames[4] = {"A.PCX", "b.pcx", library::kMakerSplashPicture,
                                            "ABCDEFGHIJKLM"};
  static platform::Vga vga;
  const uint8_t control = data[0];
  vga.setMode(kModes[control & 3]);
  // The cursor matters only with flags bit 1: put it anywhere, off the page included.
  vga.moveTo(static_cast<int16_t>((data[1] & 0x0F) * 45 - 60),
             static_cast<int16_t>((data[1] >> 4) * 34 - 40));
  const int16_t flags = static_cast<int16_t>((control >> 2) & 3);
  library::MemorySource source(std::span<const uint8_t>(data + 2, size - 2));
  const int16_t result = library::showPicture(source, kNames[(control >> 4) & 3], flags, vga);
  if (result != 0 && result != -2 && result != -3) std::abort();
  return 0;
}
