#include "library/image_library.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include "files/read_file.h"
#include "library/byte_source.h"
#include "library/show_picture.h"
#include "platform/backend.h"

// The kit's image add-on on top of the emulated machine: handles are small numbers from 1 up,
// each naming one file opened for reading.
namespace kit {

namespace {

constexpr int kMaxOpenFiles = 8;
std::array<std::FILE*, kMaxOpenFiles> openFiles{};
std::string dataDirectory;

// Only a regular file opens: a FIFO, a device or a directory counts as no file at all.
std::FILE* openForReading(const char* fileName) {
  std::string error;
  if (files::OpenFile file = files::openRegularStream(fileName, error)) return file.release();
  const std::string_view name = fileName;
  if (dataDirectory.empty() || name.empty() || name.find('/') != std::string_view::npos) {
    return nullptr;
  }
  return files::openRegularStream(dataDirectory + "/" + fileName, error).release();
}

std::FILE* fileFor(int16_t handle) {
  if (handle < 1 || handle > kMaxOpenFiles) return nullptr;
  return openFiles[handle - 1];
}

}  // namespace

int16_t openLibraryFile(const char* fileName) {
  if (fileName == nullptr) return 0;
  for (int slot = 0; slot < kMaxOpenFiles; ++slot) {
    if (openFiles[slot] != nullptr) continue;
    openFiles[slot] = openForReading(fileName);
    return openFiles[slot] != nullptr ? static_cast<int16_t>(slot + 1) : 0;
  }
  return 0;
}

void setLibraryDataDirectory(std::string directory) {
  dataDirectory = std::move(directory);
}

const std::string& libraryDataDirectory() {
  return dataDirectory;
}

int16_t showLibraryPicture(const char* name, int16_t flags, int16_t handle) {
  std::FILE* file = fileFor(handle);
  // A handle that names no open file cannot be positioned at its start.
  if (file == nullptr) return library::kRewindFailed;
  library::FileSource source(file);
  return library::showPicture(source, name, flags, platform::machine().vga);
}

int16_t closeLibraryFile(int16_t handle) {
  if (std::FILE* file = fileFor(handle)) {
    std::fclose(file);
    openFiles[handle - 1] = nullptr;
  }
  return 0;
}

}  // namespace kit
