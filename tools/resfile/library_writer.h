#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Assembles an image library: for each entry a 128-byte header (name, type, length) followed by
// its data, one after the other, ending right after the last entry's data. Shared by mkres, which
// draws the game's artwork, and quiventa-res, which packs an artist's pictures.
namespace resfile {

inline constexpr std::size_t kMaxEntryNameChars = 13;  // the 14-byte field keeps its NUL

struct LibraryEntry {
  std::string name;  // stored as given, cut to 13 characters
  uint8_t type = 1;  // PCX picture
  std::vector<uint8_t> data;
  std::optional<uint32_t> length;  // the data's size unless given
};

std::vector<uint8_t> buildLibrary(const std::vector<LibraryEntry>& entries);
// a-z become A-Z, every other byte stays: the form the library stores names in.
std::string upperCase(std::string name);

}  // namespace resfile
