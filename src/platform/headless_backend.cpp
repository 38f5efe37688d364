/*
 * Drives the machine without a display. Each backend hook first moves the speaker's new events
 * into the log, then types every scripted key whose tick, retrace or poll number has been reached.
 * The multimaps keep those keys sorted, so only the front ever needs checking. A blocking read
 * with nothing left to type ends the run unless the await player types something.
 */
#include "platform/headless_backend.h"

namespace platform {

void HeadlessBackend::typeAtTick(uint32_t tick, KeyCode key) {
  tickKeys_.emplace(tick, key);
}
void HeadlessBackend::typeAtFrame(uint64_t frame, KeyCode key) {
  frameKeys_.emplace(frame, key);
}
void HeadlessBackend::typeBeforePoll(uint64_t poll, KeyCode key) {
  pollKeys_.emplace(poll, key);
}
void HeadlessBackend::typeWhenAwaited(KeyCode key, uint64_t notBeforeFrame) {
  awaitedKeys_.push_back({key, notBeforeFrame});
}

void HeadlessBackend::drainSpeaker(Machine& machine) {
  for (const SpeakerEvent& event : machine.speaker.takeEvents()) speakerLog_.push_back(event);
}

void HeadlessBackend::passTime(Machine& machine, uint64_t cycles) {
  drainSpeaker(machine);
  const uint64_t tick = cycles / kCyclesPerTick;
  // Every key due at or before the current BIOS tick goes in, in tick order; keys with equal ticks
  // keep the order they were added.
  while (!tickKeys_.empty() && tickKeys_.begin()->first <= tick) {
    machine.keys.push(tickKeys_.begin()->second);
    tickKeys_.erase(tickKeys_.begin());
  }
}

void HeadlessBackend::retrace(Machine& machine) {
  // Counted before the check, so the first retrace is frame 1.
  ++frames_;
  drainSpeaker(machine);
  while (!frameKeys_.empty() && frameKeys_.begin()->first <= frames_) {
    machine.keys.push(frameKeys_.begin()->second);
    frameKeys_.erase(frameKeys_.begin());
  }
  if (retraceObserver_) retraceObserver_(machine, frames_);
}

void HeadlessBackend::beforePoll(Machine& machine, uint64_t poll) {
  drainSpeaker(machine);
  while (!pollKeys_.empty() && pollKeys_.begin()->first <= poll) {
    machine.keys.push(pollKeys_.begin()->second);
    pollKeys_.erase(pollKeys_.begin());
  }
  if (pollPlayer_) pollPlayer_(machine, poll);
}

void HeadlessBackend::awaitKey(Machine& machine) {
  drainSpeaker(machine);
  // While timed keys are still pending, time runs on to the next retrace so they come due, rather
  // than the awaited keys being handed out early.
  if (!tickKeys_.empty() || !frameKeys_.empty()) {
    advanceToNextRetrace(machine, *this);
    return;
  }
  if (!awaitedKeys_.empty()) {
    if (awaitedKeys_.front().notBeforeFrame > machine.retraces) {
      advanceToNextRetrace(machine, *this);
      return;
    }
    machine.keys.push(awaitedKeys_.front().key);
    awaitedKeys_.pop_front();
    return;
  }
  if (awaitPlayer_ && awaitPlayer_(machine)) return;
  throw ProgramExit{0};
}

}  // namespace platform
