#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/recording/recording.h"

namespace platform {

// Hands every call on to another backend: the base of backends that add one thing to it.
class ForwardingBackend : public Backend {
 public:
  explicit ForwardingBackend(Backend& inner) : inner_(inner) {}

  bool openDisplay(Machine& machine) override { return inner_.openDisplay(machine); }
  int64_t calendarSeconds() override { return inner_.calendarSeconds(); }
  void beginStretch(Machine& machine, uint64_t cycles) override {
    inner_.beginStretch(machine, cycles);
  }
  void passTime(Machine& machine, uint64_t cycles) override { inner_.passTime(machine, cycles); }
  void expectQuiet(Machine& machine, uint64_t cycles) override {
    inner_.expectQuiet(machine, cycles);
  }
  void retrace(Machine& machine) override { inner_.retrace(machine); }
  void awaitKey(Machine& machine) override { inner_.awaitKey(machine); }
  void beforePoll(Machine& machine, uint64_t poll) override { inner_.beforePoll(machine, poll); }
  void keyTaken(Machine& machine, KeyCode key, uint64_t poll) override {
    inner_.keyTaken(machine, key, poll);
  }

 protected:
  Backend& inner_;
};

// Plays on another backend and keeps what a recording needs: the seed the game took (the given
// one, when there is one, in place of the clock's) and every key the program took.
class RecordingBackend final : public ForwardingBackend {
 public:
  RecordingBackend(Backend& inner, std::optional<uint16_t> seed, bool skippableOpening)
      : ForwardingBackend(inner), seed_(seed) {
    recording_.skippableOpening = skippableOpening;
  }

  const Recording& recording() const { return recording_; }
  // The recording of the run up to the moment `machine` has reached, ended as `how` says: when
  // the run is over, or at any moment while it goes on (a copy to save).
  Recording recordingUntil(const Machine& machine, RecordingEnd::How how) const;

  int64_t calendarSeconds() override;
  void keyTaken(Machine& machine, KeyCode key, uint64_t poll) override;

 private:
  std::optional<uint16_t> seed_;
  Recording recording_;
};

// Plays a recording back on another backend at the game's own pace: the recorded seed, and each
// key typed when the program comes to take it. The player's own keys never reach the game; Esc
// among them ends the program. Once the keys are used up, the game stands at its last screen,
// and it never runs past the recording's end: there the picture stands, silent, and `stopped` is
// told why, until Esc (or a backend with no player, which ends the program).
class PlaybackBackend final : public ForwardingBackend {
 public:
  PlaybackBackend(Backend& inner, Recording recording,
                  std::function<void(const std::string& note)> stopped = {})
      : ForwardingBackend(inner), recording_(std::move(recording)), stopped_(std::move(stopped)) {}

  int64_t calendarSeconds() override { return recording_.seed; }
  void passTime(Machine& machine, uint64_t cycles) override;
  void retrace(Machine& machine) override;
  void awaitKey(Machine& machine) override;
  void beforePoll(Machine& machine, uint64_t poll) override;
  // The recording's keys come at polls, not at moments of the wall clock: the window must not
  // sleep through polls that will find one.
  void expectQuiet(Machine&, uint64_t) override {}

 private:
  // Takes back the keys the inner backend typed after the first `kept`; Esc among them ends the
  // program.
  void refusePlayerKeys(Machine& machine, std::size_t kept);
  const ScriptedKey* nextKey() const;
  // The picture stands silent from here on; only the player's Esc (or a closed window) ends it.
  [[noreturn]] void standAtEnd(Machine& machine);

  Recording recording_;
  std::function<void(const std::string&)> stopped_;
  std::size_t next_ = 0;
};

}  // namespace platform
