/*
 * Lists a folder with opendir and readdir, recording each name with the mode lstat reports for it.
 * The unique_ptr with FolderCloser closes the folder on every return.
 */
#include "files/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "files/file_kind.h"

namespace files {

namespace {

struct FolderCloser {
  void operator()(DIR* folder) const { ::closedir(folder); }
};

}  // namespace

bool listFolder(const std::filesystem::path& folder, std::vector<FolderEntry>& entries,
                std::string& error) {
  entries.clear();
  const std::unique_ptr<DIR, FolderCloser> open(::opendir(folder.c_str()));
  if (!open) {
    error = "cannot read the folder " + systemError(folder.string(), errno);
    return false;
  }
  // readdir returns null both at the end and on an error. errno is zeroed before each call and
  // checked after the loop to tell the two apart.
  errno = 0;
  while (const dirent* entry = ::readdir(open.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat status {};
    // A name that went away meanwhile is no longer there to list.
    if (::lstat((folder / name).c_str(), &status) == 0) entries.push_back({name, status.st_mode});
    errno = 0;
  }
  if (errno != 0) {
    error = "cannot read the folder " + systemError(folder.string(), errno);
    return false;
  }
  return true;
}

}  // namespace files
