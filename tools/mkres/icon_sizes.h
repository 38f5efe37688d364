#pragma once

#include <array>

#include "platform/video/frame.h"

namespace mkres {

// The hicolor sizes desktops look for.
inline constexpr std::array<int, 8> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon at `size` x `size`: whole multiples of the drawing with square-edged pixels when it
// is larger, each pixel the average of the area it covers when it is smaller.
platform::Frame iconAtSize(const platform::Frame& icon, int size);

}  // namespace mkres
