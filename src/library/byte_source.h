#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

// Where the bytes of an image library come from: an open file, or memory (tests, fuzzing).
namespace library {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Moves to an absolute offset; a place past the end is allowed (later reads come back short).
  virtual bool seek(uint64_t offset) = 0;
  // Reads up to buffer.size() bytes; fewer at the end of the data.
  virtual std::size_t read(std::span<uint8_t> buffer) = 0;
};

// A read-only regular file; the caller keeps the FILE open while the source is used. Reads end
// at the size the file had when the source was made, so a walk over it always ends.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(std::FILE* file);
  bool seek(uint64_t offset) override;
  std::size_t read(std::span<uint8_t> buffer) override;

 private:
  std::FILE* file_;
  uint64_t size_ = 0;
  uint64_t position_ = 0;
};

// Bytes the caller owns and keeps alive.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool seek(uint64_t offset) override;
  std::size_t read(std::span<uint8_t> buffer) override;

 private:
  std::span<const uint8_t> bytes_;
  uint64_t position_ = 0;
};

// Streams the bytes of one entry's picture data in small chunks: never past the entry's end, and
// never more than one fixed buffer in memory whatever the entry's size.
class EntryReader {
 public:
  // The entry's data is [start, start + length) of the source.
  EntryReader(ByteSource& source, uint64_t start, uint64_t length)
      : source_(source), start_(start), end_(start + length) {}

  // Moves to `offset` bytes into the entry; false when the source cannot get there.
  bool seekTo(uint64_t offset);
  // Exactly buffer.size() bytes, or false (the entry or the source ended first).
  bool readExact(std::span<uint8_t> buffer);
  // The next byte, or false at the end.
  bool next(uint8_t& byte) {
    if (index_ < filled_) {
      byte = buffer_[index_++];
      return true;
    }
    return refillAndNext(byte);
  }

 private:
  bool refillAndNext(uint8_t& byte);

  ByteSource& source_;
  uint64_t start_;
  uint64_t end_;
  uint64_t position_ = 0;  // the source offset the buffer's end stands for
  bool positioned_ = false;
  uint8_t buffer_[4096] = {};
  std::size_t filled_ = 0;
  std::size_t index_ = 0;
};

}  // namespace library
