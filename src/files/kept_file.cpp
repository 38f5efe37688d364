/*
 * Reads, writes, sets aside and cleans up after small kept files. A read treats a missing file as
 * nothing kept. A write goes through writeFileWhole. A damaged file is renamed with ".damaged"
 * added. The folder listing picks out regular files named like writeFileWhole's temporaries.
 */
#include "files/kept_file.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <span>

#include "files/folder_listing.h"
#include "files/read_file.h"
#include "files/write_file.h"

namespace files {

namespace {

// mkstemp's XXXXXX, as glibc and musl fill it.
constexpr std::size_t kTemporarySuffixChars = 6;

// True only for "." + kept + "." followed by exactly six letters or digits. For kept "scores",
// ".scores.a1B2c3" matches, while ".scores.a1B2c" (five characters) and ".scores.a1-2c3" do not.
bool temporaryOf(const std::string& name, const std::string& kept) {
  const std::string start = "." + kept + ".";
  if (name.size() != start.size() + kTemporarySuffixChars || !name.starts_with(start)) {
    return false;
  }
  for (std::size_t i = start.size(); i < name.size(); ++i) {
    if (std::isalnum(static_cast<unsigned char>(name[i])) == 0) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> readKeptFile(const std::filesystem::path& path, std::size_t maxBytes,
                                        std::string& error) {
  // error is cleared first. A nothing result with an empty error means no file; with a message, it
  // means the read failed or the file was too large.
  error.clear();
  struct stat status {};
  // No file, or no folder for it: nothing kept yet. Any other trouble is the read's to tell.
  if (::stat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
    return std::nullopt;
  }
  std::string text;
  if (!readWholeFile(path.string(), maxBytes, text, error)) return std::nullopt;
  return text;
}

bool writeKeptFile(const std::filesystem::path& path, std::string_view text, std::string& error) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  return writeFileWhole(path.string(), std::span(bytes, text.size()), error);
}

std::optional<std::filesystem::path> setKeptFileAside(const std::filesystem::path& path,
                                                      std::string& error) {
  std::filesystem::path aside = path;
  aside += ".damaged";
  if (!renameFile(path.string(), aside.string(), error)) return std::nullopt;
  return aside;
}

bool findStaleTemporaries(const std::filesystem::path& path,
                          std::vector<std::filesystem::path>& stale, std::string& error) {
  stale.clear();
  // A bare file name is looked for in the current directory.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::vector<FolderEntry> entries;
  if (!listFolder(folder, entries, error)) return false;
  const std::string kept = path.filename().string();
  for (const FolderEntry& entry : entries) {
    // A link or a folder of that name is someone's own, never a temporary.
    if (S_ISREG(entry.mode) && temporaryOf(entry.name, kept)) stale.push_back(folder / entry.name);
  }
  return true;
}

}  // namespace files
