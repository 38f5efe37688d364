#pragma once

#include <string>

#include "platform/video/frame.h"

namespace platform {

// Writes a frame as a PNG file (8-bit RGBA, opaque), whole or not at all; false, with `error`
// saying why, when it cannot be written. For the tools and the tests: the game itself never
// writes pictures.
bool writePng(const Frame& frame, const std::string& path, std::string& error);

}  // namespace platform
