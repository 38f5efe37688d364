/*
 * Unpacks the PCX header's fields from fixed offsets, two-byte values little-endian, without
 * judging them. Callers check the manufacturer byte and describesPicture themselves.
 */
#include "library/pcx_header.h"

#include <algorithm>

namespace library {

namespace {

int word(const std::array<uint8_t, kPcxHeaderBytes>& bytes, std::size_t offset) {
  // Example: bytes 0x7F, 0x02 give 0x027F = 639.
  return bytes[offset] | (bytes[offset + 1] << 8);
}

}  // namespace

PcxHeader parsePcxHeader(const std::array<uint8_t, kPcxHeaderBytes>& bytes) {
  PcxHeader header;
  header.manufacturer = bytes[0];
  header.version = bytes[1];
  header.encoding = bytes[2];
  header.bitsPerPixel = bytes[3];
  header.xMin = word(bytes, 4);
  header.yMin = word(bytes, 6);
  header.xMax = word(bytes, 8);
  header.yMax = word(bytes, 10);
  std::copy_n(bytes.begin() + 16, header.egaPalette.size(), header.egaPalette.begin());
  header.planes = bytes[65];
  header.bytesPerLine = static_cast<uint32_t>(word(bytes, 66));
  return header;
}

}  // namespace library
