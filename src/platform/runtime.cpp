#include <algorithm>
#include <memory>

#include "platform/backend.h"

namespace platform {

namespace {

// Used until a real backend is attached: time passes silently and a key never comes.
class DetachedBackend final : public Backend {
 public:
  bool openDisplay() override { return true; }
  int64_t calendarSeconds() override { return 0; }
  void passTime(Machine&, uint64_t) override {}
  void retrace(Machine&) override {}
  void awaitKey(Machine&) override { throw ProgramExit{0}; }
};

DetachedBackend detachedBackend;
Backend* currentBackend = &detachedBackend;
std::unique_ptr<Machine> ownedMachine = std::make_unique<Machine>();

}  // namespace

Machine* currentMachine = ownedMachine.get();

Backend& backend() {
  return *currentBackend;
}
void attachBackend(Backend& backend) {
  currentBackend = &backend;
}
void detachBackend() {
  currentBackend = &detachedBackend;
}
void resetMachine() {
  ownedMachine = std::make_unique<Machine>();
  currentMachine = ownedMachine.get();
}

void advanceTo(uint64_t cycles) {
  Machine& m = machine();
  while (m.clock.now() < cycles) {
    const uint64_t retraceAt = Clock::nextRetraceAfter(m.clock.now(), m.vga.mode().linesPerFrame);
    const uint64_t step = std::min({cycles, retraceAt, m.speaker.nextChange()});
    backend().passTime(m, step);
    m.clock.advanceTo(step);
    m.speaker.advance(step);
    if (step == retraceAt) backend().retrace(m);
  }
}

void advanceToNextRetrace() {
  const Machine& m = machine();
  advanceTo(Clock::nextRetraceAfter(m.clock.now(), m.vga.mode().linesPerFrame));
}

}  // namespace platform
