#pragma once

#include <string>
#include <utility>

namespace files {

// A file that lines are added to as they come (a log another program reads as it grows): opened
// for appending, created when missing; what is there already is kept.
class AppendingFile {
 public:
  AppendingFile() = default;
  ~AppendingFile();
  AppendingFile(AppendingFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  AppendingFile& operator=(AppendingFile&& other) noexcept;

  // False, with `error` saying why, when `path` cannot be opened for appending (a directory, no
  // such folder, no right to write).
  bool open(const std::string& path, std::string& error);
  bool isOpen() const { return fd_ >= 0; }
  // Adds `line` and a line end in one write; false when it could not be written whole.
  bool appendLine(const std::string& line);

 private:
  int fd_ = -1;
};

}  // namespace files
