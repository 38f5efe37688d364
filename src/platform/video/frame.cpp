/*
 * Turns the emulated card's state into 32-bit ARGB pictures and fits them to a window.
 * renderVisiblePage draws the shown page, or the text screen, into a Frame through the palette.
 * scaleFrame chooses a 4:3 target and whole-number prescales. enlargeFrame repeats pixels by those
 * prescales, while SharpScaler makes the same enlargement and fits it to the target in one pass,
 * blending only where enlarged pixels meet. The hashes let a caller tell pictures apart cheaply.
 */
#include "platform/video/frame.h"

#include <algorithm>
#include <utility>

#include "platform/pc/font8x8.h"

namespace platform {

namespace {

// The 64-bit FNV-1a hash.
struct Fnv1a {
  uint64_t value = 0xcbf29ce484222325ull;
  void mix(uint8_t byte) {
    value ^= byte;
    value *= 0x100000001b3ull;
  }
  void mix(std::span<const uint8_t> bytes) {
    for (uint8_t byte : bytes) mix(byte);
  }
};

}  // namespace

// Each palette index holds three 6-bit components; each is widened through dacTo8Bit and packed as
// opaque ARGB, with red in bits 16 to 23 and blue lowest.
uint32_t dacColour(const Vga& vga, uint8_t index) {
  const auto dac = vga.dac();
  return 0xFF000000u | (static_cast<uint32_t>(dacTo8Bit(dac[index * 3])) << 16) |
         (static_cast<uint32_t>(dacTo8Bit(dac[index * 3 + 1])) << 8) |
         dacTo8Bit(dac[index * 3 + 2]);
}

namespace {

void renderText(const Vga& vga, Frame& frame) {
  resizeFrame(frame, TextScreen::kColumns * 8, TextScreen::kRows * 16);
  const TextScreen& screen = vga.textScreen();
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      const TextScreen::Cell& cell = screen.cell(column, row);
      // Cells are 8 by 16 pixels, and each glyph row is drawn twice (y / 2). The attribute's low
      // four bits pick the ink and bits 4 to 6 pick the paper; bit 7 is not used here.
      const uint32_t ink = dacColour(vga, cell.attribute & 0x0F);
      const uint32_t paper = dacColour(vga, (cell.attribute >> 4) & 0x07);
      const Glyph& glyph = glyphFor(cell.character);
      for (int y = 0; y < 16; ++y) {
        uint32_t* out =
            &frame.argb[static_cast<std::size_t>(row * 16 + y) * frame.width + column * 8];
        for (int x = 0; x < 8; ++x) out[x] = (glyph[y / 2] & (0x80 >> x)) ? ink : paper;
      }
    }
  }
  // The blinking underline cursor, shown steadily.
  const int cursorY = screen.cursorRow() * 16 + 14;
  for (int y = cursorY; y < cursorY + 2; ++y) {
    for (int x = 0; x < 8; ++x) {
      frame.argb[static_cast<std::size_t>(y) * frame.width + screen.cursorColumn() * 8 + x] =
          dacColour(vga, TextScreen::kDefaultAttribute);
    }
  }
}

}  // namespace

void renderVisiblePage(const Vga& vga, Frame& frame) {
  if (vga.mode().text) {
    renderText(vga, frame);
    return;
  }
  const auto page = vga.pagePixels(vga.visualPage());
  resizeFrame(frame, vga.width(), vga.height());
  // A page whose size does not match, such as an empty one, leaves the frame as resizeFrame left
  // it.
  if (frame.argb.size() != page.size()) return;
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = dacColour(vga, static_cast<uint8_t>(i));
  for (std::size_t i = 0; i < page.size(); ++i) frame.argb[i] = colours[page[i]];
}

// Negative sizes become 0. Pixels are replaced by zeroed ones only when their count changes;
// 320x200 to 200x320 keeps the old pixels.
void resizeFrame(Frame& frame, int width, int height) {
  frame.width = std::max(0, width);
  frame.height = std::max(0, height);
  const auto pixels = static_cast<std::size_t>(frame.width) * frame.height;
  if (frame.argb.size() != pixels) std::vector<uint32_t>(pixels).swap(frame.argb);
}

uint64_t indicesHash(std::span<const uint8_t> indices) {
  Fnv1a hash;
  hash.mix(indices);
  return hash.value;
}

uint64_t visiblePageHash(const Vga& vga) {
  return indicesHash(vga.pagePixels(vga.visualPage()));
}

// Mixes the shown page, the palette and, in text modes, each cell's character; attributes and the
// cursor do not count.
uint64_t visibleFrameHash(const Vga& vga) {
  Fnv1a hash;
  hash.mix(vga.pagePixels(vga.visualPage()));
  hash.mix(vga.dac());
  if (vga.mode().text) {
    for (int row = 0; row < TextScreen::kRows; ++row) {
      for (int column = 0; column < TextScreen::kColumns; ++column) {
        hash.mix(vga.textScreen().cell(column, row).character);
      }
    }
  }
  return hash.value;
}

