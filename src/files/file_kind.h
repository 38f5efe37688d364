#pragma once

#include <sys/stat.h>

#include <string>

// Words for what a path turns out to be, for messages that name it.
namespace files {

// "a directory", "a FIFO", "a character device", ...; "a regular file" for one.
std::string describeFileKind(mode_t mode);

// "PATH: REASON" with the system's words for `errorNumber`.
std::string systemError(const std::string& path, int errorNumber);

}  // namespace files
