/*
 * Takes an exclusive flock on a "<path>.lock" file, retrying every 10 ms until a deadline. The
 * lock lives with the descriptor, so the destructor's close releases it.
 */
#include "files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "files/file_kind.h"

namespace files {

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

bool FileLock::lock(const std::string& sharedPath, int waitMilliseconds, std::string& error) {
  const std::string path = sharedPath + ".lock";
  int fd = -1;
  do {
    // O_NOFOLLOW: a link planted as the lock is refused, never followed to create a file.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = "cannot lock " + systemError(path, errno);
    return false;
  }
  struct stat status {};
  // If fstat itself fails, status stays zeroed, and mode 0 matches no kind, so the message reads
  // "it is not a regular file".
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = "cannot lock " + path + ": it is " + describeFileKind(status.st_mode);
    ::close(fd);
    return false;
  }
  const auto giveUp =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // EINTR is retried like EWOULDBLOCK until the deadline passes. With waitMilliseconds 0, giveUp
    // is already reached, so flock is tried exactly once.
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= giveUp) {
      error = errno == EWOULDBLOCK ? path + " stays locked by another program"
                                   : "cannot lock " + systemError(path, errno);
      ::close(fd);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A lock this object already held is closed only after the new one is taken.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return true;
}

}  // namespace files
