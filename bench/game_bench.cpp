// The play screen's redraw against one page copy, the speed of a headless bot game, and the
// resident memory of the game in play.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bot/bot.h"
#include "game/entry.h"
#include "game/program_reset.h"
#include "game/wave_loop.h"
#include "library_directory.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/pc/kit.h"
#include "rules/game_state.h"
#include "rules/wells.h"
#include "screens/play_layout.h"
#include "screens/play_screen.h"

namespace {

// Every well filled in rows 1 to 15 with one hole per row, a piece rising in each well, twelve
// queued shapes, the current-well marker and a blocked-well marker over every well.
void setUpHeavyBoard() {
  resetGameGlobals();
  kit::setVideoMode(platform::kMode320x200x256);
  platform::Vga& vga = platform::machine().vga;
  // Pages 2 and 3 are filled with a varied pattern whose values run from 1 to 250, so colour 0
  // never appears; pixel (0,0) gets 1 and pixel (1,0) gets 8.
  for (int16_t page : {2, 3}) {
    vga.setActivePage(page);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) vga.setPixel(x, y, static_cast<uint8_t>(1 + (x * 7 + y) % 250));
    }
  }
  gameState.level = 3;
  gameState.wave = 7;
  gameState.score = 123456;
  gameState.currentWell = 4;
  for (int w = 1; w <= kWellCount; ++w) {
    for (int r = 1; r <= 15; ++r) {
      for (int c = 1; c <= kWellColumns; ++c) {
        // Exactly one cell per row is left empty, at column (r + w) % kWellColumns + 1, so the
        // holes shift by one column with each row and each well. The other cells get colours 1 to
        // 8.
        wells[w].cells[r][c] =
            static_cast<int16_t>(c == (r + w) % kWellColumns + 1 ? 0 : (r + c) % 8 + 1);
      }
    }
    wells[w].active = 1;
    wells[w].blocked = 1;  // drawn as well, for the heaviest screen
    // The piece's column cycles through 1 to 4 across the wells, and every piece starts at row 17.
    wells[w].x = static_cast<int16_t>(w % 4 + 1);
    wells[w].y = 17;
    setPattern(static_cast<int16_t>(w), static_cast<int16_t>(w % 9 + 1));
  }
  // The queue cycles through shapes 1 to 9, starting at 2 for the first slot.
  for (int i = 1; i <= kQueueLength; ++i) nextQueue[i] = static_cast<int16_t>(i % 9 + 1);
}

void BM_RedrawHeavyBoardAgainstCopyPage(benchmark::State& state) {
  platform::Machine machine;
  platform::HeadlessBackend backend;
  const platform::AttachedMachine attached(machine, backend);
  setUpHeavyBoard();
  using Clock = std::chrono::steady_clock;
  Clock::duration redraw{};
  Clock::duration copy{};
  int64_t rounds = 0;
  // The redraw and the page copy are timed separately in each round, so the ratio compares them on
  // the same board.
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    redrawPlayScreen();
    const Clock::time_point middle = Clock::now();
    // The copy from the background page onto the draw page is the baseline the redraw is measured
    // against.
    kit::copyPage(kBackgroundPage, gameState.drawPage);
    const Clock::time_point end = Clock::now();
    redraw += middle - start;
    copy += end - middle;
    ++rounds;
  }
  // These are average nanoseconds per round; for example, a 300 µs redraw against a 60 µs copy
  // gives a ratio of 5.
  const double redrawNs = std::chrono::duration<double, std::nano>(redraw).count() / rounds;
  const double copyNs = std::chrono::duration<double, std::nano>(copy).count() / rounds;
  state.counters["redraw_us"] = redrawNs / 1000.0;
  state.counters["copy_page_us"] = copyNs / 1000.0;
  state.counters["ratio"] = redrawNs / copyNs;
}
BENCHMARK(BM_RedrawHeavyBoardAgainstCopyPage)->Unit(benchmark::kMicrosecond);

// The resident set of this process, in MB.
double residentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // VmRSS is given in kB. stod skips the spaces after the label and stops at " kB", so "VmRSS:
    // 20480 kB" gives 20.0 MB.
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  // Returns 0 when the file cannot be read or has no VmRSS line.
  return 0.0;
}

void BM_BotGamePasses(benchmark::State& state) {
  const gametest::LibraryDirectory library;
  uint64_t passes = 0;
  double rss = 0.0;
  // The seed goes up by one with each game, so the games start from seeds 1, 2, 3 and so on and
  // play differently.
  uint16_t seed = 1;
  for (auto _ : state) {
    platform::Machine machine;
    platform::HeadlessBackend backend(seed++);
    attachBot(backend, 1);
    // The resident size is sampled at the end of each game, and the largest value across all games
    // is kept.
    gameObservers.gameEnded = [&] { rss = std::max(rss, residentMegabytes()); };
    runQuiventaOn(machine, backend);
    passes += machine.polls;
  }
  // kIsRate divides by elapsed time, which is wall-clock time here because of UseRealTime below.
  state.counters["passes_per_s"] =
      benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
  // The total passes divided by the games played gives the average length of one game in passes.
  state.counters["passes_per_game"] =
      static_cast<double>(passes) / static_cast<double>(state.iterations());
  state.counters["rss_MB"] = rss;
}
BENCHMARK(BM_BotGamePasses)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
