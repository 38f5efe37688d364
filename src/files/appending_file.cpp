/*
 * Keeps one descriptor for appending lines. open closes any earlier descriptor first. A move hands
 * the descriptor over and leaves -1 behind. appendLine returns false on a closed file or a failed
 * write.
 */
#include "files/appending_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_kind.h"

namespace files {

AppendingFile::~AppendingFile() {
  if (fd_ >= 0) ::close(fd_);
}

AppendingFile& AppendingFile::operator=(AppendingFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool AppendingFile::open(const std::string& path, std::string& error) {
  if (fd_ >= 0) ::close(fd_);
  do {
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) error = "cannot open " + systemError(path, errno);
  return fd_ >= 0;
}

bool AppendingFile::appendLine(const std::string& line) {
  if (fd_ < 0) return false;
  const std::string whole = line + "\n";
  std::size_t done = 0;
  while (done < whole.size()) {
    // A short write resumes from the first unwritten byte. An n of 0 counts as failure, so the
    // loop cannot spin.
    const ssize_t n = ::write(fd_, whole.data() + done, whole.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace files
