#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace platform {

// What differs between a real run and a test: how time passes, where keys come from, where
// frames and speaker events go. Everything else lives in the emulated machine.
class Backend {
 public:
  virtual ~Backend() = default;

  // The display test: whether the game's screens can be shown at all.
  virtual bool openDisplay() = 0;
  // Seconds since 1970, for the seed.
  virtual int64_t calendarSeconds() = 0;
  // Emulated time is about to move on to `cycles` (called with rising values): the SDL backend
  // sleeps until the wall clock gets there, handling window events; the headless one types the
  // scripted keys due by then.
  virtual void passTime(Machine& machine, uint64_t cycles) = 0;
  // A vertical retrace has begun: the visible page is what the monitor shows from now on.
  virtual void retrace(Machine& machine) = 0;
  // A blocking key read found the buffer empty. Returns once time has moved on or a key came.
  virtual void awaitKey(Machine& machine) = 0;
  // Just before keyboard poll number `poll` (counted from 1) looks at the buffer.
  virtual void beforePoll(Machine& machine, uint64_t poll) {
    (void)machine;
    (void)poll;
  }
};

// Thrown to end the program cleanly from wherever it is: the window was closed, or a scripted
// run has no more keys to give. main() catches it and exits with `status`.
struct ProgramExit {
  int status = 0;
};

// The one machine the kit acts on, and the backend that moves it.
extern Machine* currentMachine;
inline Machine& machine() {
  return *currentMachine;
}
Backend& backend();
void attachBackend(Backend& backend);
// Back to a backend on which time passes silently and no key ever comes.
void detachBackend();
// A fresh machine: text mode, empty keyboard, time 0. For tests and the replay tool.
void resetMachine();
// Moves emulated time to `cycles`, presenting every retrace and stepping the speaker on the way.
void advanceTo(uint64_t cycles);
// Moves emulated time to the start of the next vertical retrace.
void advanceToNextRetrace();

}  // namespace platform
