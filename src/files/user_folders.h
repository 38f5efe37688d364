#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The player's own folders, named in one place for every program: where settings, kept files and
// pictures go. Each is empty when the environment names no home for it.
namespace files {

// $XDG_CONFIG_HOME/quiventa, else $HOME/.config/quiventa: the settings file's folder.
std::filesystem::path configFolder();

// $XDG_DATA_HOME/quiventa, else $HOME/.local/share/quiventa: saved high scores, recordings.
std::filesystem::path dataFolder();

// $HOME/Pictures/quiventa: where pictures of the screen go unless the player says otherwise.
std::filesystem::path picturesFolder();

// `path` with a leading "~/" made the home folder ($HOME); unchanged when HOME is unset.
std::filesystem::path expandHome(std::string_view path);

// Makes `folder` and any missing parents. False, with `error` naming the folder and the system's
// reason, when it cannot, or when something that is no directory stands in its place.
bool makeFolders(const std::filesystem::path& folder, std::string& error);

}  // namespace files
