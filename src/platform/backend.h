#pragma once

#include <cstdint>

#include "platform/pc/machine.h"

namespace platform {

// What differs between a real run and a test: how time passes, where keys come from, where
// frames and speaker events go. Everything else lives in the emulated machine.
class Backend {
 public:
  virtual ~Backend() = default;

  // The display test: whether the game's screens can be shown at all.
  virtual bool openDisplay(Machine& machine) = 0;
  // Seconds since 1970, for the seed.
  virtual int64_t calendarSeconds() = 0;
  // Emulated time is about to move on to `cycles` (called with rising values): the SDL backend
  // sleeps until the wall clock gets there, handling window events; the headless one types the
  // scripted keys due by then.
  virtual void passTime(Machine& machine, uint64_t cycles) = 0;
  // Time is about to move on to `cycles` through passTime and retrace, and the game does nothing
  // meanwhile (it neither polls nor draws) until it gets there.
  virtual void beginStretch(Machine& machine, uint64_t cycles) {
    (void)machine;
    (void)cycles;
  }
  // Until `cycles` the game only polls the keyboard and shows the same picture again, unless a
  // poll finds a key: a backend with a person in front of it may sleep through that time and
  // wake for a key, catching up before the key is delivered.
  virtual void expectQuiet(Machine& machine, uint64_t cycles) {
    (void)machine;
    (void)cycles;
  }
  // A vertical retrace has begun: the visible page is what the monitor shows from now on.
  virtual void retrace(Machine& machine) = 0;
  // A blocking key read found the buffer empty. Returns once time has moved on or a key came.
  virtual void awaitKey(Machine& machine) = 0;
  // Just before keyboard poll number `poll` (counted from 1) looks at the buffer.
  virtual void beforePoll(Machine& machine, uint64_t poll) {
    (void)machine;
    (void)poll;
  }
  // The program has just taken `key` from the buffer: at keyboard poll `poll`, or at a waiting
  // read when `poll` is 0. What a recording keeps.
  virtual void keyTaken(Machine& machine, KeyCode key, uint64_t poll) {
    (void)machine;
    (void)key;
    (void)poll;
  }
};

// Thrown to end the program cleanly from wherever it is: the window was closed, or a scripted
// run has no more keys to give. main() catches it and exits with `status`.
struct ProgramExit {
  int status = 0;
};

// The machine the kit acts on and the backend that moves it: the pair attached last by a live
// AttachedMachine, else a spare machine on which time passes silently and no key ever comes.
namespace detail {
extern Machine* attachedMachine;
extern Backend* attachedBackend;
}  // namespace detail
inline Machine& machine() {
  return *detail::attachedMachine;
}
inline Backend& backend() {
  return *detail::attachedBackend;
}

// Attaches `machine` and `backend` to the kit for as long as this object lives; whatever was
// attached before comes back when it ends. The owner keeps both alive meanwhile: main() for the
// game, a fixture for a test, the replay tool for a replay.
class AttachedMachine {
 public:
  AttachedMachine(Machine& machine, Backend& backend);
  ~AttachedMachine();
  AttachedMachine(const AttachedMachine&) = delete;
  AttachedMachine& operator=(const AttachedMachine&) = delete;

 private:
  Machine* previousMachine_;
  Backend* previousBackend_;
};

// Moves the machine's time to `cycles`, letting the backend present every retrace and stepping
// the speaker on the way.
void advanceTo(Machine& machine, Backend& backend, uint64_t cycles);
// Moves the machine's time to the start of the next vertical retrace.
void advanceToNextRetrace(Machine& machine, Backend& backend);

}  // namespace platform
