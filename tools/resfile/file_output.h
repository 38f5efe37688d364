#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace resfile {

// Writes `bytes` to a temporary file in the directory of `path` and renames it to `path` once
// everything is on disk, so that `path` holds either its old content or the complete new one,
// never a part. On failure the temporary file is removed and `error` says why.
bool writeFileWhole(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

}  // namespace resfile
