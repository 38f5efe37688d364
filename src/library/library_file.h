#pragma once

// The image library that holds every picture the game shows; looked for in the current
// directory.
inline constexpr const char* kGameLibraryFileName = "quiventa.res";
