#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace files {

// One name in a folder and what it is itself: a link is a link, not what it points to.
struct FolderEntry {
  std::string name;
  mode_t mode = 0;
};

// The names in `folder` (without "." and ".."), in no particular order. False, with `error`
// naming the folder and the system's reason, when it cannot be read.
bool listFolder(const std::filesystem::path& folder, std::vector<FolderEntry>& entries,
                std::string& error);

}  // namespace files
