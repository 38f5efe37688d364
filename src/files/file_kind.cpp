/*
 * Turns a stat mode into words for a message, and an errno into "PATH: reason"; a mode that
 * matches none of the seven kinds gets a fallback phrase.
 */
#include "files/file_kind.h"

#include <cstring>

namespace files {

std::string describeFileKind(mode_t mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

std::string systemError(const std::string& path, int errorNumber) {
  return path + ": " + std::strerror(errorNumber);
}

}  // namespace files
