/*
 * Low-level reads for the library commands: opening only regular files, reading an entry's bytes
 * in bounded chunks, reading a whole picture file capped at a 32-bit size, and turning a raw name
 * field into printable text.
 */
#include "res/library_file.h"

#include <algorithm>
#include <limits>

namespace restool {

OpenFile openForReading(const std::string& path, std::string& error) {
  return files::openRegularStream(path, error);
}

std::vector<uint8_t> readBytes(library::ByteSource& source, uint64_t offset, uint64_t length) {
  std::vector<uint8_t> bytes;
  if (!source.seek(offset)) return bytes;
  // A 64 KiB buffer on the stack. bytes grows only by what each read returns, so a header length
  // far past the end of the file allocates only what is really there.
  uint8_t chunk[65536];
  while (bytes.size() < length) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<uint64_t>(sizeof chunk, length - bytes.size()));
    const std::size_t got = source.read(std::span<uint8_t>(chunk, want));
    bytes.insert(bytes.end(), chunk, chunk + got);
    // A short read ends the loop, and the partial bytes are returned; the caller compares the size
    // with `length`.
    if (got < want) break;
  }
  return bytes;
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  // Anything larger cannot be an entry; reading it would only fill memory.
  return files::readWholeFile(path, std::numeric_limits<uint32_t>::max(), bytes, error);
}

std::string printableName(const library::LibraryEntryHeader& header) {
  std::string text;
  for (uint8_t byte : header.name) {
    if (byte == 0) break;
    // Backslash is escaped as well, so in the output "\x" always starts an escape: a byte 0x5C
    // prints as \x5C.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      text += static_cast<char>(byte);
    } else {
      char escaped[5];
      // Five bytes hold "\xNN" and the terminating NUL.
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    }
  }
  return text;
}

}  // namespace restool
