/*
 * Decides whether a PCX file may be packed for the game. checkPicture runs its tests in order and
 * stops with a refusal at the first failure. The tests cover size, header fields, a variant that
 * variantOf recognises, enough bytes per line, and a fit on the screen from largestScreenFor. Last
 * comes enough run-length data, counted by decodableLines without the palette block that
 * hasPaletteBlock finds. A picture that passes may still carry one warning about its palette.
 */
#include "res/pcx_rules.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

#include "library/pcx_display.h"

namespace restool {

namespace {

std::string format(const char* pattern, auto... values) {
  char text[256];
  // Text longer than 255 characters is cut off by snprintf, not overflowed.
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

// How many whole scan lines the run-length data after the header holds, counting at most
// `lines`. Runs may cross from one line into the next, as the display allows.
uint64_t decodableLines(std::span<const uint8_t> data, uint64_t lineLength, uint64_t lines) {
  // Counts bytes, not pixels: with a line length of 320 and 200 lines, decoding stops once 64000
  // bytes are accounted for.
  const uint64_t wanted = lineLength * lines;
  uint64_t decoded = 0;
  std::size_t i = 0;
  while (decoded < wanted && i < data.size()) {
    const uint8_t byte = data[i++];
    // A byte below 0xC0 is one literal byte; otherwise its low six bits repeat the byte that
    // follows, so 0xC5 then 0x07 adds five.
    if (byte < 0xC0) {
      ++decoded;
    } else if (i < data.size()) {
      ++i;
      decoded += byte & 0x3F;
    }
  }
  // The last run may overshoot `wanted`; clamping keeps the result at most `lines`, and the
  // division drops a partly decoded line.
  return std::min(decoded, wanted) / lineLength;
}

}  // namespace

PcxVariant variantOf(const library::PcxHeader& header) {
  if (header.planes == 1 && header.bitsPerPixel == 8) return PcxVariant::kColours256;
  if (header.planes == 4 && header.bitsPerPixel == 1) return PcxVariant::kColours16;
  return PcxVariant::kUnsupported;
}

Screen largestScreenFor(PcxVariant variant) {
  switch (variant) {
    case PcxVariant::kColours256:
      return {320, 400};
    case PcxVariant::kColours16:
      return {640, 480};
    case PcxVariant::kUnsupported:
      break;
  }
  return {};
}

bool hasPaletteBlock(std::span<const uint8_t> file) {
  // The block is found only by its marker at a fixed distance from the end, so a file shorter than
  // header plus block never has one.
  return file.size() >= library::kPcxHeaderBytes + library::kPcxPaletteBlockBytes &&
         file[file.size() - library::kPcxPaletteBlockBytes] == library::kPcxPaletteMarker;
}

PictureCheck checkPicture(std::span<const uint8_t> file) {
  PictureCheck check;
  // A library entry stores its length in four bytes, so a larger file could not be described.
  if (file.size() > std::numeric_limits<uint32_t>::max()) {
    check.refusal = "too large for a library entry (more than 4 GiB)";
    return check;
  }
  if (file.size() < library::kPcxHeaderBytes) {
    check.refusal = format("too short for a PCX header (%zu bytes, not 128)", file.size());
    return check;
  }
  // parsePcxHeader takes exactly the header's bytes, hence the copy of the first 128.
  std::array<uint8_t, library::kPcxHeaderBytes> bytes{};
  std::copy_n(file.begin(), bytes.size(), bytes.begin());
  const library::PcxHeader header = library::parsePcxHeader(bytes);

  if (header.manufacturer != library::kPcxManufacturer) {
    check.refusal =
        format("not a PCX picture: the manufacturer byte is 0x%02X, not 0x0A", header.manufacturer);
    return check;
  }
  if (header.encoding != 1) {
    check.refusal =
        format("not run-length encoded (encoding byte %u): the game decodes every picture as runs",
               header.encoding);
    return check;
  }
  const PcxVariant variant = variantOf(header);
  if (variant == PcxVariant::kUnsupported) {
    check.refusal = format(
        "unsupported variant: %u plane(s) of %u bit(s) per pixel; the game draws 1 plane of 8 "
        "bits (256 colours) or 4 planes of 1 bit (16 colours)",
        header.planes, header.bitsPerPixel);
    // Three or four planes of 8 bits are true colour, as ImageMagick writes a PCX by default.
    if (header.bitsPerPixel == 8 && (header.planes == 3 || header.planes == 4)) {
      check.refusal +=
          "; for true colour, \"convert IN.png -type Palette -colors 256 OUT.pcx\" (ImageMagick) "
          "makes a PCX the game takes";
    }
    return check;
  }
  if (!header.describesPicture()) {
    check.refusal = format("no picture area: Xmin %d Xmax %d Ymin %d Ymax %d, bytes per line %u",
                           header.xMin, header.xMax, header.yMin, header.yMax, header.bytesPerLine);
    return check;
  }
  const uint32_t neededBytesPerLine = variant == PcxVariant::kColours256
                                          ? static_cast<uint32_t>(header.width())
                                          : static_cast<uint32_t>(header.width() + 7) / 8;
  if (header.bytesPerLine < neededBytesPerLine) {
    check.refusal = format("%u bytes per line are too few for a width of %d pixels",
                           header.bytesPerLine, header.width());
    return check;
  }
  const Screen screen = largestScreenFor(variant);
  // The offset counts too: a 256-colour picture 320 wide starting at x 10 reaches 330 and is
  // refused.
  if (header.xMin + header.width() > screen.width ||
      header.yMin + header.height() > screen.height) {
    check.refusal =
        format("too big: %dx%d at (%d, %d) does not fit the %dx%d screen of %s pictures",
               header.width(), header.height(), header.xMin, header.yMin, screen.width,
               screen.height, variant == PcxVariant::kColours256 ? "256-colour" : "16-colour");
    return check;
  }
  // The palette block of a 256-colour picture holds no scan lines.
  const bool paletteBlock = variant == PcxVariant::kColours256 && hasPaletteBlock(file);
  // The subtraction cannot wrap: the header's size was checked above, and the block is only
  // removed when hasPaletteBlock found room for both.
  const std::span<const uint8_t> lineData = file.subspan(
      library::kPcxHeaderBytes,
      file.size() - library::kPcxHeaderBytes - (paletteBlock ? library::kPcxPaletteBlockBytes : 0));
  const uint64_t lines =
      decodableLines(lineData, header.lineLength(), static_cast<uint64_t>(header.height()));
  if (lines < static_cast<uint64_t>(header.height())) {
    check.refusal = format("the picture data ends after %llu of %d lines",
                           static_cast<unsigned long long>(lines), header.height());
    return check;
  }
  // A 256-colour picture with a version below 5 or no palette block is still packed, only with
  // this warning.
  if (variant == PcxVariant::kColours256 && (header.version < 5 || !paletteBlock)) {
    check.warning =
        "no 256-colour palette block at its end (or version below 5): the game keeps the "
        "colours that are loaded when it shows this picture";
  }
  return check;
}

}  // namespace restool
