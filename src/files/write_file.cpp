#include "files/write_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "files/file_kind.h"

namespace files {

namespace {

constexpr int kMaxLinksFollowed = 40;  // as the kernel's own limit: beyond it there is a loop

// While a temporary file exists: SIGINT and SIGTERM wait until it is renamed or removed, so that
// none is left behind, and a file-size limit makes the write fail (EFBIG) instead of killing the
// program with the file half written.
class TemporaryFileGuard {
 public:
  TemporaryFileGuard() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &stops, &savedMask_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &savedFileSize_);
  }
  ~TemporaryFileGuard() {
    ::sigaction(SIGXFSZ, &savedFileSize_, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
  }
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

 private:
  sigset_t savedMask_{};
  struct sigaction savedFileSize_ {};
};

bool writeAll(int fd, std::span<const uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Every byte written, on the disk and closed; on failure errno says why and the file is closed.
bool writeAndClose(int fd, std::span<const uint8_t> bytes) {
  // fsync is refused by a few file systems that keep nothing to flush (EINVAL): no failure.
  const bool written = writeAll(fd, bytes) && (::fsync(fd) == 0 || errno == EINVAL);
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written) errno = writeErrno;
  return written && closed;
}

mode_t usualNewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  // A mask that takes the owner's own bits is no real one: emscripten's starts at 0777, and
  // would make every file the browser build's tools write unwritable the next time.
  if ((mask & 0600) == 0600) mask = 022;
  return 0666 & ~mask;
}

// The file `path` finally names, symbolic links followed, and its status; `exists` false when
// nothing is there (the file will be created).
bool resolveTarget(const std::string& path, std::string& target, struct stat& status, bool& exists,
                   std::string& error) {
  target = path;
  for (int links = 0; links <= kMaxLinksFollowed; ++links) {
    if (::lstat(target.c_str(), &status) != 0) {
      if (errno != ENOENT) {
        error = "cannot write " + systemError(path, errno);
        return false;
      }
      exists = false;
      return true;
    }
    if (!S_ISLNK(status.st_mode)) {
      exists = true;
      return true;
    }
    std::vector<char> link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1);
    const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
    if (length < 0 || static_cast<std::size_t>(length) >= link.size()) {
      error = "cannot write " + systemError(path, length < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    const std::filesystem::path next(std::string(link.data(), static_cast<std::size_t>(length)));
    target = next.is_absolute() ? next.string()
                                : (std::filesystem::path(target).parent_path() / next).string();
  }
  error = "cannot write " + systemError(path, ELOOP);
  return false;
}

// Why an existing file must not be replaced, or empty when it may.
std::string refusal(const std::string& path, const struct stat& status) {
  if (!S_ISREG(status.st_mode)) {
    return path + " is " + describeFileKind(status.st_mode) +
           ", not a regular file: nothing written";
  }
  // Mode bits, not access(): root may write anywhere, but a protected file is meant to stay.
  if ((status.st_mode & 0222) == 0) {
    return path + " is write-protected: nothing written (make it writable to replace it)";
  }
  return {};
}

// The folder a new file at `target` goes into must be there and take new files.
bool folderTakesFiles(const std::string& path, const std::string& target, std::string& error) {
  const std::filesystem::path targetPath(target);
  const std::string folder =
      targetPath.has_parent_path() ? targetPath.parent_path().string() : std::string(".");
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) {
    error = "cannot write " + path + ": the folder " + systemError(folder, errno);
    return false;
  }
  if (!S_ISDIR(status.st_mode)) {
    error = "cannot write " + path + ": " + folder + " is " + describeFileKind(status.st_mode) +
            ", not a folder";
    return false;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    error = "cannot write " + path + ": the folder " + systemError(folder, errno);
    return false;
  }
  return true;
}

// The file `path` finally names, when a new file may take its place: nothing there yet, or a
// regular file that is not write-protected. False, with `error` saying why, otherwise.
bool replaceableTarget(const std::string& path, std::string& target, struct stat& status,
                       bool& exists, std::string& error) {
  if (!resolveTarget(path, target, status, exists, error)) return false;
  const std::string why = exists ? refusal(path, status) : std::string();
  if (!why.empty()) error = why;
  return why.empty();
}

}  // namespace

bool checkOutputFile(const std::string& path, std::span<const InputFile> inputs,
                     std::string& error) {
  std::string target;
  struct stat status {};
  bool exists = false;
  if (!replaceableTarget(path, target, status, exists, error)) return false;
  if (exists) {
    for (const InputFile& input : inputs) {
      struct stat read {};
      if (::stat(input.path.c_str(), &read) == 0 && read.st_dev == status.st_dev &&
          read.st_ino == status.st_ino) {
        error = path + " is " + input.role + " being read (" + input.path + "): nothing written";
        return false;
      }
    }
  }
  return folderTakesFiles(path, target, error);
}

bool removeFile(const std::string& path, std::string& error) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    error = "cannot remove " + systemError(path, errno);
    return false;
  }
  if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) {
    error = "cannot remove " + path + ": it is " + describeFileKind(status.st_mode);
    return false;
  }
  if (::unlink(path.c_str()) != 0) {
    error = "cannot remove " + systemError(path, errno);
    return false;
  }
  return true;
}

bool renameFile(const std::string& from, const std::string& to, std::string& error) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    error = "cannot rename " + from + " to " + systemError(to, errno);
    return false;
  }
  return true;
}

bool writeFileWhole(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
  std::string target;
  struct stat status {};
  bool exists = false;
  if (!replaceableTarget(path, target, status, exists, error)) return false;
  const std::filesystem::path targetPath(target);
  const std::filesystem::path directory =
      targetPath.has_parent_path() ? targetPath.parent_path() : std::filesystem::path(".");
  // A hidden name beside the target (built in steps: GCC 12 warns falsely about "." + string).
  std::string hidden = ".";
  hidden += targetPath.filename().string();
  hidden += ".XXXXXX";
  const std::string pattern = (directory / hidden).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');

  const TemporaryFileGuard guard;
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = "cannot write " + systemError(path, errno);
    return false;
  }
  // mkstemp makes the file private: give it the replaced file's bits, or a plain create's.
  const mode_t mode = exists ? (status.st_mode & 07777) : usualNewFileMode();
  if (::fchmod(fd, mode) != 0 || !writeAndClose(fd, bytes)) {
    error = "cannot write " + systemError(path, errno);
    ::unlink(name.data());
    return false;
  }
  if (::rename(name.data(), target.c_str()) != 0) {
    error = "cannot replace " + systemError(path, errno);
    ::unlink(name.data());
    return false;
  }
  return true;
}

bool createNewFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
  const TemporaryFileGuard guard;
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = "cannot create " + systemError(path, errno);
    return false;
  }
  if (!writeAndClose(fd, bytes)) {
    error = "cannot write " + systemError(path, errno);
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

}  // namespace files
