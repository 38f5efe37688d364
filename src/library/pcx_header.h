#pragma once

#include <array>
#include <cstdint>

// The 128-byte header at the start of a ZSoft PCX file.
namespace library {

inline constexpr std::size_t kPcxHeaderBytes = 128;
inline constexpr uint8_t kPcxManufacturer = 0x0A;

struct PcxHeader {
  uint8_t manufacturer = 0;
  uint8_t version = 0;
  uint8_t encoding = 0;      // 1 = run-length encoded; the display assumes it and never reads it
  uint8_t bitsPerPixel = 0;  // per plane; the display goes by the video mode and never reads it
  int xMin = 0;
  int yMin = 0;
  int xMax = 0;
  int yMax = 0;
  std::array<uint8_t, 48> egaPalette{};  // 16 x (red, green, blue), 8 bits each
  uint32_t planes = 0;
  uint32_t bytesPerLine = 0;  // of one plane

  int width() const { return xMax - xMin + 1; }
  int height() const { return yMax - yMin + 1; }
  uint32_t lineLength() const { return planes * bytesPerLine; }
  // An area of at least one pixel and lines of at least one byte: anything else describes no
  // picture.
  bool describesPicture() const {
    return xMax >= xMin && yMax >= yMin && planes != 0 && bytesPerLine != 0;
  }
};

PcxHeader parsePcxHeader(const std::array<uint8_t, kPcxHeaderBytes>& bytes);

}  // namespace library
