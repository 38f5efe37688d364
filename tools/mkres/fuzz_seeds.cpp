/*
 * Builds seed inputs for the library fuzzer: small patterned pictures are PCX-encoded, placed into
 * libraries with buildLibrary, and each library is written after a control byte and a second byte
 * of 0x35. The seeds vary entry order and names, the PCX encoder options, a declared length much
 * larger than the data, and an entry type of 2.
 */
#include "mkres/fuzz_seeds.h"

#include <vector>

#include "files/write_file.h"
#include "library/picture_names.h"
#include "mkres/pcx_encoder.h"
#include "resfile/library_writer.h"

namespace mkres {

namespace {

using resfile::buildLibrary;
using resfile::LibraryEntry;

IndexedImage pattern(int width, int height, int modulo) {
  IndexedImage image(width, height);
  for (int y = 0; y < height; ++y) {
    // Indices step once every three columns and by five per row; a modulo of 16 keeps them within
    // the 16-colour encoder's range.
    for (int x = 0; x < width; ++x) image.set(x, y, static_cast<uint8_t>((x / 3 + y * 5) % modulo));
  }
  return image;
}

Palette rampPalette() {
  Palette palette{};
  // Repeats 0..63, so every component stays within the 6-bit DAC range.
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i % 64);
  return palette;
}

LibraryEntry entry(const char* name, std::vector<uint8_t> data) {
  LibraryEntry e;
  e.name = name;
  e.data = std::move(data);
  return e;
}

}  // namespace

bool writeFuzzSeeds(const std::string& directory, std::string& error) {
  const Palette palette = rampPalette();
  PcxOptions crossing;
  // Lets runs cross line ends and moves the picture origin off zero, testing both settings in the
  // decoder.
  crossing.runsCrossLines = true;
  crossing.xMin = 3;
  crossing.yMin = 2;
  const std::vector<uint8_t> small256 = encodePcx256(pattern(9, 5, 256), palette);
  const std::vector<uint8_t> small16 = encodePcx16(pattern(19, 4, 16), palette, crossing);
  LibraryEntry lying = entry("A.PCX", small256);
  // The header will claim 0x7FFFFFFF bytes while only small256 follows.
  lying.length = 0x7FFFFFFF;

  struct Seed {
    const char* file;
    uint8_t control;  // mode in bits 0-1, flags in bits 2-3, name in bits 4-5
    std::vector<LibraryEntry> entries;
  };
  const std::vector<Seed> seeds = {
      {"seed-256", 0x00, {entry("A.PCX", small256)}},
      {"seed-256-tall-at-cursor", 0x09, {entry("B.PCX", small256), entry("A.PCX", small256)}},
      {"seed-16", 0x22, {entry("Z.PCX", small16), entry(library::kMakerSplashPicture, small16)}},
      {"seed-256-crossing",
       0x04,
       {entry("A.PCX", encodePcx256(pattern(7, 6, 200), palette, crossing))}},
      {"seed-lying-length", 0x10, {lying, entry("B.PCX", small256)}},
      {"seed-unsupported-type", 0x00, {[&] {
         LibraryEntry e = entry("A.PCX", small256);
         e.type = 2;
         return e;
       }()}},
  };
  for (const Seed& seed : seeds) {
    std::vector<uint8_t> bytes = {seed.control, 0x35};
    const std::vector<uint8_t> library = buildLibrary(seed.entries);
    bytes.insert(bytes.end(), library.begin(), library.end());
    // Stops at the first file that fails; seeds already written stay in the directory.
    if (!files::writeFileWhole(directory + "/" + seed.file, bytes, error)) return false;
  }
  return true;
}

}  // namespace mkres
