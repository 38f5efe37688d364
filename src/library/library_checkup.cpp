/*
 * Checks a library in two passes over one source. First it walks the entries header to header and
 * notes a tail too short to be a whole entry. Then it looks up every name in kAllPictures through
 * findEntry, listing names not found and, for each one found, why it cannot be shown. The walk
 * only checks that headers fit. A truncated entry is told only through whyUnreadable, and only
 * when it is one of the game's pictures. describeCheckup joins the lists into one line.
 */
#include "library/library_checkup.h"

#include <array>

#include "library/library_lookup.h"
#include "library/pcx_header.h"
#include "library/picture_names.h"

namespace library {

namespace {

std::string storedName(const LibraryEntryHeader& header) {
  std::string name;
  for (const uint8_t byte : header.name) {
    if (byte == 0) break;
    // Bytes outside printable ASCII become '?' so the name prints on one line. Reading stops at
    // the first NUL or after 14 bytes.
    name += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?';
  }
  return name;
}

// Why the found entry cannot be shown, or empty.
std::string whyUnreadable(ByteSource& source, const FoundEntry& entry, uint64_t size) {
  if (entry.header.type != static_cast<uint8_t>(EntryType::kPcx)) {
    return "type " + std::to_string(entry.header.type) + ", not a PCX picture";
  }
  // Example: size 1000, dataOffset 900, length 500 gives available 100 and "cut short, 100 of 500
  // bytes". The guard keeps a dataOffset past the end from underflowing.
  const uint64_t available = size > entry.dataOffset ? size - entry.dataOffset : 0;
  if (available < entry.header.length) {
    return "cut short, " + std::to_string(available) + " of " +
           std::to_string(entry.header.length) + " bytes";
  }
  std::array<uint8_t, kPcxHeaderBytes> bytes{};
  // Data shorter than 128 bytes cannot hold a PCX header, so the seek and read are not tried.
  if (entry.header.length < bytes.size() || !source.seek(entry.dataOffset) ||
      source.read(bytes) != bytes.size() || bytes[0] != kPcxManufacturer ||
      !parsePcxHeader(bytes).describesPicture()) {
    return "not a PCX picture";
  }
  return {};
}

// As stored in the library: the game matches names without regard to case.
std::string upperCase(const char* name) {
  std::string upper = name;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

}  // namespace

LibraryCheckup checkLibrary(ByteSource& source, uint64_t size) {
  LibraryCheckup checkup;
  // The walk the lookup makes: header, data, header, ... to the end.
  uint64_t position = 0;
  while (position < size) {
    std::array<uint8_t, kEntryHeaderBytes> bytes{};
    // Example: size 300 and position 256 leave 44 bytes, fewer than 128, so that tail is reported.
    if (size - position < bytes.size() || !source.seek(position) ||
        source.read(bytes) != bytes.size()) {
      checkup.brokenEnd =
          "the last " + std::to_string(size - position) + " bytes are not a whole entry";
      break;
    }
    const LibraryEntryHeader header = parseEntryHeader(bytes);
    // An entry cut short is told below when it is one of the game's pictures.
    position += kEntryHeaderBytes + header.length;
  }
  for (const char* name : kAllPictures) {
    FoundEntry entry;
    // A failed rewind is counted as a missing picture too.
    if (findEntry(source, name, entry) != LookupResult::kFound) {
      checkup.missing.push_back(upperCase(name));
      continue;
    }
    const std::string why = whyUnreadable(source, entry, size);
    if (!why.empty()) checkup.unreadable.push_back(storedName(entry.header) + ": " + why);
  }
  return checkup;
}

std::string describeCheckup(const LibraryCheckup& checkup) {
  std::vector<std::string> parts;
  if (!checkup.missing.empty()) {
    parts.push_back("lacks " + std::to_string(checkup.missing.size()) + " of the game's " +
                    std::to_string(kAllPictures.size()) + " pictures (" + joined(checkup.missing) +
                    ")");
  }
  if (!checkup.unreadable.empty()) {
    parts.push_back("cannot show " + joined(checkup.unreadable));
  }
  if (!checkup.brokenEnd.empty()) parts.push_back(checkup.brokenEnd);
  std::string text;
  // Parts come in order: missing, unreadable, then the broken end.
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}

}  // namespace library
