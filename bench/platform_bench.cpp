/*
 * Microbenchmarks for the emulated VGA in the play mode: placing a 6x6 tile, copying a page,
 * drawing a line of text, turning the visible page into ARGB through the DAC, and a whole headless
 * frame made of kit calls. The first four use a standalone Vga set up by playModeVga, with no
 * machine attached. The last attaches a Machine to a headless backend so the kit calls reach it,
 * and reports how much emulated time its frames took.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/pc/kit.h"
#include "platform/pc/vga.h"
#include "platform/video/frame.h"

namespace {

platform::Vga playModeVga() {
  platform::Vga vga;
  vga.setMode(platform::kMode320x200x256);
  return vga;
}

void BM_PutImageTile6x6(benchmark::State& state) {
  platform::Vga vga = playModeVga();
  std::array<uint8_t, 36> tile{};
  tile.fill(7);
  int x = 0;
  for (auto _ : state) {
    vga.moveTo(static_cast<int16_t>(x), 100);
    vga.putImage(tile, 6, 6);
    // x runs 0, 6, ..., 294 and then wraps to 0, so every tile, whose last column is at most 299,
    // stays inside the 320-pixel width.
    x = (x + 6) % 300;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PutImageTile6x6);

void BM_CopyPage(benchmark::State& state) {
  platform::Vga vga = playModeVga();
  for (auto _ : state) {
    vga.copyPage(2, 0);
    // Forces the copied page to count as written, so the copy cannot be optimised away.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyPage);

void BM_DrawText(benchmark::State& state) {
  platform::Vga vga = playModeVga();
  vga.setColour(36);
  for (auto _ : state) {
    vga.moveTo(207, 11);
    vga.drawText(std::string_view("SCORE: 123456"));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawText);

void BM_PresentPageThroughDac(benchmark::State& state) {
  platform::Vga vga = playModeVga();
  platform::Frame frame;
  for (auto _ : state) {
    // The same frame is reused every iteration, so the measurement is the conversion alone and not
    // the buffer's allocation.
    platform::renderVisiblePage(vga, frame);
    benchmark::DoNotOptimize(frame.argb.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PresentPageThroughDac);

// One frame of a typical play loop on the headless machine: background copy, 100 tiles, flip.
void BM_HeadlessFrame(benchmark::State& state) {
  platform::Machine machine;
  platform::HeadlessBackend backend;
  const platform::AttachedMachine attached(machine, backend);
  kit::setVideoMode(platform::kMode320x200x256);
  std::array<uint8_t, 36> tile{};
  tile.fill(9);
  int16_t drawPage = 1;
  for (auto _ : state) {
    kit::copyPage(2, drawPage);
    kit::setActivePage(drawPage);
    for (int16_t i = 0; i < 100; ++i) {
      // Lays the tiles out as two rows of 50: x runs from 5 to 299 in steps of 6, and y is 60 for
      // the first row and 66 for the second.
      kit::moveTo(static_cast<int16_t>(5 + (i % 50) * 6), static_cast<int16_t>(60 + (i / 50) * 6));
      kit::putImage(tile, 6, 6);
    }
    kit::setVisualPage(drawPage);
    // The draw page alternates between 1 and 0, so each frame draws on the page that is not being
    // shown.
    drawPage = static_cast<int16_t>(1 - drawPage);
  }
  state.SetItemsProcessed(state.iterations());
  // The machine's clock counts PIT ticks, so dividing by kPitHz gives the seconds of emulated time
  // all the frames took together.
  state.counters["emulated_seconds"] = static_cast<double>(machine.clock.now()) / platform::kPitHz;
}
BENCHMARK(BM_HeadlessFrame);

}  // namespace
