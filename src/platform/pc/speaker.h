#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace platform {

// One change of what the speaker sounds: from `cycles` on, a square wave of PIT input / divisor,
// or silence when `on` is false.
struct SpeakerEvent {
  uint64_t cycles = 0;
  bool on = false;
  uint16_t divisor = 0;
  bool fromSequence = false;  // played by the background sequence player
  friend bool operator==(const SpeakerEvent&, const SpeakerEvent&) = default;
};

// The PIT divisor for a frequency: 1193180 / Hz, or 65535 below 19 Hz.
uint16_t speakerDivisor(int hz);

// PIT channel 2 with the speaker gate, and the background sequence player.
class Speaker {
 public:
  static constexpr std::size_t kMaxSequenceWords = 1024;
  static constexpr uint64_t kIdle = std::numeric_limits<uint64_t>::max();

  void toneOn(uint64_t now, int hz);
  void toneOff(uint64_t now);

  bool sequencePlaying() const { return playing_; }
  // Starts `words` ((Hz, units) pairs ended by Hz 0) in the background. Nothing happens while a
  // sequence plays or when `repeats` is 0; a negative count repeats for ever. The words are copied.
  bool playSequence(uint64_t now, std::span<const int16_t> words, int16_t repeats);
  // When the sequence next changes the speaker; kIdle when no sequence plays.
  uint64_t nextChange() const { return playing_ ? noteEnd_ : kIdle; }
  // Steps the sequence player up to `now`.
  void advance(uint64_t now);

  // Changes not yet taken by a backend, oldest first.
  std::vector<SpeakerEvent> takeEvents();

 private:
  void emit(uint64_t cycles, bool on, uint16_t divisor, bool fromSequence);
  void startNote(uint64_t at);

  std::vector<int16_t> sequence_;
  std::size_t note_ = 0;  // index of the current note's frequency word
  int16_t repeatsLeft_ = 0;
  bool playing_ = false;
  uint64_t noteEnd_ = 0;
  std::vector<SpeakerEvent> pending_;
};

}  // namespace platform
