#include "files/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>

namespace files {

namespace {

// A buffer in front of a descriptor that remembers why its first write failed; stdio's own
// buffer keeps only that one failed, and errno is long overwritten by the end.
class CheckedOutput final : public std::streambuf {
 public:
  explicit CheckedOutput(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
  int failure() const { return failure_; }

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  bool drain() {
    const char* next = pbase();
    while (next < pptr()) {
      const ssize_t n = ::write(fd_, next, static_cast<std::size_t>(pptr() - next));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (failure_ == 0) failure_ = n < 0 ? errno : EIO;
        break;
      }
      next += n;
    }
    // What could not be written is dropped: the failure is kept and told at the end.
    setp(buffer_, buffer_ + sizeof buffer_);
    return failure_ == 0;
  }

  int fd_;
  int failure_ = 0;
  char buffer_[65536];
};

CheckedOutput* checkedOutput = nullptr;

}  // namespace

void watchStandardOutput() {
  // Lives as long as the program: std::cout is flushed at exit, after every static destructor
  // of this file could have run.
  static CheckedOutput* const output = new CheckedOutput(STDOUT_FILENO);
  checkedOutput = output;
  std::cout.flush();
  std::cout.rdbuf(output);
}

bool finishStandardOutput(const char* program) {
  // stdio first: a std::cout tied to it would flush it and lose the reason.
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int stdioFailure = flushed ? 0 : errno;
  std::cout.flush();
  const int streamFailure = checkedOutput != nullptr ? checkedOutput->failure() : 0;
  if (flushed && !std::ferror(stdout) && std::cout.good() && streamFailure == 0) return true;
  const int reason = streamFailure != 0 ? streamFailure : stdioFailure;
  std::fprintf(stderr, "%s: cannot write standard output: %s\n", program,
               reason != 0 ? std::strerror(reason) : "a write failed");
  return false;
}

}  // namespace files
