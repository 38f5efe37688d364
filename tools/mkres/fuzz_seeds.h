#pragma once

#include <string>

namespace mkres {

// Writes a small seed corpus for the library fuzzer into `directory`: tiny libraries of both PCX
// variants, each behind the fuzzer's control and cursor bytes.
bool writeFuzzSeeds(const std::string& directory);

}  // namespace mkres
