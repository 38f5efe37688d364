#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/pc/speaker.h"
#include "platform/video/shown_screen.h"

namespace platform {

// The steps of a backend with a person in front of it, written once for the window (SDL) and the
// page (web). Emulated time follows a wall clock from the moment the display opens, and a game
// that falls far behind (a stall, a hidden tab) is not made to catch up. Before time moves on
// and at every retrace the speaker's new events go to the sound; a retrace then takes what the
// person did and presents the screen if it changed. How to open, wait, listen, draw and play is
// the backend's own.
//
// A backend that batches time wakes only for what a person can notice. While the game waits
// (a stretch of time in which it neither polls nor draws) emulated time runs ahead of the wall
// clock, handing the speaker's events on early, and meets the wall clock only at a retrace that
// shows something new and at the end of the stretch, where the game acts again. Polls thus
// happen on time and find the keys that came by then; a game waiting for a key with nothing new
// on the screen sleeps until something happens and then catches up to that moment.
//
// Where the game says it will only poll quietly (expectQuiet), emulated time may also fall
// behind the wall clock: the backend sleeps once, to the end of the quiet time or the speaker's
// next change, or until something comes (a key, a window event), which it leaves waiting. Then
// time catches up to the moment of waking without waiting, the polls on the way finding what
// they would have found (nothing had come before that moment), and the first wait past it takes
// what came.
class WallClockBackend : public Backend {
 public:
  using Nanoseconds = std::chrono::nanoseconds;

  bool openDisplay(Machine& machine) final;
  int64_t calendarSeconds() override;
  void beginStretch(Machine& machine, uint64_t cycles) final;
  void passTime(Machine& machine, uint64_t cycles) final;
  void retrace(Machine& machine) final;
  void awaitKey(Machine& machine) override;
  void expectQuiet(Machine& machine, uint64_t cycles) final;
  // A key taken ends the quiet: the game acts on it.
  void keyTaken(Machine& machine, KeyCode key, uint64_t poll) override;

 protected:
  // Whether the display could be opened (asked once); `machine` is still at its start.
  virtual bool openScreen(Machine& machine) = 0;
  // The wall clock, from any fixed origin.
  virtual Nanoseconds wallNow() const = 0;
  // Takes the keys and other events that came meanwhile.
  virtual void pump(Machine& machine) = 0;
  // Sleeps towards `target` (later than `now`), taking what comes meanwhile; may wake early.
  virtual void waitTowards(Machine& machine, Nanoseconds target, Nanoseconds now) = 0;
  // Sleeps towards `target` (later than `now`) until something comes, leaving it to be taken
  // later; returns whether something came. May wake early. A backend that cannot wait like this
  // answers true at once, and time then follows the wall clock through quiet polls too.
  virtual bool sleepUntilSomethingComes(Nanoseconds target, Nanoseconds now) {
    (void)target;
    (void)now;
    return true;
  }
  // Hands the speaker's events since the last call (perhaps none) on to the sound.
  virtual void playSpeaker(const Machine& machine, std::vector<SpeakerEvent> events) = 0;
  // Shows the visible page of `vga`.
  virtual void show(const Vga& vga) = 0;
  // When the backend next has something of its own to do as time passes (closing the sound
  // device after a sound); a sleep ends by then.
  virtual Nanoseconds nextChore() const { return Nanoseconds::max(); }
  // Whether the next retrace must show the screen even if it has not changed.
  virtual bool mustShow() const { return false; }
  // Time is about to move on, outside the display test.
  virtual void beforeTimePasses() {}
  // How far emulated time may run ahead of the wall clock before a wait: a backend whose waits
  // are dear wakes less often, each wait then sleeping the whole way back to the clock.
  virtual Nanoseconds runAhead() const { return Nanoseconds(0); }
  // Whether time runs in batches between what a person can notice (see above).
  virtual bool batchesTime() const { return false; }

  bool displayOpen() const { return displayOpen_; }
  // Where emulated cycle 0 lies on the wall clock, as time is paced now.
  Nanoseconds wallTimeOfCycleZero() const;
  // Where emulated cycle `cycles` lies on the wall clock, as time is paced now.
  Nanoseconds wallTimeOf(uint64_t cycles) const;

 private:
  // The emulated cycle at wall time `wall`, as time is paced now.
  uint64_t cyclesAt(Nanoseconds wall) const;
  void feedSpeaker(Machine& machine);
  // Whether time must wait for the wall clock before moving on to `cycles`.
  bool mustMeet(Machine& machine, uint64_t cycles);
  // Waits until the wall clock gets to `cycles`, taking what the person does meanwhile.
  void meet(Machine& machine, uint64_t cycles);
  // Whether time may move on to `cycles` without meeting the wall clock, because the game polls
  // quietly and the wall clock is past `cycles` (after a sleep through the quiet time if need be).
  bool fallsBehind(Machine& machine, uint64_t cycles);

  bool triedDisplay_ = false;
  bool displayOpen_ = false;
  // Emulated cycle `originCycles_` happened at wall time `originWall_`.
  uint64_t originCycles_ = 0;
  Nanoseconds originWall_{};
  ShownScreen shownScreen_;
  // Batching: where the stretch the game waits through ends, and whether the retrace at
  // `lookedAtRetrace_` shows something new (looked at before time moves on to it).
  uint64_t stretchEnd_ = 0;
  uint64_t lookedAtRetrace_ = 0;
  bool retraceShowsNew_ = false;
  // Quiet polling: until `quietUntil_` unless `somethingCame_`; the wall clock was at
  // `wallReached_` (in cycles) when the backend last woke from sleeping through it.
  uint64_t quietUntil_ = 0;
  bool somethingCame_ = false;
  uint64_t wallReached_ = 0;
};

}  // namespace platform
