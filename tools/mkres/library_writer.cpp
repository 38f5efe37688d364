/*
 * Lays out a library as a flat run of entries, each a 128-byte header followed by its data, with
 * no index. Also holds ASCII upper-casing and a whole-file write.
 */
#include "mkres/library_writer.h"

#include <algorithm>
#include <fstream>

namespace mkres {

std::vector<uint8_t> buildLibrary(const std::vector<LibraryEntry>& entries) {
  std::vector<uint8_t> out;
  for (const LibraryEntry& entry : entries) {
    uint8_t header[128] = {};
    // At most 13 name bytes are copied, so byte 13 stays zero and ends the name; the type goes at
    // 14 and the length, little-endian, at 16..19.
    const std::size_t nameBytes = std::min<std::size_t>(entry.name.size(), 13);
    std::copy_n(entry.name.begin(), nameBytes, header);
    header[14] = entry.type;
    // A set length is written as given, even when it differs from the data's size.
    const uint32_t length = entry.length.value_or(static_cast<uint32_t>(entry.data.size()));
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

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // A file that could not be opened also makes the write fail, so false covers both cases.
  return static_cast<bool>(file);
}

}  // namespace mkres
