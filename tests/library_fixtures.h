#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/byte_source.h"
#include "library/show_picture.h"
#include "mkres/indexed_image.h"
#include "mkres/pcx_encoder.h"
#include "platform/pc/vga.h"
#include "platform/pc/video_mode.h"
#include "resfile/library_writer.h"

namespace library_test {

// What a page holds before a show, so that every written pixel is visible.
inline constexpr uint8_t kPageSentinel = 0xEE;

// A w x h picture whose pixels all differ (within 0..255): swaps and off-by-ones show.
inline mkres::IndexedImage distinctImage(int width, int height, int first = 1, int modulo = 256) {
  mkres::IndexedImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.set(x, y, static_cast<uint8_t>((first + y * width + x) % modulo));
    }
  }
  return image;
}

inline mkres::IndexedImage filledImage(int width, int height, uint8_t value) {
  return mkres::IndexedImage(width, height, value);
}

// A palette whose 768 levels follow a simple rule from `seed`, all within 0..63.
inline mkres::Palette rulePalette(int seed) {
  mkres::Palette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = static_cast<uint8_t>((i * 7 + static_cast<std::size_t>(seed) * 13) % 64);
  }
  return palette;
}

// A VGA in `mode` whose active page holds the sentinel and whose DAC follows rulePalette(99).
inline void prepareVga(platform::Vga& vga, int16_t mode) {
  vga.setMode(mode);
  vga.setColour(kPageSentinel);
  vga.fillPage();
  const mkres::Palette sentinel = rulePalette(99);
  vga.writePalette(0, 256, sentinel);
}

inline std::vector<uint8_t> dacOf(const platform::Vga& vga) {
  return {vga.dac().begin(), vga.dac().end()};
}

inline std::vector<uint8_t> paletteBytes(const mkres::Palette& palette, std::size_t colours) {
  return {palette.begin(), palette.begin() + static_cast<std::ptrdiff_t>(colours * 3)};
}

inline resfile::LibraryEntry pcxEntry(const std::string& name, std::vector<uint8_t> data) {
  resfile::LibraryEntry entry;
  entry.name = name;
  entry.data = std::move(data);
  return entry;
}

inline int16_t show(const std::vector<uint8_t>& library, const char* name, int16_t flags,
                    platform::Vga& vga) {
  library::MemorySource source(library);
  return library::showPicture(source, name, flags, vga);
}

// The number of pixels of the active page that no longer hold the sentinel.
inline int changedPixels(const platform::Vga& vga) {
  int changed = 0;
  for (uint8_t value : vga.pagePixels(vga.activePage())) changed += value != kPageSentinel;
  return changed;
}

}  // namespace library_test
