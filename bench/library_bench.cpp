/*
 * Measures the image library: finding the high-score entry through a file-backed source and
 * through a memory-backed one, and the whole lookup, palette and decode of four pictures onto a
 * page, each in its own video mode. The path comes from the build directory, and the file's bytes
 * are read once into a static vector that only the in-memory lookup uses. Each file benchmark
 * opens its own handle before its loop and closes it afterwards, and skips with an error when the
 * file cannot be opened.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library/byte_source.h"
#include "library/library_lookup.h"
#include "library/picture_names.h"
#include "library/show_picture.h"
#include "platform/pc/vga.h"
#include "platform/pc/video_mode.h"

// The image library the build drew: 22 entries, the high-score backdrop the last of them.
namespace {

const std::string& libraryPath() {
  static const std::string path = std::string(QUIVENTA_BUILD_DIR) + "/quiventa.res";
  return path;
}

const std::vector<uint8_t>& libraryBytes() {
  // Filled on the first call only; a file that cannot be opened yields an empty vector rather than
  // an error.
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream file(libraryPath(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
  }();
  return bytes;
}

void lookupLastEntryInFile(benchmark::State& state) {
  std::FILE* file = std::fopen(libraryPath().c_str(), "rb");
  if (file == nullptr) {
    state.SkipWithError("quiventa.res missing");
    return;
  }
  library::FileSource source(file);
  library::FoundEntry entry;
  for (auto _ : state) {
    // The last entry is chosen so the search has to pass every entry before it, which makes this
    // the slowest lookup the library allows.
    benchmark::DoNotOptimize(library::findEntry(source, library::kHighScoresPicture, entry));
  }
  state.SetItemsProcessed(state.iterations());
  std::fclose(file);
}
BENCHMARK(lookupLastEntryInFile);

void lookupLastEntryInMemory(benchmark::State& state) {
  // The same lookup as the file version, so the difference between the two is the cost of the file
  // reads.
  library::MemorySource source(libraryBytes());
  library::FoundEntry entry;
  for (auto _ : state) {
    benchmark::DoNotOptimize(library::findEntry(source, library::kHighScoresPicture, entry));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(lookupLastEntryInMemory);

// Lookup, palette and decode of a whole picture onto the page, from the file as the game does.
void showPicture(benchmark::State& state, const char* name, int16_t mode) {
  std::FILE* file = std::fopen(libraryPath().c_str(), "rb");
  if (file == nullptr) {
    state.SkipWithError("quiventa.res missing");
    return;
  }
  library::FileSource source(file);
  platform::Vga vga;
  vga.setMode(mode);
  for (auto _ : state) {
    // A nonzero result only marks the run as errored; the loop still finishes its iterations.
    if (library::showPicture(source, name, 0, vga) != 0) state.SkipWithError("not shown");
    benchmark::DoNotOptimize(vga.pagePixels(0).data());
  }
  state.SetItemsProcessed(state.iterations());
  // Bytes are counted as one page's size per iteration, so the reported throughput is decoded page
  // bytes per second.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(vga.pagePixels(0).size()));
  std::fclose(file);
}
// The first capture argument is the label shown in the report; the picture name and mode are then
// passed to showPicture.
BENCHMARK_CAPTURE(showPicture, mainscrn_320x200, library::kPlayBackgroundPicture,
                  platform::kMode320x200x256);
BENCHMARK_CAPTURE(showPicture, menuscrn_320x200, library::kMenuPicture, platform::kMode320x200x256);
BENCHMARK_CAPTURE(showPicture, venko_320x400, library::kTitlePicture, platform::kMode320x400x256);
BENCHMARK_CAPTURE(showPicture, mirantek_640x480x16, library::kMakerSplashPicture,
                  platform::kMode640x480x16);

}  // namespace
