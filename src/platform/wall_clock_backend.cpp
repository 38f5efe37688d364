#include "platform/wall_clock_backend.h"

#include <ctime>

#include "platform/clock.h"

namespace platform {

namespace {

// A game that falls further behind the wall clock than this is not made to catch up.
constexpr auto kMaxLag = std::chrono::milliseconds(100);
constexpr int64_t kNanosecondsPerSecond = 1000000000;

}  // namespace

bool WallClockBackend::openDisplay(Machine& machine) {
  if (triedDisplay_) return displayOpen_;
  triedDisplay_ = true;
  displayOpen_ = openScreen(machine);
  if (displayOpen_) {
    originWall_ = wallNow();
    originCycles_ = machine.clock.now();
  }
  return displayOpen_;
}

int64_t WallClockBackend::calendarSeconds() {
  return static_cast<int64_t>(std::time(nullptr));
}

WallClockBackend::Nanoseconds WallClockBackend::wallTimeOf(uint64_t cycles) const {
  const uint64_t since = cycles - originCycles_;
  return originWall_ + Nanoseconds(static_cast<int64_t>(static_cast<unsigned __int128>(since) *
                                                        kNanosecondsPerSecond / kPitHz));
}

WallClockBackend::Nanoseconds WallClockBackend::wallTimeOfCycleZero() const {
  return originWall_ -
         Nanoseconds(static_cast<int64_t>(static_cast<unsigned __int128>(originCycles_) *
                                          kNanosecondsPerSecond / kPitHz));
}

void WallClockBackend::feedSpeaker(Machine& machine) {
  playSpeaker(machine, machine.speaker.takeEvents());
}

void WallClockBackend::passTime(Machine& machine, uint64_t cycles) {
  feedSpeaker(machine);
  if (!displayOpen_) return;
  beforeTimePasses();
  // Targets follow one fixed origin, so a late wake-up is made up at the next one.
  const Nanoseconds target = wallTimeOf(cycles);
  pump(machine);
  for (;;) {
    const Nanoseconds now = wallNow();
    if (now + runAhead() >= target) {
      if (now - target > kMaxLag) {
        originCycles_ = cycles;
        originWall_ = now;
      }
      return;
    }
    waitTowards(machine, target, now);
  }
}

void WallClockBackend::retrace(Machine& machine) {
  feedSpeaker(machine);
  if (!displayOpen_) return;
  pump(machine);
  // Evaluated first: the screen is remembered at every retrace.
  const bool changed = shownScreen_.changedTo(machine.vga);
  if (changed || mustShow()) show(machine.vga);
}

void WallClockBackend::awaitKey(Machine& machine) {
  advanceToNextRetrace(machine, *this);
}

}  // namespace platform
