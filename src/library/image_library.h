#pragma once

#include <cstdint>

// The graphics kit's image add-on: pictures found by name in an image library file.
namespace kit {

// Opens `fileName` for reading. A handle, or 0 when the file cannot be opened.
int16_t openLibraryFile(const char* fileName);
// Draws the picture `name` (case ignored) on the active page. Flags bit 0 keeps the palette,
// bit 1 places the picture's top-left corner at the graphics cursor. 0 shown, -1 rewind failed,
// -2 no such entry, -3 unsupported entry or data.
int16_t showLibraryPicture(const char* name, int16_t flags, int16_t handle);
// Closes the handle; 0.
int16_t closeLibraryFile(int16_t handle);

}  // namespace kit
