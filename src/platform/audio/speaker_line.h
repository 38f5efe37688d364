#pragma once

#include <cstdint>
#include <limits>

#include "platform/pc/speaker.h"

namespace platform {

// The signal PIT channel 2 puts on the speaker through its gate: +1 or -1 while the gate is open
// (a mode-3 square wave of `divisor` cycles, high for the first half, the longer one when the
// count is odd), 0 while it is closed. Times are PIT cycles.
class SpeakerLine {
 public:
  static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

  int level() const { return level_; }
  // When the wave next flips by itself; kNever while the gate is closed.
  uint64_t nextFlip() const { return nextFlip_; }
  // The flip due at nextFlip().
  void flip();
  // The speaker event takes effect at `cycles` (no earlier than the last flip). A new divisor
  // while the gate is open restarts the count without changing the level, so one note runs into
  // the next without a jump; the first half-wave of the new note is a full one of its own.
  void apply(const SpeakerEvent& event, uint64_t cycles);
  // Moves the wave along the time axis, as when the listener's timeline is re-anchored.
  void shift(int64_t cycles);

 private:
  uint64_t halfWave() const;  // the length of the half-wave now starting at the current level

  int level_ = 0;
  uint32_t divisor_ = 0;
  uint64_t nextFlip_ = kNever;
};

}  // namespace platform
