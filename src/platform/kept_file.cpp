/*
 * Finds the per-user data folder and reads, writes and sets aside the small files kept there,
 * leaving the byte-level work to the files helpers. Each call reports failure as a false or empty
 * result with `error` filled in.
 */
#include "platform/kept_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <system_error>

#include "files/read_file.h"
#include "files/write_file.h"

namespace platform {

std::filesystem::path dataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // Only an absolute value counts; a relative or empty one falls through to HOME, then to an empty
  // path.
  if (data != nullptr && data[0] == '/') return std::filesystem::path(data) / "quiventa";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "share" / "quiventa";
  }
  return {};
}

std::optional<std::string> readKeptFile(const std::filesystem::path& path, std::size_t maxBytes,
                                        std::string& error) {
  error.clear();
  // The error_code overload keeps the existence check from throwing. A failed check also reads as
  // no file, with `error` left empty.
  std::error_code missing;
  // No file, or no folder for it: nothing kept yet.
  if (!std::filesystem::exists(path, missing)) return std::nullopt;
  std::string text;
  if (!files::readWholeFile(path.string(), maxBytes, text, error)) return std::nullopt;
  return text;
}

bool writeKeptFileWhole(const std::filesystem::path& path, std::string_view text,
                        std::string& error) {
  std::error_code made;
  // The folder is made first so the write below has somewhere to go; an error here returns before
  // the file is touched.
  std::filesystem::create_directories(path.parent_path(), made);
  if (made) {
    error = "cannot make the folder " + path.parent_path().string() + ": " + made.message();
    return false;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  return files::writeFileWhole(path.string(), std::span(bytes, text.size()), error);
}

std::optional<std::filesystem::path> setKeptFileAside(const std::filesystem::path& path,
                                                      std::string& error) {
  const std::filesystem::path aside = path.string() + ".damaged";
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    error = "cannot rename it to " + aside.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return aside;
}

}  // namespace platform
