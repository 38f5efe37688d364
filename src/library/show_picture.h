#pragma once

#include <cstdint>

#include "library/byte_source.h"
#include "platform/pc/vga.h"

namespace library {

inline constexpr int16_t kShown = 0;
inline constexpr int16_t kRewindFailed = -1;
inline constexpr int16_t kNoSuchEntry = -2;
inline constexpr int16_t kUnsupported = -3;

// Finds the entry `name` (case ignored) in the library held by `source` and draws it on the active
// page of `vga`. Flags bit 0 keeps the palette, bit 1 places the picture at the cursor.
// 0 shown, -1 rewind failed, -2 no such entry, -3 unsupported type or data.
int16_t showPicture(ByteSource& source, const char* name, int16_t flags, platform::Vga& vga);

}  // namespace library
