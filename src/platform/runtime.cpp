/*
 * Holds the current machine and backend in two namespace-level pointers and moves emulated time
 * forward for them. Until something attaches, they point at a spare Machine and a backend that
 * lets time pass unseen and ends the program with exit code 0 when a key is awaited. An
 * AttachedMachine installs its pair and puts back the pair it found when destroyed, so attachments
 * nest in stack order.
 */
#include <algorithm>

#include "platform/backend.h"

namespace platform {

namespace {

// Stands in while nothing is attached: time passes silently and a key never comes.
class DetachedBackend final : public Backend {
 public:
  bool openDisplay(Machine&) override { return true; }
  int64_t calendarSeconds() override { return 0; }
  void passTime(Machine&, uint64_t) override {}
  void retrace(Machine&) override {}
  void awaitKey(Machine&) override { throw ProgramExit{0}; }
};

DetachedBackend detachedBackend;
Machine spareMachine;

}  // namespace

namespace detail {
Machine* attachedMachine = &spareMachine;
Backend* attachedBackend = &detachedBackend;
}  // namespace detail

using detail::attachedBackend;
using detail::attachedMachine;

AttachedMachine::AttachedMachine(Machine& machine, Backend& backend)
    : previousMachine_(attachedMachine), previousBackend_(attachedBackend) {
  attachedMachine = &machine;
  attachedBackend = &backend;
}

AttachedMachine::~AttachedMachine() {
  attachedMachine = previousMachine_;
  attachedBackend = previousBackend_;
}

void advanceTo(Machine& machine, Backend& backend, uint64_t cycles) {
  // beginStretch is called once per call, and only when the clock is behind the target.
  if (machine.clock.now() < cycles) backend.beginStretch(machine, cycles);
  while (machine.clock.now() < cycles) {
    const uint64_t now = machine.clock.now();
    const uint64_t retraceAt = Clock::nextRetraceAfter(now, machine.vga.mode().linesPerFrame);
    // Each step ends at the earliest of the target, the next retrace and the speaker's next
    // change, so passTime runs before the clock moves and a retrace is reported at its own cycle.
    const uint64_t step = std::min({cycles, retraceAt, machine.speaker.nextChange()});
    backend.passTime(machine, step);
    machine.clock.advanceTo(step);
    machine.speaker.advance(step);
    if (step == retraceAt) {
      ++machine.retraces;
      backend.retrace(machine);
    }
  }
}

void advanceToNextRetrace(Machine& machine, Backend& backend) {
  advanceTo(machine, backend,
            Clock::nextRetraceAfter(machine.clock.now(), machine.vga.mode().linesPerFrame));
}

}  // namespace platform
