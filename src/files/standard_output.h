#pragma once

// The end of a program that writes its results to standard output.
namespace files {

// Flushes std::cout and stdout; false, after a message on standard error naming `program` and
// the system's reason, when anything written to standard output was lost (a full disk, a closed
// pipe, /dev/full).
bool finishStandardOutput(const char* program);

}  // namespace files
