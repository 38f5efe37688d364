#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "game/entry.h"
#include "game/program_reset.h"
#include "game/wave_loop.h"
#include "library/byte_source.h"
#include "library/library_file.h"
#include "library/show_picture.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/pc/vga.h"
#include "platform/video/frame.h"
#include "rules/game_state.h"

// Helpers for the screens around the game: reference pictures from the build's library and a
// log of what the monitor showed.
namespace screentest {

inline const std::vector<uint8_t>& buildLibrary() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream file(std::string(QUIVENTA_BUILD_DIR) + "/" + kGameLibraryFileName,
                       std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
  }();
  return bytes;
}

// A fresh VGA in `mode` with `name` shown on page 0, over `dac` when given (for flags 1).
inline platform::Vga referencePicture(const char* name, int16_t mode, int16_t flags = 0,
                                      std::span<const uint8_t> dac = {}) {
  platform::Vga vga;
  vga.setMode(mode);
  if (!dac.empty()) vga.writePalette(0, 256, dac);
  library::MemorySource source(buildLibrary());
  EXPECT_EQ(library::showPicture(source, name, flags, vga), 0) << name;
  return vga;
}

using platform::indicesHash;

inline int highestComponent(std::span<const uint8_t> dac) {
  int highest = 0;
  for (uint8_t level : dac) highest = std::max<int>(highest, level);
  return highest;
}

// What the monitor showed, retrace by retrace, with repeats of one screen folded into one run.
struct ShownRun {
  uint64_t hash = 0;  // of the visible page's indices
  int16_t page = 0;
  int16_t mode = 0;
  uint32_t firstTick = 0;
  int retraces = 0;
};

class MonitorLog {
 public:
  void attach(platform::HeadlessBackend& backend) {
    backend.onRetrace([this](const platform::Machine& machine, uint64_t) {
      const platform::Vga& vga = machine.vga;
      const uint64_t hash = indicesHash(vga.pagePixels(vga.visualPage()));
      if (!runs.empty() && runs.back().hash == hash && runs.back().page == vga.visualPage() &&
          runs.back().mode == vga.mode().number) {
        ++runs.back().retraces;
        return;
      }
      runs.push_back({hash, vga.visualPage(), vga.mode().number, machine.clock.ticks(), 1});
    });
  }
  std::vector<ShownRun> runs;
};

// The whole program on a fresh machine and fresh globals, driven by a headless backend.
class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override { resetGameGlobals(); }
  void TearDown() override { resetGameGlobals(); }
  // The exit status, or 100 + status when the run ended while the program waited for a key.
  int run() {
    const ProgramEnd end = runQuiventaOn(machine_, backend_);
    return end.byExit ? 100 + end.status : end.status;
  }

  platform::Machine machine_;
  platform::HeadlessBackend backend_{0x1234};
  const platform::AttachedMachine attached_{machine_, backend_};
};

}  // namespace screentest
