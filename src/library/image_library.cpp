#include "library/image_library.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "files/read_file.h"
#include "library/byte_source.h"
#include "library/show_picture.h"
#include "platform/backend.h"

// The kit's image add-on on top of the emulated machine: handles are the machine's file handles,
// so whatever a run leaves open closes with the run's machine.
namespace kit {

namespace {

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

}  // namespace

int16_t openLibraryFile(const char* fileName) {
  if (fileName == nullptr) return 0;
  return platform::machine().files.add(openForReading(fileName));
}

void setLibraryDataDirectory(std::string directory) {
  dataDirectory = std::move(directory);
}

const std::string& libraryDataDirectory() {
  return dataDirectory;
}

int16_t showLibraryPicture(const char* name, int16_t flags, int16_t handle) {
  std::FILE* file = platform::machine().files.file(handle);
  // A handle that names no open file cannot be positioned at its start.
  if (file == nullptr) return library::kRewindFailed;
  library::FileSource source(file);
  return library::showPicture(source, name, flags, platform::machine().vga);
}

int16_t closeLibraryFile(int16_t handle) {
  platform::machine().files.close(handle);
  return 0;
}

}  // namespace kit
