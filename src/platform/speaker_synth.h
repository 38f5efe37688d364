#pragma once

#include <cstdint>
#include <deque>
#include <span>

#include "platform/speaker.h"

namespace platform {

// Turns speaker events into PCM: a square wave of PIT input / divisor while the speaker is on.
// Sample n of the stream stands at cycle origin + n * PIT / sampleRate, so timing is exact to the
// sample whatever the buffer sizes.
class SpeakerSynth {
 public:
  SpeakerSynth(int sampleRate, int16_t amplitude);

  void add(std::span<const SpeakerEvent> events);  // in time order
  void render(std::span<int16_t> out);
  uint64_t position() const;     // the cycle of the next sample
  void jumpTo(uint64_t cycles);  // skips ahead; events before it apply at once
  std::size_t queued() const { return events_.size(); }

 private:
  int sampleRate_;
  int16_t amplitude_;
  uint64_t originCycles_ = 0;
  uint64_t samples_ = 0;
  std::deque<SpeakerEvent> events_;
  bool on_ = false;
  uint16_t divisor_ = 0;
  uint64_t phaseStart_ = 0;  // cycle at which the current wave started
  int32_t smoothed_ = 0;     // a gentle low-pass takes the edge off the raw square wave
};

}  // namespace platform
