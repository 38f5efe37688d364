/*
 * Writes a file so that readers see either the old content or the new one. The bytes go to a fresh
 * temporary file beside the target, are flushed to disk, and only then renamed over it.
 */
#include "resfile/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace resfile {

namespace {

bool writeAll(int fd, std::span<const uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A write interrupted by a signal is retried; a zero-byte write counts as failure, so the loop
    // cannot spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// mkstemp makes the file private; a finished file gets the permissions a plain create would give.
void giveUsualPermissions(int fd) {
  // umask can only be read by setting it, so it is set to 0 and restored at once; under the usual
  // 022 the file gets 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
}

}  // namespace

bool writeFileWhole(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
  const std::filesystem::path target(path);
  const std::filesystem::path directory =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // A hidden name beside the target (built in steps: GCC 12 warns falsely about "." + string).
  std::string hidden = ".";
  hidden += target.filename().string();
  hidden += ".XXXXXX";
  // The temporary sits beside the target, because rename replaces in one step only within one file
  // system: out/GAME.RES gets out/.GAME.RES.XXXXXX, with mkstemp filling in the X's.
  const std::string pattern = (directory / hidden).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = "cannot create a file in " + directory.string() + ": " + std::strerror(errno);
    return false;
  }
  giveUsualPermissions(fd);
  const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  // errno is saved before close can change it, so a write failure is reported with its own cause.
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    error = "cannot write " + path + ": " + std::strerror(written ? errno : writeErrno);
    ::unlink(name.data());
    return false;
  }
  if (::rename(name.data(), path.c_str()) != 0) {
    error = "cannot replace " + path + ": " + std::strerror(errno);
    ::unlink(name.data());
    return false;
  }
  return true;
}

}  // namespace resfile
