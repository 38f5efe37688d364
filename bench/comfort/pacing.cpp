// The window's pacing as the game meets it: page flips in the play mode, each waiting for a
// vertical retrace, for a stretch of wall-clock time. Prints the BIOS ticks counted against
// 18.2065 per second, the spread of the intervals between retraces, and the CPU used.
//   quiventa_pacing [SECONDS]   (needs a display; default 60 s)
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/pc/kit.h"
#include "platform/sdl/sdl_backend.h"

namespace {

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
  platform::Machine machine;
  platform::SdlBackend backend;
  const platform::AttachedMachine attached(machine, backend);
  if (kit::testVideoMode(platform::kMode320x200x256, 4) == 0) {
    std::fputs("quiventa_pacing: no display\n", stderr);
    return 1;
  }
  kit::setVideoMode(platform::kMode320x200x256);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const double cpuAtStart = cpuSeconds();
  const uint32_t ticksAtStart = kit::tickCount();
  std::vector<double> intervalsMs;
  Clock::time_point last = start;
  int16_t page = 1;
  try {
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
      kit::copyPage(2, page);  // as a keyboard pass redraws, then flips
      kit::setVisualPage(page);
      page = static_cast<int16_t>(1 - page);
      const Clock::time_point now = Clock::now();
      intervalsMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    }
  } catch (const platform::ProgramExit&) {
    std::fputs("quiventa_pacing: the window was closed\n", stderr);
    return 1;
  }
  const double elapsed = std::chrono::duration<double>(last - start).count();
  const uint32_t ticks = kit::tickCount() - ticksAtStart;
  const double expected = 18.2065 * elapsed;
  intervalsMs.erase(intervalsMs.begin());  // the first flip waited from an arbitrary moment
  double mean = 0;
  for (double interval : intervalsMs) mean += interval;
  mean /= static_cast<double>(intervalsMs.size());
  double variance = 0;
  for (double interval : intervalsMs) variance += (interval - mean) * (interval - mean);
  const double deviation = std::sqrt(variance / static_cast<double>(intervalsMs.size()));
  std::printf("%.1f s: %u BIOS ticks, expected %.1f (off by %.2f ticks)\n", elapsed, ticks,
              expected, ticks - expected);
  std::printf("%zu retraces: mean interval %.3f ms (70.086 Hz is 14.268 ms), deviation %.3f ms\n",
              intervalsMs.size(), mean, deviation);
  std::printf("CPU: %.2f %% of one core\n", 100.0 * (cpuSeconds() - cpuAtStart) / elapsed);
  return 0;
}
