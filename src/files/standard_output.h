#pragma once

// Standard output for programs whose results go there: every failed write noticed, with its
// reason, however long before the end it happened.
namespace files {

// From here on std::cout writes to file descriptor 1 through a buffer that keeps the reason of
// its first failed write. Call once at the start of main, before anything is written to
// std::cout.
void watchStandardOutput();

// Flushes std::cout and stdout; false, after a message on standard error naming `program` and
// the system's reason, when anything written to standard output was lost (a full disk, a closed
// pipe, /dev/full).
bool finishStandardOutput(const char* program);

}  // namespace files
