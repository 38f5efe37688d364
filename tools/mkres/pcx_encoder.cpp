/*
 * Encodes an indexed image as ZSoft PCX bytes in a 256-colour or a 16-colour layout. Both entry
 * points build the 128-byte header and split the image into scan lines padded to an even length.
 * The lines are run-length encoded one by one, or as one stream when runsCrossLines is set. The
 * 256-colour form then appends its palette block, while the 16-colour form stores 16 colours
 * inside the header.
 */
#include "mkres/pcx_encoder.h"

#include "platform/video/frame.h"

namespace mkres {

namespace {

// A count byte is 0xC0 ORed with the run length, which leaves six bits, so 63 is the longest run.
constexpr int kMaxRun = 63;

// Stores a little-endian 16-bit value and keeps only its low 16 bits.
void putWord(std::vector<uint8_t>& out, std::size_t offset, int value) {
  out[offset] = static_cast<uint8_t>(value & 0xFF);
  out[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

std::vector<uint8_t> header(const IndexedImage& image, const PcxOptions& options,
                            uint8_t bitsPerPixel, uint8_t planes, int bytesPerLine) {
  // Header bytes that are not set here stay zero.
  std::vector<uint8_t> out(128, 0);
  out[0] = 0x0A;
  out[1] = options.version;
  out[2] = 1;  // run-length encoding
  out[3] = bitsPerPixel;
  putWord(out, 4, options.xMin);
  putWord(out, 6, options.yMin);
  putWord(out, 8, options.xMin + image.width - 1);
  putWord(out, 10, options.yMin + image.height - 1);
  // Bytes 12..15 give 72 dpi in both directions.
  putWord(out, 12, 72);
  putWord(out, 14, 72);
  out[65] = planes;
  putWord(out, 66, bytesPerLine);
  putWord(out, 68, 1);  // colour palette
  return out;
}

// Run-length encodes `bytes` onto `out`: runs of 2 and more, and single bytes of 0xC0 or more,
// become a count byte and a value; other single bytes stand for themselves.
void encodeRuns(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& out) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t value = bytes[i];
    // For example, 05 05 05 C1 07 encodes as C3 05, C1 C1, 07; a lone byte of 0xC0 or more needs
    // the count form so that a reader does not take it for a count.
    std::size_t run = 1;
    while (i + run < bytes.size() && bytes[i + run] == value && run < kMaxRun) ++run;
    if (run == 1 && value < 0xC0) {
      out.push_back(value);
    } else {
      out.push_back(static_cast<uint8_t>(0xC0 | run));
      out.push_back(value);
    }
    i += run;
  }
}

void encodeLines(const std::vector<std::vector<uint8_t>>& lines, const PcxOptions& options,
                 std::vector<uint8_t>& out) {
  if (options.runsCrossLines) {
    // Joining the lines lets a run go on from the end of one line into the start of the next.
    std::vector<uint8_t> all;
    for (const auto& line : lines) all.insert(all.end(), line.begin(), line.end());
    encodeRuns(all, out);
    return;
  }
  for (const auto& line : lines) encodeRuns(line, out);
}

int evenBytes(int bytes) {
  // Rounds up to an even number, e.g. 321 becomes 322.
  return bytes + (bytes & 1);
}

}  // namespace

std::vector<uint8_t> encodePcx256(const IndexedImage& image, const Palette& palette,
                                  const PcxOptions& options) {
  const int bytesPerLine = evenBytes(image.width);
  std::vector<uint8_t> out = header(image, options, 8, 1, bytesPerLine);
  std::vector<std::vector<uint8_t>> lines;
  for (int y = 0; y < image.height; ++y) {
    // The padding byte past an odd width stays 0.
    std::vector<uint8_t> line(bytesPerLine, 0);
    for (int x = 0; x < image.width; ++x) line[x] = image.at(x, y);
    lines.push_back(std::move(line));
  }
  encodeLines(lines, options, out);
  out.push_back(0x0C);
  for (uint8_t level : palette) out.push_back(platform::dacTo8Bit(level));
  return out;
}

std::vector<uint8_t> encodePcx16(const IndexedImage& image, const Palette& palette,
                                 const PcxOptions& options) {
  const int bytesPerLine = evenBytes((image.width + 7) / 8);
  std::vector<uint8_t> out = header(image, options, 1, 4, bytesPerLine);
  // Colours 0..15 go into the header as 48 bytes of 8-bit triples, starting at offset 16.
  for (int i = 0; i < 48; ++i) out[16 + i] = platform::dacTo8Bit(palette[i]);
  std::vector<std::vector<uint8_t>> lines;
  for (int y = 0; y < image.height; ++y) {
    // Each line holds plane 0's bytes, then plane 1's, up to plane 3, each bytesPerLine long; bits
    // 4..7 of an index are not stored.
    std::vector<uint8_t> line(static_cast<std::size_t>(bytesPerLine) * 4, 0);
    for (int plane = 0; plane < 4; ++plane) {
      for (int x = 0; x < image.width; ++x) {
        if ((image.at(x, y) >> plane) & 1) {
          // The leftmost pixel goes in the top bit, so x=10 sets mask 0x20 in byte 1 of its plane.
          line[static_cast<std::size_t>(plane) * bytesPerLine + x / 8] |=
              static_cast<uint8_t>(0x80 >> (x % 8));
        }
      }
    }
    lines.push_back(std::move(line));
  }
  encodeLines(lines, options, out);
  return out;
}

}  // namespace mkres
