#pragma once

#include <vector>

#include "platform/video/frame.h"

namespace platform {

// Where `after` differs from `before`, two frames of one size: a rectangle for each band of
// `bandHeight` rows that holds a change, as wide as the changes in that band. In play only a
// piece and a few digits change from one picture to the next, so only they need sending to the
// window. Frames of different sizes differ everywhere: one rectangle covers all of `after`.
std::vector<Viewport> changedBands(const Frame& before, const Frame& after, int bandHeight);

}  // namespace platform
