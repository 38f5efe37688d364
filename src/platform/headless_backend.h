#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "platform/audio/speaker_synth.h"
#include "platform/backend.h"
#include "platform/pc/speaker.h"

namespace platform {

// Runs the machine with nothing attached: emulated time jumps from event to event, keys come
// from a script, frames and speaker events are there to inspect.
class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(int64_t calendarSeconds = 0) : calendarSeconds_(calendarSeconds) {}

  // --- the key script
  void typeAtTick(uint32_t tick, KeyCode key);      // typed once the BIOS tick count reaches it
  void typeAtFrame(uint64_t frame, KeyCode key);    // typed at retrace number `frame` (from 1)
  void typeBeforePoll(uint64_t poll, KeyCode key);  // typed just before keyboard poll `poll`
  // Typed when a blocking read finds the buffer empty, one at a time, in order. Once these and
  // the timed keys are used up, a blocking read ends the run (ProgramExit with status 0). With
  // `notBeforeFrame`, the read first waits, retrace by retrace, until that many have passed.
  void typeWhenAwaited(KeyCode key, uint64_t notBeforeFrame = 0);

  // --- what happened
  uint64_t frames() const { return frames_; }
  const std::vector<SpeakerEvent>& speakerLog() const { return speakerLog_; }
  void clearSpeakerLog() { speakerLog_.clear(); }
  // The speaker log as the player would hear it: `samples` samples of PCM from `fromCycles`.
  std::vector<int16_t> renderSound(int sampleRate, uint64_t fromCycles, std::size_t samples) const {
    return renderSpeaker(speakerLog_, sampleRate, fromCycles, samples);
  }
  // Called at every retrace with the machine as the monitor sees it.
  void onRetrace(std::function<void(const Machine&, uint64_t frame)> observer) {
    retraceObserver_ = std::move(observer);
  }

  // A player at the keyboard: called just before every keyboard poll (after the scripted keys of
  // that poll are typed), and when a blocking read finds no key and no scripted key is left; the
  // latter returns true when it typed something, false to let the run end.
  void onPoll(std::function<void(Machine&, uint64_t poll)> player) {
    pollPlayer_ = std::move(player);
  }
  void onAwaitKey(std::function<bool(Machine&)> player) { awaitPlayer_ = std::move(player); }

  void setDisplayAvailable(bool available) { displayAvailable_ = available; }
  void setCalendarSeconds(int64_t seconds) { calendarSeconds_ = seconds; }

  bool openDisplay(Machine&) override { return displayAvailable_; }
  int64_t calendarSeconds() override { return calendarSeconds_; }
  void passTime(Machine& machine, uint64_t cycles) override;
  void retrace(Machine& machine) override;
  void awaitKey(Machine& machine) override;
  void beforePoll(Machine& machine, uint64_t poll) override;

 private:
  void drainSpeaker(Machine& machine);

  int64_t calendarSeconds_;
  bool displayAvailable_ = true;
  uint64_t frames_ = 0;
  std::multimap<uint32_t, KeyCode> tickKeys_;
  std::multimap<uint64_t, KeyCode> frameKeys_;
  std::multimap<uint64_t, KeyCode> pollKeys_;
  struct AwaitedKey {
    KeyCode key;
    uint64_t notBeforeFrame = 0;
  };
  std::deque<AwaitedKey> awaitedKeys_;
  std::vector<SpeakerEvent> speakerLog_;
  std::function<void(const Machine&, uint64_t)> retraceObserver_;
  std::function<void(Machine&, uint64_t)> pollPlayer_;
  std::function<bool(Machine&)> awaitPlayer_;
};

}  // namespace platform
