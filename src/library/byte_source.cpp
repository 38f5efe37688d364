/*
 * Implements the two byte sources and the entry reader that buffers reads from one. FileSource
 * keeps its own position and caps reads at the size measured when it was made. MemorySource copies
 * out of the caller's span. EntryReader yields no bytes until seekTo succeeds, and each refill
 * asks the source for one buffer's worth at most, clipped to the entry's end.
 */
#include "library/byte_source.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "files/read_file.h"
#include "files/stop_signals.h"

namespace library {

FileSource::FileSource(std::FILE* file) : file_(file), size_(files::openFileSize(file)) {}

bool FileSource::seek(uint64_t offset) {
  // fseek takes a long, so larger offsets fail here rather than wrap to a wrong place.
  if (file_ == nullptr || offset > static_cast<uint64_t>(LONG_MAX)) return false;
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
  position_ = offset;
  return true;
}

std::size_t FileSource::read(std::span<uint8_t> buffer) {
  // SIGINT or SIGTERM end a long walk as if the file ended here.
  if (file_ == nullptr || buffer.empty() || position_ >= size_ || files::stopRequested()) return 0;
  // Example: size 10000, position 9000 and a 4096-byte buffer give want = 1000.
  const std::size_t want =
      static_cast<std::size_t>(std::min<uint64_t>(buffer.size(), size_ - position_));
  const std::size_t got = std::fread(buffer.data(), 1, want, file_);
  position_ += got;
  return got;
}

// Any offset is accepted; read then returns 0 from anywhere at or past the end.
bool MemorySource::seek(uint64_t offset) {
  position_ = offset;
  return true;
}

std::size_t MemorySource::read(std::span<uint8_t> buffer) {
  if (position_ >= bytes_.size()) return 0;
  const std::size_t count =
      std::min<std::size_t>(buffer.size(), static_cast<std::size_t>(bytes_.size() - position_));
  std::memcpy(buffer.data(), bytes_.data() + position_, count);
  position_ += count;
  return count;
}

bool EntryReader::seekTo(uint64_t offset) {
  // Dropping the buffered bytes makes the next call to next refill from the new place. After a
  // failed seek, positioned_ stays false and every read fails until another seekTo succeeds.
  filled_ = 0;
  index_ = 0;
  positioned_ = false;
  // An offset equal to the entry's length is allowed; reads from there return false.
  if (offset > end_ - start_) return false;
  position_ = start_ + offset;
  positioned_ = source_.seek(position_);
  return positioned_;
}

bool EntryReader::readExact(std::span<uint8_t> buffer) {
  for (uint8_t& byte : buffer) {
    if (!next(byte)) return false;
  }
  return true;
}

bool EntryReader::refillAndNext(uint8_t& byte) {
  if (!positioned_ || position_ >= end_) return false;
  const std::size_t want =
      static_cast<std::size_t>(std::min<uint64_t>(sizeof(buffer_), end_ - position_));
  filled_ = source_.read(std::span<uint8_t>(buffer_, want));
  index_ = 0;
  position_ += filled_;
  if (filled_ == 0) {
    positioned_ = false;  // the source ended before the entry did
    return false;
  }
  byte = buffer_[index_++];
  return true;
}

}  // namespace library
