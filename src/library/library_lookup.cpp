#include "library/library_lookup.h"

#include <cstring>

namespace library {

LibraryEntryHeader parseEntryHeader(const std::array<uint8_t, kEntryHeaderBytes>& bytes) {
  LibraryEntryHeader header;
  std::memcpy(header.name.data(), bytes.data(), kEntryNameBytes);
  header.type = bytes[14];
  header.length = static_cast<uint32_t>(bytes[16]) | (static_cast<uint32_t>(bytes[17]) << 8) |
                  (static_cast<uint32_t>(bytes[18]) << 16) |
                  (static_cast<uint32_t>(bytes[19]) << 24);
  header.runWidth = static_cast<uint16_t>(bytes[20] | (bytes[21] << 8));
  return header;
}

std::optional<std::array<uint8_t, kEntryNameBytes>> makeSearchKey(const char* name) {
  if (name == nullptr) return std::nullopt;
  std::array<uint8_t, kEntryNameBytes> key{};
  for (std::size_t i = 0; i < kEntryNameBytes; ++i) {
    const auto byte = static_cast<uint8_t>(name[i]);
    key[i] = (byte >= 'a' && byte <= 'z') ? static_cast<uint8_t>(byte - 'a' + 'A') : byte;
    if (byte == 0) return key;
  }
  return std::nullopt;
}

namespace {

// Byte by byte up to and including the key's NUL; what follows the NUL in the field is not read.
bool nameMatches(const std::array<uint8_t, kEntryNameBytes>& stored,
                 const std::array<uint8_t, kEntryNameBytes>& key) {
  for (std::size_t i = 0; i < kEntryNameBytes; ++i) {
    if (stored[i] != key[i]) return false;
    if (key[i] == 0) return true;
  }
  return false;
}

}  // namespace

LookupResult findEntry(ByteSource& source, const char* name, FoundEntry& found) {
  if (!source.seek(0)) return LookupResult::kRewindFailed;
  const auto key = makeSearchKey(name);
  uint64_t position = 0;
  std::array<uint8_t, kEntryHeaderBytes> bytes{};
  // Every pass moves on by at least a header's size, and the source ends: the scan always stops.
  for (;;) {
    if (source.read(bytes) != bytes.size()) return LookupResult::kNotFound;
    position += kEntryHeaderBytes;
    const LibraryEntryHeader header = parseEntryHeader(bytes);
    if (key && nameMatches(header.name, *key)) {
      found.header = header;
      found.dataOffset = position;
      return LookupResult::kFound;
    }
    // A skip past the end is not an error here: the next header read comes back short.
    position += header.length;
    if (!source.seek(position)) return LookupResult::kNotFound;
  }
}

}  // namespace library