// For 1920x1080, 5760 > 4320, so the width becomes 1440 at x 240; for 800x800, the height becomes
// 600 at y 100.
Viewport fourByThreeViewport(int windowWidth, int windowHeight) {
  Viewport viewport{0, 0, windowWidth, windowHeight};
  if (windowWidth * 3 > windowHeight * 4) {
    viewport.width = windowHeight * 4 / 3;
    viewport.x = (windowWidth - viewport.width) / 2;
  } else {
    viewport.height = windowWidth * 3 / 4;
    viewport.y = (windowHeight - viewport.height) / 2;
  }
  return viewport;
}

ScaledFrame scaleFrame(int width, int height, int outputWidth, int outputHeight, Scaling scaling) {
  ScaledFrame scaled;
  if (width <= 0 || height <= 0) return scaled;
  if (scaling == Scaling::kInteger) {
    // Rows are repeated a whole number of times, so every row of pixels is as tall as the next;
    // the width follows from the 4:3 shape, enlarged by whole multiples and fitted like sharp.
    for (int y = outputHeight / height; y >= 1; --y) {
      const int targetHeight = height * y;
      const int targetWidth = (targetHeight * 4 + 1) / 3;
      if (targetWidth > outputWidth) continue;
      scaled.prescaleX = std::max(1, targetWidth / width);
      scaled.prescaleY = y;
      scaled.target = {(outputWidth - targetWidth) / 2, (outputHeight - targetHeight) / 2,
                       targetWidth, targetHeight};
      return scaled;
    }
  }
  // Sharp, and integer in a window too small for one whole multiple.
  scaled.target = fourByThreeViewport(outputWidth, outputHeight);
  scaled.prescaleX = std::max(1, scaled.target.width / width);
  scaled.prescaleY = std::max(1, scaled.target.height / height);
  return scaled;
}

// Each source row is widened once, then copied timesY - 1 times below itself; times below 1 count
// as 1.
void enlargeFrame(const Frame& frame, int timesX, int timesY, Frame& out) {
  timesX = std::max(1, timesX);
  timesY = std::max(1, timesY);
  out.width = frame.width * timesX;
  out.height = frame.height * timesY;
  out.argb.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < frame.height; ++y) {
    const uint32_t* in = &frame.argb[static_cast<std::size_t>(y) * frame.width];
    uint32_t* row = &out.argb[static_cast<std::size_t>(y) * timesY * out.width];
    for (int x = 0; x < frame.width; ++x) std::fill_n(row + x * timesX, timesX, in[x]);
    for (int copy = 1; copy < timesY; ++copy) {
      std::copy_n(row, out.width, row + static_cast<std::size_t>(copy) * out.width);
    }
  }
}

