#include "library/image_library.h"

#include <cstdio>

// Until the library file reader lands the file opens and closes, and no picture is found.
namespace kit {

namespace {
std::FILE* openFile = nullptr;
}

int16_t openLibraryFile(const char* fileName) {
  if (openFile != nullptr) return 0;
  openFile = std::fopen(fileName, "rb");
  return openFile != nullptr ? 1 : 0;
}

int16_t showLibraryPicture(const char*, int16_t, int16_t) { return -2; }

int16_t closeLibraryFile(int16_t handle) {
  if (handle == 1 && openFile != nullptr) {
    std::fclose(openFile);
    openFile = nullptr;
  }
  return 0;
}

}  // namespace kit
