#include "library/image_library.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <utility>

#include "files/read_file.h"
#include "library/byte_source.h"
#include "library/library_checkup.h"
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

namespace {

// What is wrong with the library open as `file` (a regular file); empty when nothing is.
std::string libraryFault(std::FILE* file) {
  library::FileSource source(file);
  return library::describeCheckup(library::checkLibrary(source, files::openFileSize(file)));
}

}  // namespace

std::string libraryWarning(const char* fileName) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path here = fs::absolute(fileName, error);
  const fs::path installed =
      dataDirectory.empty() ? fs::path() : fs::path(dataDirectory) / fileName;
  const std::string ending = "; the game goes on without what is missing";
  std::string openError;
  if (const files::OpenFile file = files::openRegularStream(fileName, openError)) {
    const std::string fault = libraryFault(file.get());
    if (fault.empty()) return {};
    const std::string before =
        !installed.empty() && fs::exists(installed, error)
            ? " (in the current directory, used before " + installed.string() + ")"
            : "";
    return "the image library " + here.string() + before + " " + fault + ending;
  }
  // A copy here that cannot be opened is passed over for the installed one.
  struct stat status {};
  const std::string passedOver =
      ::lstat(fileName, &status) != 0 && errno == ENOENT
          ? std::string()
          : here.string() + " in the current directory cannot be read (" + openError + ")";
  const files::OpenFile file =
      installed.empty() ? nullptr : files::openRegularStream(installed.string(), openError);
  if (!file) return passedOver;
  const std::string fault = libraryFault(file.get());
  if (fault.empty()) {
    return passedOver.empty() ? passedOver : passedOver + ", so " + installed.string() + " is used";
  }
  return (passedOver.empty() ? std::string() : passedOver + "; ") + "the image library " +
         installed.string() + " " + fault + ending;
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