namespace {

// a * (256 - weight) + b * weight, out of 256, for each of the four bytes.
uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
  // Red with blue, and alpha with green, are worked as two 16-bit lanes of one word. Because keep
  // + weight is 256, a lane never exceeds 255 * 256 and never spills into the next. The multiply
  // leaves alpha and green already shifted up 8, so the mask alone puts them in place.
  if (weight == 0) return a;
  const uint32_t keep = 256 - weight;
  const uint32_t redBlue =
      (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
  const uint32_t alphaGreen =
      (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
  return redBlue | alphaGreen;
}

}  // namespace

// Maps each output pixel's centre into the enlarged picture, takes the two nearest enlarged pixels
// and records their source pixels. Inside one enlarged block, both taps read the same source pixel
// and the weight is 0. For example, with 320 wide, times 4 and 1440 out, output 0 clamps to 0
// (taps 0 and 0), while output 4 lands at 3.5 (taps 0 and 1, weight 128).
void SharpScaler::taps(int size, int times, int outputSize, std::vector<Tap>& into) {
  into.resize(static_cast<std::size_t>(outputSize));
  const int enlarged = size * times;
  for (int o = 0; o < outputSize; ++o) {
    // The centre of output pixel o, in enlarged pixels.
    double at = (o + 0.5) * enlarged / outputSize - 0.5;
    at = std::clamp(at, 0.0, static_cast<double>(enlarged - 1));
    const int left = static_cast<int>(at);
    const int right = std::min(left + 1, enlarged - 1);
    Tap& tap = into[static_cast<std::size_t>(o)];
    tap.first = left / times;
    tap.second = right / times;
    tap.weight = tap.first == tap.second ? 0 : static_cast<uint32_t>((at - left) * 256 + 0.5);
  }
}

void SharpScaler::prepare(const Frame& frame, const ScaledFrame& scaled) {
  // Taps depend only on the frame size and the scaling, so they are rebuilt only when one of these
  // changes.
  if (frame.width == frameWidth_ && frame.height == frameHeight_ && scaled == prepared_) return;
  frameWidth_ = frame.width;
  frameHeight_ = frame.height;
  prepared_ = scaled;
  taps(frame.width, scaled.prescaleX, scaled.target.width, columns_);
  taps(frame.height, scaled.prescaleY, scaled.target.height, rows_);
  for (std::vector<uint32_t>& row : across_) {
    std::vector<uint32_t>(static_cast<std::size_t>(scaled.target.width)).swap(row);
  }
  acrossRow_[0] = acrossRow_[1] = -1;
}

// Returns source row y scaled across, filled only for output columns [left, right). Two rows are
// kept because each output row reads two neighbouring source rows, and the next output row usually
// reads the same ones.
const uint32_t* SharpScaler::acrossRow(const Frame& frame, int y, int left, int right) {
  for (int slot = 0; slot < 2; ++slot) {
    if (acrossRow_[slot] == y) return across_[slot].data();
  }
  // Rows come in order, so the lower of the two is done with.
  const int slot = acrossRow_[0] < acrossRow_[1] ? 0 : 1;
  const uint32_t* in = &frame.argb[static_cast<std::size_t>(y) * frame.width];
  uint32_t* across = across_[slot].data();
  for (int x = left; x < right; ++x) {
    const Tap& tap = columns_[static_cast<std::size_t>(x)];
    across[x] = blend(in[tap.first], in[tap.second], tap.weight);
  }
  acrossRow_[slot] = y;
  return across;
}

namespace {

// The outputs whose taps read any of the inputs [from, to): taps only move forward, so they are
// one run.
template <typename Tap>
std::pair<int, int> outputsReading(const std::vector<Tap>& taps, int from, int to) {
  // first is the first output whose second tap reaches from; last stops at the first output whose
  // first tap is at or past to.
  int first = 0;
  while (first < static_cast<int>(taps.size()) && taps[first].second < from) ++first;
  int last = first;
  while (last < static_cast<int>(taps.size()) && taps[last].first < to) ++last;
  return {first, last};
}

}  // namespace

// The output rectangle whose pixels read any of source's pixels, so that a change there redraws
// only that rectangle; it is empty when any size is not positive or nothing is read.
Viewport SharpScaler::reachOf(const Frame& frame, const ScaledFrame& scaled,
                              const Viewport& source) {
  if (frame.width <= 0 || frame.height <= 0 || scaled.target.width <= 0 ||
      scaled.target.height <= 0 || source.width <= 0 || source.height <= 0) {
    return {};
  }
  prepare(frame, scaled);
  const auto [left, right] = outputsReading(columns_, source.x, source.x + source.width);
  const auto [top, bottom] = outputsReading(rows_, source.y, source.y + source.height);
  if (left >= right || top >= bottom) return {};
  return {left, top, right - left, bottom - top};
}

void SharpScaler::scale(const Frame& frame, const ScaledFrame& scaled, uint32_t* out, int pitch) {
  scaleArea(frame, scaled, {0, 0, scaled.target.width, scaled.target.height}, out, pitch);
}

// out is the target's top-left pixel, with pitch counted in pixels, not bytes; only area, clipped
// to the target, is written, at its own place in the target.
void SharpScaler::scaleArea(const Frame& frame, const ScaledFrame& scaled, const Viewport& area,
                            uint32_t* out, int pitch) {
  const int width = scaled.target.width;
  const int height = scaled.target.height;
  if (frame.width <= 0 || frame.height <= 0 || width <= 0 || height <= 0) return;
  if (frame.argb.size() < static_cast<std::size_t>(frame.width) * frame.height) return;
  const int left = std::max(0, area.x);
  const int right = std::min(width, area.x + area.width);
  const int top = std::max(0, area.y);
  const int bottom = std::min(height, area.y + area.height);
  if (left >= right || top >= bottom) return;
  prepare(frame, scaled);
  acrossRow_[0] = acrossRow_[1] = -1;  // they hold only the last area's columns
  for (int y = top; y < bottom; ++y) {
    const Tap& tap = rows_[static_cast<std::size_t>(y)];
    const uint32_t* first = acrossRow(frame, tap.first, left, right);
    const uint32_t* second = acrossRow(frame, tap.second, left, right);
    uint32_t* row = out + static_cast<std::size_t>(y) * pitch;
    // A weight of 0 means both taps are the same source row, so the scaled row is copied as it is.
    if (tap.weight == 0) {
      std::copy(first + left, first + right, row + left);
    } else {
      for (int x = left; x < right; ++x) row[x] = blend(first[x], second[x], tap.weight);
    }
  }
}

// Sixteen lowercase hex digits, most significant first and zero-padded: 255 becomes
// "00000000000000ff".
std::string frameHashText(uint64_t hash) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = kDigits[hash & 15];
  return text;
}

}  // namespace platform
