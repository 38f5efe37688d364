#pragma once

#include <string>
#include <vector>

#include "library/byte_source.h"

// Whether an image library holds every picture the game shows, each in a form it can read.
namespace library {

struct LibraryCheckup {
  std::vector<std::string> missing;     // the game's pictures not in it, by name
  std::vector<std::string> unreadable;  // "NAME: why" for entries that cannot be shown
  std::string brokenEnd;                // what is wrong after the last whole entry, if anything
  bool sound() const { return missing.empty() && unreadable.empty() && brokenEnd.empty(); }
};

// Walks the entries of the library of `size` bytes as the game's lookup does, then looks up
// each of the game's 22 pictures.
LibraryCheckup checkLibrary(ByteSource& source, uint64_t size);

// What is wrong, as one line's words ("lacks ...; ..."); empty for a sound library.
std::string describeCheckup(const LibraryCheckup& checkup);

}  // namespace library
