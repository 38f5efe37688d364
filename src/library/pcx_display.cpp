#include "library/pcx_display.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace library {

namespace {

// The widest screen is 640 pixels: a line never needs more than 640 kept bytes, whether as one
// 8-bit plane or as four 1-bit planes of 80 bytes.
constexpr int kMaxLineBytes = 640;
constexpr int kPlanarPlanes = 4;
constexpr int kPlanarPlaneBytes = kMaxLineBytes / 8;

// Run-length decoding that carries a run over from one line into the next.
class RunDecoder {
 public:
  explicit RunDecoder(EntryReader& reader) : reader_(reader) {}

  // Produces one decoded line of `lineLength` bytes, calling emit(offset, count, value) for each
  // stretch. False when the data ends before the line is complete.
  template <typename Emit>
  bool decodeLine(uint32_t lineLength, Emit&& emit) {
    uint32_t offset = 0;
    while (offset < lineLength) {
      if (runLeft_ == 0) {
        uint8_t byte = 0;
        if (!reader_.next(byte)) return false;
        if (byte >= 0xC0) {
          runLeft_ = byte & 0x3F;
          if (!reader_.next(runValue_)) return false;
          continue;  // a count of 0 writes nothing
        }
        runValue_ = byte;
        runLeft_ = 1;
      }
      const uint32_t count = std::min(runLeft_, lineLength - offset);
      emit(offset, count, runValue_);
      offset += count;
      runLeft_ -= count;
    }
    return true;
  }

 private:
  EntryReader& reader_;
  uint8_t runValue_ = 0;
  uint32_t runLeft_ = 0;
};

void loadBlockPalette(EntryReader& reader, uint32_t length, platform::Vga& vga) {
  if (length < kPcxPaletteBlockBytes) return;
  std::array<uint8_t, kPcxPaletteBlockBytes> block{};
  // The block is found through the entry's length, not through the end of the file.
  if (!reader.seekTo(length - kPcxPaletteBlockBytes) || !reader.readExact(block)) return;
  if (block[0] != kPcxPaletteMarker) return;
  std::array<uint8_t, platform::Vga::kDacBytes> dac{};
  for (std::size_t i = 0; i < dac.size(); ++i) dac[i] = block[i + 1] >> 2;
  vga.writePalette(0, 256, dac);
}

void loadHeaderPalette(const PcxHeader& header, platform::Vga& vga) {
  std::array<uint8_t, 48> dac{};
  for (std::size_t i = 0; i < dac.size(); ++i) dac[i] = header.egaPalette[i] >> 2;
  vga.writePalette(0, 16, dac);
}

void drawBytePlane(RunDecoder& decoder, const PcxHeader& header, int x0, int y0, int width,
                   int height, platform::Vga& vga) {
  const uint32_t lineLength = header.lineLength();
  const uint32_t kept = std::min<uint32_t>(
      {static_cast<uint32_t>(width), lineLength, static_cast<uint32_t>(kMaxLineBytes)});
  std::array<uint8_t, kMaxLineBytes> line{};
  for (int row = 0; row < height; ++row) {
    const bool complete =
        decoder.decodeLine(lineLength, [&](uint32_t offset, uint32_t count, uint8_t value) {
          if (offset >= kept) return;
          std::memset(line.data() + offset, value, std::min(count, kept - offset));
        });
    if (!complete) return;
    vga.writeRow(x0, y0 + row, std::span<const uint8_t>(line.data(), kept));
  }
}

// For a plane byte, a 1 in byte i of the result for each set bit 7 - i: bit 7 is the leftmost
// pixel.
constexpr std::array<uint64_t, 256> kSpreadBits = [] {
  std::array<uint64_t, 256> table{};
  for (int value = 0; value < 256; ++value) {
    for (int i = 0; i < 8; ++i) {
      if ((value >> (7 - i)) & 1) table[value] |= uint64_t{1} << (8 * i);
    }
  }
  return table;
}();

void drawFourPlanes(RunDecoder& decoder, const PcxHeader& header, int x0, int y0, int width,
                    int height, platform::Vga& vga) {
  const uint32_t bytesPerLine = header.bytesPerLine;
  const uint32_t lineLength = header.lineLength();
  const uint32_t keptPerPlane = std::min<uint32_t>(bytesPerLine, kPlanarPlaneBytes);
  std::array<uint8_t, kPlanarPlanes * kPlanarPlaneBytes> planes{};
  std::array<uint8_t, kMaxLineBytes> pixels{};
  const int drawn = std::min(width, kMaxLineBytes);
  for (int row = 0; row < height; ++row) {
    planes.fill(0);  // planes the line lacks give 0 bits
    const bool complete =
        decoder.decodeLine(lineLength, [&](uint32_t offset, uint32_t count, uint8_t value) {
          while (count > 0) {
            const uint32_t plane = offset / bytesPerLine;
            const uint32_t column = offset % bytesPerLine;
            const uint32_t stretch = std::min(count, bytesPerLine - column);
            if (plane < kPlanarPlanes && column < keptPerPlane) {
              std::memset(planes.data() + plane * kPlanarPlaneBytes + column, value,
                          std::min(stretch, keptPerPlane - column));
            }
            offset += stretch;
            count -= stretch;
          }
        });
    if (!complete) return;
    // Eight pixels at a time: each plane byte spreads its bits over eight colour bytes.
    for (int byte = 0; byte * 8 < drawn; ++byte) {
      uint64_t colours = 0;
      for (int plane = 0; plane < kPlanarPlanes; ++plane) {
        colours |= kSpreadBits[planes[plane * kPlanarPlaneBytes + byte]] << plane;
      }
      for (int i = 0; i < 8; ++i) pixels[byte * 8 + i] = static_cast<uint8_t>(colours >> (8 * i));
    }
    vga.writeRow(x0, y0 + row, std::span<const uint8_t>(pixels.data(), drawn));
  }
}

}  // namespace

bool showPcx(ByteSource& source, uint64_t dataOffset, uint32_t length, int16_t flags,
             platform::Vga& vga) {
  if (vga.mode().text) return false;

  EntryReader reader(source, dataOffset, length);
  std::array<uint8_t, kPcxHeaderBytes> bytes{};
  if (!reader.seekTo(0) || !reader.readExact(bytes)) return false;
  if (bytes[0] != kPcxManufacturer) return false;

  const PcxHeader header = parsePcxHeader(bytes);
  if (!header.describesPicture()) return false;

  const int width = std::min(header.width(), vga.width());
  const int height = std::min(header.height(), vga.height());
  const bool atCursor = (flags & kPlaceAtCursor) != 0;
  const int x0 = atCursor ? vga.cursorX() : header.xMin;
  const int y0 = atCursor ? vga.cursorY() : header.yMin;
  const bool fourPlanes = vga.mode().colours == 16;

  // The palette goes in before any pixel is drawn.
  if ((flags & kKeepPalette) == 0) {
    if (fourPlanes) {
      loadHeaderPalette(header, vga);
    } else if (header.version >= 5) {
      loadBlockPalette(reader, length, vga);
      if (!reader.seekTo(kPcxHeaderBytes)) return true;
    }
  }

  RunDecoder decoder(reader);
  if (fourPlanes) {
    drawFourPlanes(decoder, header, x0, y0, width, height, vga);
  } else {
    drawBytePlane(decoder, header, x0, y0, width, height, vga);
  }
  return true;
}

}  // namespace library
