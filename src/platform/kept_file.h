#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Small files the game keeps between runs in the player's data folder.
namespace platform {

// $XDG_DATA_HOME/quiventa, else $HOME/.local/share/quiventa; empty when neither is set.
std::filesystem::path dataFolder();

// The file's text; nothing when it does not exist. `error` says why a file that is there could
// not be read (or is larger than `maxBytes`), and then nothing is returned either.
std::optional<std::string> readKeptFile(const std::filesystem::path& path, std::size_t maxBytes,
                                        std::string& error);

// Writes the whole text or nothing: into a fresh file beside `path`, flushed to the disk, then
// renamed over it. Creates the folder when needed. False, with `error` saying why, when the old
// file (if any) is left as it was.
bool writeKeptFileWhole(const std::filesystem::path& path, std::string_view text,
                        std::string& error);

// Renames the file to `path` + ".damaged" (replacing an older one), so that it is kept for a
// look but no longer read. The new name, or nothing with `error` saying why.
std::optional<std::filesystem::path> setKeptFileAside(const std::filesystem::path& path,
                                                      std::string& error);

}  // namespace platform
