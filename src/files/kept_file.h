#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small files the game keeps between runs in the player's data folder.
namespace files {

// The file's text; nothing when it does not exist. `error` says why a file that is there could
// not be read (or is larger than `maxBytes`), and then nothing is returned either.
std::optional<std::string> readKeptFile(const std::filesystem::path& path, std::size_t maxBytes,
                                        std::string& error);

// Writes the whole text or nothing (writeFileWhole); the folder must be there. False, with
// `error` saying why, when the old file (if any) is left as it was.
bool writeKeptFile(const std::filesystem::path& path, std::string_view text, std::string& error);

// Renames the file to `path` + ".damaged" (replacing an older one), so that it is kept for a
// look but no longer read. The new name, or nothing with `error` saying why.
std::optional<std::filesystem::path> setKeptFileAside(const std::filesystem::path& path,
                                                      std::string& error);

// The temporary files writeFileWhole makes beside `path` ("." + its name + "." + six letters or
// digits) that are regular files: only those of a program killed while writing outlive it. Call
// it holding the FileLock on `path`, when no other program can be writing one. Their paths go
// to `stale`; false, with `error` saying why, when the folder cannot be read.
bool findStaleTemporaries(const std::filesystem::path& path,
                          std::vector<std::filesystem::path>& stale, std::string& error);

}  // namespace files
