/*
 * Builds the game's folder paths from the XDG variables, falling back to HOME. Only absolute
 * values are taken, so an unset or relative variable counts as absent. makeFolders creates a path
 * and its parents with std::filesystem.
 */
#include "files/user_folders.h"

#include <cstdlib>
#include <system_error>

namespace files {

namespace {

constexpr std::string_view kGameFolder = "quiventa";

// An environment variable that names an absolute folder; empty otherwise (a relative one would
// move with the current directory).
std::filesystem::path absoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // A relative value such as "rel/dir" fails the leading '/' test and is treated as unset.
  if (value == nullptr || value[0] != '/') return {};
  return std::filesystem::path(value);
}

}  // namespace

std::filesystem::path configFolder() {
  if (auto config = absoluteFromEnvironment("XDG_CONFIG_HOME"); !config.empty()) {
    return config / kGameFolder;
  }
  const std::filesystem::path home = absoluteFromEnvironment("HOME");
  // With neither variable absolute, the empty path is returned in place of a folder.
  return home.empty() ? home : home / ".config" / kGameFolder;
}

std::filesystem::path dataFolder() {
  if (auto data = absoluteFromEnvironment("XDG_DATA_HOME"); !data.empty()) {
    return data / kGameFolder;
  }
  const std::filesystem::path home = absoluteFromEnvironment("HOME");
  return home.empty() ? home : home / ".local" / "share" / kGameFolder;
}

std::filesystem::path picturesFolder() {
  const std::filesystem::path home = absoluteFromEnvironment("HOME");
  return home.empty() ? home : home / "Pictures" / kGameFolder;
}

std::filesystem::path expandHome(std::string_view path) {
  const std::filesystem::path home = absoluteFromEnvironment("HOME");
  // Only a leading "~/" is expanded: "~/x" becomes HOME/x, while "~" alone or "~user/x" stays as
  // written.
  if (path.starts_with("~/") && !home.empty()) return home / path.substr(2);
  return std::filesystem::path(path);
}

bool makeFolders(const std::filesystem::path& folder, std::string& error) {
  std::error_code made;
  // A folder that already exists is no error here. Only a failure sets made.
  std::filesystem::create_directories(folder, made);
  if (made) {
    error = "cannot make the folder " + folder.string() + ": " + made.message();
    return false;
  }
  return true;
}

}  // namespace files
