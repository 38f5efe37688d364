#include "platform/recording/recording_backend.h"

#include <vector>

namespace platform {

int64_t RecordingBackend::calendarSeconds() {
  const int64_t seconds = seed_ ? *seed_ : inner_.calendarSeconds();
  recording_.seed = static_cast<uint16_t>(seconds & 0xFFFF);  // what the game seeds with
  return seconds;
}

void RecordingBackend::keyTaken(Machine& machine, KeyCode key, uint64_t poll) {
  // A waiting read keeps how many retraces had passed: playing back, it waits as long.
  if (poll > 0) {
    recording_.keys.push_back({key, ScriptedKey::When::kBeforePoll, poll});
  } else {
    recording_.keys.push_back({key, ScriptedKey::When::kWaitingRead, machine.retraces});
  }
  inner_.keyTaken(machine, key, poll);
}

Recording RecordingBackend::recordingUntil(const Machine& machine, RecordingEnd::How how) const {
  Recording until = recording_;
  until.end = {how, machine.polls, machine.retraces};
  return until;
}

void PlaybackBackend::standAtEnd(Machine& machine) {
  // What sounded at the end would otherwise go on for ever.
  Speaker silent;
  silent.toneOff(machine.clock.now());
  machine.speaker = std::move(silent);
  machine.keys.clear();
  if (stopped_) stopped_(recordingEndNote(recording_.end));
  for (;;) {
    inner_.awaitKey(machine);
    refusePlayerKeys(machine, 0);
  }
}

void PlaybackBackend::refusePlayerKeys(Machine& machine, std::size_t kept) {
  if (machine.keys.size() <= kept) return;
  std::vector<KeyCode> keys;
  while (const std::optional<KeyCode> key = machine.keys.pop()) keys.push_back(*key);
  for (std::size_t i = 0; i < kept; ++i) machine.keys.push(keys[i]);
  for (std::size_t i = kept; i < keys.size(); ++i) {
    if (keys[i] == KeyCode{ascii::kEscape, 0}) throw ProgramExit{0};
  }
}

const ScriptedKey* PlaybackBackend::nextKey() const {
  return next_ < recording_.keys.size() ? &recording_.keys[next_] : nullptr;
}

void PlaybackBackend::passTime(Machine& machine, uint64_t cycles) {
  const std::size_t kept = machine.keys.size();
  inner_.passTime(machine, cycles);
  refusePlayerKeys(machine, kept);
}

void PlaybackBackend::retrace(Machine& machine) {
  const std::size_t kept = machine.keys.size();
  inner_.retrace(machine);
  refusePlayerKeys(machine, kept);
  if (machine.retraces > recording_.end.retraces) standAtEnd(machine);
}

void PlaybackBackend::awaitKey(Machine& machine) {
  const ScriptedKey* key = nextKey();
  if (key != nullptr && key->when == ScriptedKey::When::kWaitingRead &&
      key->at <= machine.retraces) {
    machine.keys.push(key->key);
    ++next_;
    return;
  }
  // No key to come: the run waited here until its end.
  if (key == nullptr) standAtEnd(machine);
  const std::size_t kept = machine.keys.size();
  if (key->when == ScriptedKey::When::kWaitingRead) {
    // The key is due at a retrace count: step to it retrace by retrace, which a backend that
    // sleeps until something happens (the window) would overshoot.
    advanceToNextRetrace(machine, inner_);
  } else {
    inner_.awaitKey(machine);
  }
  refusePlayerKeys(machine, kept);
}

void PlaybackBackend::beforePoll(Machine& machine, uint64_t poll) {
  if (poll > recording_.end.polls) standAtEnd(machine);
  const std::size_t kept = machine.keys.size();
  inner_.beforePoll(machine, poll);
  refusePlayerKeys(machine, kept);
  for (const ScriptedKey* key = nextKey();
       key != nullptr && key->when == ScriptedKey::When::kBeforePoll && key->at <= poll;
       key = nextKey()) {
    machine.keys.push(key->key);
    ++next_;
  }
}

}  // namespace platform
