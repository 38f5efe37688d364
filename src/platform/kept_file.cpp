#include "platform/kept_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace platform {

std::filesystem::path dataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::filesystem::path(data) / "quiventa";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "share" / "quiventa";
  }
  return {};
}

namespace {

// Closes the descriptor when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, for the error close may report.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string lastError() {
  return std::strerror(errno);
}

}  // namespace

std::optional<std::string> readKeptFile(const std::filesystem::path& path, std::size_t maxBytes,
                                        std::string& error) {
  error.clear();
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    // No file, or no folder for it: nothing kept yet.
    if (errno != ENOENT && errno != ENOTDIR)
      error = "cannot read " + path.string() + ": " + lastError();
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = "cannot read " + path.string() + ": " + lastError();
      return std::nullopt;
    }
    if (got == 0) return text;
    if (text.size() + static_cast<std::size_t>(got) > maxBytes) {
      error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

bool writeKeptFileWhole(const std::filesystem::path& path, std::string_view text,
                        std::string& error) {
  std::error_code made;
  std::filesystem::create_directories(path.parent_path(), made);
  if (made) {
    error = "cannot make the folder " + path.parent_path().string() + ": " + made.message();
    return false;
  }
  const std::filesystem::path fresh = path.string() + ".new-" + std::to_string(::getpid());
  Descriptor file(::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (file.get() < 0) {
    error = "cannot write in " + path.parent_path().string() + ": " + lastError();
    return false;
  }
  const char* next = text.data();
  std::size_t left = text.size();
  bool written = true;
  while (left > 0 && written) {
    const ssize_t put = ::write(file.get(), next, left);
    if (put < 0 && errno == EINTR) continue;
    written = put > 0;
    if (written) {
      next += put;
      left -= static_cast<std::size_t>(put);
    }
  }
  written = written && ::fsync(file.get()) == 0;
  written = file.close() && written;
  if (!written || std::rename(fresh.c_str(), path.c_str()) != 0) {
    error = "cannot write " + path.string() + ": " + lastError();
    ::unlink(fresh.c_str());
    return false;
  }
  return true;
}

std::optional<std::filesystem::path> setKeptFileAside(const std::filesystem::path& path,
                                                      std::string& error) {
  const std::filesystem::path aside = path.string() + ".damaged";
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    error = "cannot rename it to " + aside.string() + ": " + lastError();
    return std::nullopt;
  }
  return aside;
}

}  // namespace platform
