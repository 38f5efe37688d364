#include "platform/wall_clock_backend.h"

#include <algorithm>
#include <ctime>

#include "platform/pc/clock.h"

namespace platform {

namespace {

// A game that falls further behind the wall clock than this is not made to catch up.
constexpr auto kMaxLag = std::chrono::milliseconds(100);
constexpr int64_t kNanosecondsPerSecond = 1000000000;
// A game waiting for a key with nothing to show sleeps at most this long at a time.
constexpr auto kLongestKeyWait = std::chrono::seconds(1);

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
  // Also for a cycle before the origin: a speaker event from just before the pacing was set anew.
  const bool before = cycles < originCycles_;
  const uint64_t apart = before ? originCycles_ - cycles : cycles - originCycles_;
  const Nanoseconds span(
      static_cast<int64_t>(static_cast<unsigned __int128>(apart) * kNanosecondsPerSecond / kPitHz));
  return before ? originWall_ - span : originWall_ + span;
}

WallClockBackend::Nanoseconds WallClockBackend::wallTimeOfCycleZero() const {
  return originWall_ -
         Nanoseconds(static_cast<int64_t>(static_cast<unsigned __int128>(originCycles_) *
                                          kNanosecondsPerSecond / kPitHz));
}

uint64_t WallClockBackend::cyclesAt(Nanoseconds wall) const {
  if (wall <= originWall_) return originCycles_;
  return originCycles_ +
         static_cast<uint64_t>(static_cast<unsigned __int128>((wall - originWall_).count()) *
                               kPitHz / kNanosecondsPerSecond);
}

void WallClockBackend::feedSpeaker(Machine& machine) {
  playSpeaker(machine, machine.speaker.takeEvents());
}

void WallClockBackend::beginStretch(Machine&, uint64_t cycles) {
  stretchEnd_ = cycles;
}

bool WallClockBackend::mustMeet(Machine& machine, uint64_t cycles) {
  const bool retrace =
      cycles == Clock::nextRetraceAfter(machine.clock.now(), machine.vga.mode().linesPerFrame);
  if (retrace) {
    // Nothing changes the screen between here and the retrace: look at it once, now.
    lookedAtRetrace_ = cycles;
    retraceShowsNew_ = shownScreen_.changedTo(machine.vga);
    if (retraceShowsNew_ || mustShow()) return true;
  }
  return cycles >= stretchEnd_;
}

void WallClockBackend::expectQuiet(Machine&, uint64_t cycles) {
  quietUntil_ = cycles;
  somethingCame_ = false;
}

void WallClockBackend::keyTaken(Machine&, KeyCode, uint64_t) {
  quietUntil_ = 0;
}

bool WallClockBackend::fallsBehind(Machine& machine, uint64_t cycles) {
  const bool showsNew = lookedAtRetrace_ == cycles && retraceShowsNew_;
  // A key waiting in the buffer is found by the next poll, and the game acts on it.
  if (cycles > quietUntil_ || showsNew || mustShow() || !machine.keys.empty()) return false;
  while (cycles > wallReached_ && !somethingCame_) {
    const Nanoseconds now = wallNow();
    Nanoseconds until = std::min(wallTimeOf(quietUntil_), nextChore());
    if (const uint64_t change = machine.speaker.nextChange(); change != Speaker::kIdle) {
      until = std::min(until, wallTimeOf(change));
    }
    if (until > now && sleepUntilSomethingComes(until, now)) somethingCame_ = true;
    wallReached_ = std::max(wallReached_, cyclesAt(wallNow()));
    feedSpeaker(machine);  // nothing new from the game; the backend's chore, if due
    if (until <= now) break;
  }
  return cycles <= wallReached_;
}

void WallClockBackend::passTime(Machine& machine, uint64_t cycles) {
  feedSpeaker(machine);
  if (!displayOpen_) return;
  if (batchesTime() && (!mustMeet(machine, cycles) || fallsBehind(machine, cycles))) return;
  beforeTimePasses();
  meet(machine, cycles);
}

void WallClockBackend::meet(Machine& machine, uint64_t cycles) {
  // Targets follow one fixed origin, so a late wake-up is made up at the next one.
  const Nanoseconds target = wallTimeOf(cycles);
  pump(machine);
  for (;;) {
    const Nanoseconds now = wallNow();
    if (now + runAhead() >= target) {
      if (now - target > kMaxLag) {
        originCycles_ = cycles;
        originWall_ = now;
        wallReached_ = 0;  // counted on the old origin
      }
      return;
    }
    waitTowards(machine, target, now);
  }
}

void WallClockBackend::retrace(Machine& machine) {
  feedSpeaker(machine);
  if (!displayOpen_) return;
  bool changed = false;
  if (batchesTime() && lookedAtRetrace_ == machine.clock.now()) {
    changed = retraceShowsNew_;  // the keys were taken while waiting for the wall clock
  } else {
    pump(machine);
    // Evaluated first: the screen is remembered at every retrace.
    changed = shownScreen_.changedTo(machine.vga);
  }
  if (changed || mustShow()) show(machine.vga);
}

void WallClockBackend::awaitKey(Machine& machine) {
  if (!batchesTime() || !displayOpen_ || mustShow() || shownScreen_.wouldChange(machine.vga)) {
    advanceToNextRetrace(machine, *this);
    return;
  }
  // The game draws nothing until a key comes, so the retraces meanwhile show nothing new: sleep
  // until something happens (an event, the speaker's next change) and catch up to that moment,
  // ending at the retrace a retrace-by-retrace wait would have ended at.
  const Nanoseconds now = wallNow();
  Nanoseconds until = std::min(now + kLongestKeyWait, nextChore());
  if (const uint64_t change = machine.speaker.nextChange(); change != Speaker::kIdle) {
    until = std::min(until, wallTimeOf(change));
  }
  if (until > now) waitTowards(machine, until, now);
  // The first retrace not before the wall clock: where waiting retrace by retrace would stop.
  const Nanoseconds woke = wallNow();
  const int lines = machine.vga.mode().linesPerFrame;
  const uint64_t reached = cyclesAt(woke);
  uint64_t retrace =
      Clock::nextRetraceAfter(std::max(machine.clock.now(), reached > 0 ? reached - 1 : 0), lines);
  while (wallTimeOf(retrace) < woke) retrace = Clock::nextRetraceAfter(retrace, lines);
  advanceTo(machine, *this, retrace);
}

}  // namespace platform
