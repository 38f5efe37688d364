#pragma once

#include <cstdint>
#include <span>
#include <string>

// Writing files that a user names, so that a failure never leaves a file cut short and never
// replaces what should not be replaced.
namespace files {

// Writes `bytes` to a temporary file beside the file `path` finally names (symbolic links
// followed, so a link stays a link) and renames it over that file once every byte, the flush and
// the close have succeeded: the file holds either its old content or the whole new one. An
// existing file keeps its permission bits. Refused, with nothing written: a directory, a device
// node, a FIFO or a socket, and a write-protected file. On failure `error` says why, with the
// system's reason, and no temporary file is left.
bool writeFileWhole(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

// Creates `path` with `bytes` only when nothing is there yet (not even a dangling link); on any
// failure what was created is removed again, so the file is whole or absent. False, with
// `error` saying why, when the file exists or cannot be written.
bool createNewFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

}  // namespace files
