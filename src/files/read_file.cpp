/*
 * Opens only regular files, with O_NONBLOCK during the open so that a FIFO cannot stall it, then
 * clears that flag. readOpenFile checks the fstat size against maxBytes, or caps it there for
 * readFileStart. It then reads in 64 KiB chunks and gives up when a stop signal has arrived. The
 * whole-file readers reach it through readWhole, and openRegularStream wraps the same kind of
 * descriptor in a stdio stream.
 */
#include "files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/file_kind.h"
#include "files/stop_signals.h"

namespace files {

namespace {

constexpr std::size_t kChunkBytes = 65536;

// Reads the open regular file to its end into `out`, which must grow by at most `maxBytes`.
template <typename Bytes>
bool readOpenFile(int fd, const std::string& path, uint64_t maxBytes, Bytes& out,
                  std::string& error, bool cutAtMax = false) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    error = "cannot read " + systemError(path, errno);
    return false;
  }
  // With cutAtMax the size is capped, so the check below cannot fail: a 100-byte file read with
  // maxBytes 16 yields its first 16 bytes.
  const auto size = cutAtMax ? std::min<uint64_t>(static_cast<uint64_t>(status.st_size), maxBytes)
                             : static_cast<uint64_t>(status.st_size);
  if (size > maxBytes) {
    error = path + " is too large: " + std::to_string(size) + " bytes, at most " +
            std::to_string(maxBytes) + " are read";
    return false;
  }
  out.clear();
  // The reservation uses the size already checked, so at most maxBytes are set aside even if the
  // file grows meanwhile.
  out.reserve(static_cast<std::size_t>(size));
  char chunk[kChunkBytes];
  // Up to the size the file had when opened: a file that grows meanwhile is not followed.
  while (out.size() < size) {
    // The flag is checked before every chunk, so SIGINT or SIGTERM ends the read within one chunk
    // of its arrival.
    if (stopRequested()) {
      error = "reading " + path + " was interrupted";
      return false;
    }
    const std::size_t want =
        static_cast<std::size_t>(std::min<uint64_t>(kChunkBytes, size - out.size()));
    const ssize_t got = ::read(fd, chunk, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "cannot read " + systemError(path, errno);
      return false;
    }
    if (got == 0) break;  // the file shrank: what it holds now is all there is
    out.insert(out.end(), chunk, chunk + got);
  }
  return true;
}

template <typename Bytes>
bool readWhole(const std::string& path, uint64_t maxBytes, Bytes& out, std::string& error) {
  // The descriptor is closed whatever readOpenFile returns.
  const int fd = openRegularFile(path, error);
  if (fd < 0) return false;
  const bool read = readOpenFile(fd, path, maxBytes, out, error);
  ::close(fd);
  return read;
}

}  // namespace

int openRegularFile(const std::string& path, std::string& error) {
  int fd = -1;
  do {
    // Without O_NONBLOCK the open of a FIFO waits for a writer that may never come.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = "cannot open " + systemError(path, errno);
    return -1;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    error = "cannot open " + systemError(path, errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(status.st_mode)) {
    error = path + " is " + describeFileKind(status.st_mode) + ", not a regular file";
    ::close(fd);
    return -1;
  }
  // Once the file is known to be regular, O_NONBLOCK is cleared so that later reads are ordinary
  // blocking reads.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = "cannot open " + systemError(path, errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

OpenFile openRegularStream(const std::string& path, std::string& error) {
  const int fd = openRegularFile(path, error);
  if (fd < 0) return nullptr;
  // On success the FILE owns the descriptor and fclose closes it; only when fdopen fails is fd
  // closed here.
  OpenFile file(::fdopen(fd, "rb"));
  if (!file) {
    error = "cannot open " + systemError(path, errno);
    ::close(fd);
  }
  return file;
}

uint64_t openFileSize(std::FILE* file) {
  struct stat status {};
  // A null stream, a failed fstat and a negative size all give 0.
  if (file == nullptr || ::fstat(::fileno(file), &status) != 0 || status.st_size < 0) return 0;
  return static_cast<uint64_t>(status.st_size);
}

bool readWholeFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& error) {
  return readWhole(path, maxBytes, bytes, error);
}

bool readWholeFile(const std::string& path, uint64_t maxBytes, std::string& text,
                   std::string& error) {
  return readWhole(path, maxBytes, text, error);
}

bool readFileStart(const std::string& path, uint64_t maxBytes, std::string& text,
                   std::string& error) {
  const int fd = openRegularFile(path, error);
  if (fd < 0) return false;
  const bool read = readOpenFile(fd, path, maxBytes, text, error, true);
  ::close(fd);
  return read;
}

}  // namespace files
