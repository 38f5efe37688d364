#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "library/library_file.h"

namespace gametest {

// Runs the program from a fresh directory of its own for as long as this object lives. With the
// game's artwork it holds the build's image library when that has been drawn, else an empty
// library (every picture missing, pages left black); with nothing it holds no library at all.
class LibraryDirectory {
 public:
  enum class Holding { kGameArtwork, kNothing };

  explicit LibraryDirectory(Holding holding = Holding::kGameArtwork) {
    previous_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("quiventa-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    if (holding == Holding::kGameArtwork) {
      const std::filesystem::path built =
          std::filesystem::path(QUIVENTA_BUILD_DIR) / kGameLibraryFileName;
      if (std::filesystem::exists(built)) {
        std::filesystem::copy_file(built, dir_ / kGameLibraryFileName);
      } else {
        std::ofstream(dir_ / kGameLibraryFileName).flush();
      }
    }
    std::filesystem::current_path(dir_);
  }
  ~LibraryDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  LibraryDirectory(const LibraryDirectory&) = delete;
  LibraryDirectory& operator=(const LibraryDirectory&) = delete;

  const std::filesystem::path& path() const { return dir_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

}  // namespace gametest
