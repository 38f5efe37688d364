#include "library/image_library.h"

// Placeholder until the library file reader lands: nothing opens, nothing is shown.
namespace kit {

int16_t openLibraryFile(const char*) { return 0; }
int16_t showLibraryPicture(const char*, int16_t, int16_t) { return -2; }
int16_t closeLibraryFile(int16_t) { return 0; }

}  // namespace kit
