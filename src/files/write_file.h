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

// A file a program reads while it writes another: what it is for ("the recording") and its path.
struct InputFile {
  std::string role;
  std::string path;
};

// Whether writeFileWhole could put a new file at `path`, asked before any work is done: false,
// with `error` saying why, when the path is a directory, a device node, a FIFO or a socket, a
// write-protected file, one of `inputs` (the same file by any name), or lies in a folder that does
// not exist or cannot be written. Nothing is created or changed.
bool checkOutputFile(const std::string& path, std::span<const InputFile> inputs,
                     std::string& error);

// Removes the regular file `path` (a link itself, never what it points to). False, with `error`
// saying why, when it is not there, is no regular file or link, or cannot be removed.
bool removeFile(const std::string& path, std::string& error);

// Renames `from` to `to`, replacing a regular file there. False, with `error` saying why.
bool renameFile(const std::string& from, const std::string& to, std::string& error);

}  // namespace files
