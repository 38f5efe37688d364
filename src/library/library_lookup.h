#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "library/byte_source.h"

// The image library: a plain sequence of entries, each a 128-byte header followed by `length`
// bytes of picture data. Little-endian throughout; no file header, index or terminator.
namespace library {

inline constexpr std::size_t kEntryHeaderBytes = 128;
inline constexpr std::size_t kEntryNameBytes = 14;  // NUL-terminated, so 13 characters at most

enum class EntryType : uint8_t { kPcx = 1, kPixelRuns = 2, kPackedPixelRuns = 3, kGif = 7 };

struct LibraryEntryHeader {
  std::array<uint8_t, kEntryNameBytes> name{};
  uint8_t type = 0;
  uint32_t length = 0;
  uint16_t runWidth = 0;
};

LibraryEntryHeader parseEntryHeader(const std::array<uint8_t, kEntryHeaderBytes>& bytes);

// The search key: a-z become A-Z, everything else is kept, up to and including the NUL. A name
// that cannot fit the 14-byte field (13 characters and its NUL) gives no key: no entry has it.
std::optional<std::array<uint8_t, kEntryNameBytes>> makeSearchKey(const char* name);

struct FoundEntry {
  LibraryEntryHeader header;
  uint64_t dataOffset = 0;  // the entry's first data byte in the source
};

enum class LookupResult { kFound, kRewindFailed, kNotFound };

// Scans from offset 0, reading only the headers and skipping each entry's data, and stops at the
// first entry whose name equals the key; so of two equal names the first wins.
LookupResult findEntry(ByteSource& source, const char* name, FoundEntry& found);

}  // namespace library
