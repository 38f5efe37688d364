#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Reading files that a user names: only regular files, never blocking on the open, never more
// than the caller allows.
namespace files {

// Opens `path` for reading: a descriptor, or -1 with `error` saying why ("PATH is a directory",
// "PATH: No such file or directory"). The open does not wait on a FIFO or a device; what is not
// a regular file is refused. Symbolic links are followed.
int openRegularFile(const std::string& path, std::string& error);

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// The same as a stdio stream for binary reading; null with `error` saying why.
OpenFile openRegularStream(const std::string& path, std::string& error);

// The size of the regular file open as `file`, 0 when it cannot be told.
uint64_t openFileSize(std::FILE* file);

// The whole of `path`, refused (false, `error` saying why) when it is not a regular file, holds
// more than `maxBytes`, cannot be read, or SIGINT or SIGTERM arrive while it is read.
bool readWholeFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& error);
bool readWholeFile(const std::string& path, uint64_t maxBytes, std::string& text,
                   std::string& error);

// The first bytes of `path`, at most `maxBytes` of them however long the file is; the same
// refusals as readWholeFile but for the size.
bool readFileStart(const std::string& path, uint64_t maxBytes, std::string& text,
                   std::string& error);

}  // namespace files
