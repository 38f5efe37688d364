#pragma once

#include <string>

namespace files {

// An advisory lock that programs sharing a file take before they read, change and write it, so
// that one's change is never lost under another's. The lock is a file of its own beside the one
// shared (its name ends in ".lock"), created when missing and left in place; it is held until this
// object ends, and the system lets it go if the program dies.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Waits for the lock on `sharedPath` (at most `waitMilliseconds`); false, with `error` saying
  // why, when it cannot be had.
  bool lock(const std::string& sharedPath, int waitMilliseconds, std::string& error);

 private:
  int fd_ = -1;
};

}  // namespace files
