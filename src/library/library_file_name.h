#pragma once

// The image library every screen opens, in the current directory.
inline constexpr const char* kLibraryFileName = "quiventa.res";
