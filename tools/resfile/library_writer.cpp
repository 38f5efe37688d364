/*
 * Lays out library entries back to back, each a zeroed 128-byte header followed by its data.
 */
#include "resfile/library_writer.h"

#include <algorithm>

namespace resfile {

std::vector<uint8_t> buildLibrary(const std::vector<LibraryEntry>& entries) {
  std::vector<uint8_t> out;
  for (const LibraryEntry& entry : entries) {
    uint8_t header[128] = {};
    // Byte 13 stays zero whatever the name's length, ending the name.
    const std::size_t nameBytes = std::min(entry.name.size(), kMaxEntryNameChars);
    std::copy_n(entry.name.begin(), nameBytes, header);
    header[14] = entry.type;
    const uint32_t length = entry.length.value_or(static_cast<uint32_t>(entry.data.size()));
    // Little-endian at bytes 16 to 19: a length of 0x11170 gives 0x70, 0x11, 0x01, 0x00.
    for (int i = 0; i < 4; ++i) header[16 + i] = static_cast<uint8_t>(length >> (8 * i));
    out.insert(out.end(), header, header + 128);
    out.insert(out.end(), entry.data.begin(), entry.data.end());
  }
  return out;
}

std::string upperCase(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

}  // namespace resfile
