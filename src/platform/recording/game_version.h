#pragma once

#include <string_view>

namespace platform {

// The game's version: --version prints it, recordings name it, the package carries it (CMake reads
// it from here).
inline constexpr std::string_view kGameVersion = "1.0.0";

}  // namespace platform
