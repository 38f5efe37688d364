#include "files/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace files {

bool finishStandardOutput(const char* program) {
  errno = 0;
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  const int flushErrno = errno;
  if (flushed && !std::ferror(stdout) && std::cout.good()) return true;
  // An earlier write may have failed while the last flush had nothing left to write.
  const char* reason = flushErrno != 0 ? std::strerror(flushErrno) : "a write failed";
  std::fprintf(stderr, "%s: cannot write standard output: %s\n", program, reason);
  return false;
}

}  // namespace files
