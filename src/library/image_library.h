#pragma once

#include <cstdint>
#include <string>

// The graphics kit's image add-on: pictures found by name in an image library file.
namespace kit {

// Opens `fileName` for reading. A handle, or 0 when the file cannot be opened. A name without a
// directory that is not in the current directory is looked for in the data directory, if set.
int16_t openLibraryFile(const char* fileName);
// Where an installed game keeps its library; empty (the default) for the current directory only.
void setLibraryDataDirectory(std::string directory);
const std::string& libraryDataDirectory();
// What is wrong with the library `fileName` as openLibraryFile would find it, as one line
// naming its path: a copy in the current directory that cannot be read, pictures of the game it
// lacks, entries it cannot show. Empty when all is well, or when there is no library at all.
std::string libraryWarning(const char* fileName);
// Draws the picture `name` (case ignored) on the active page. Flags bit 0 keeps the palette,
// bit 1 places the picture's top-left corner at the graphics cursor. 0 shown, -1 rewind failed,
// -2 no such entry, -3 unsupported entry or data.
int16_t showLibraryPicture(const char* name, int16_t flags, int16_t handle);
// Closes the handle; 0.
int16_t closeLibraryFile(int16_t handle);

}  // namespace kit
