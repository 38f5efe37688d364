#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace platform {

// The machine's open files, as DOS hands them out: small numbers from 1 up, each naming one file
// opened for reading. The table owns them: closing it, or the machine going away, closes every one.
class FileTable {
 public:
  static constexpr int kMaxOpenFiles = 8;

  // A handle for `file`, which the table now owns; 0 (and `file` closed) when every slot is taken
  // or `file` is null.
  int16_t add(std::FILE* file) {
    std::unique_ptr<std::FILE, Closer> owned(file);
    if (!owned) return 0;
    for (int slot = 0; slot < kMaxOpenFiles; ++slot) {
      if (files_[slot]) continue;
      files_[slot] = std::move(owned);
      return static_cast<int16_t>(slot + 1);
    }
    return 0;
  }
  // The file `handle` names, or null.
  std::FILE* file(int16_t handle) const {
    if (handle < 1 || handle > kMaxOpenFiles) return nullptr;
    return files_[handle - 1].get();
  }
  void close(int16_t handle) {
    if (file(handle) != nullptr) files_[handle - 1].reset();
  }
  void closeAll() {
    for (auto& file : files_) file.reset();
  }
  int openCount() const {
    int count = 0;
    for (const auto& file : files_) count += file ? 1 : 0;
    return count;
  }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::array<std::unique_ptr<std::FILE, Closer>, kMaxOpenFiles> files_{};
};

}  // namespace platform
