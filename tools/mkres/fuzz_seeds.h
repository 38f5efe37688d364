#pragma once

#include <string>

namespace mkres {

// Writes a small seed corpus for the library fuzzer into `directory`: tiny libraries of both PCX
// variants, each behind the fuzzer's control and cursor bytes. False, with `error` saying why,
// when one cannot be written.
bool writeFuzzSeeds(const std::string& directory, std::string& error);

}  // namespace mkres
