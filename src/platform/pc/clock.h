#pragma once

#include <cstdint>

namespace platform {

// Emulated time is counted in cycles of the PIT's input clock.
inline constexpr uint64_t kPitHz = 1193182;
// The BIOS timer tick: one full count of PIT channel 0 (about 18.2065 Hz).
inline constexpr uint64_t kCyclesPerTick = 65536;
// The sequence player's unit: channel 0 reprogrammed to 16383 (about 72.8 Hz).
inline constexpr uint64_t kCyclesPerSequenceUnit = 16383;
// Vertical sync lasts two scan lines (about 76 cycles).
inline constexpr uint64_t kRetraceCycles = 76;

class Clock {
 public:
  uint64_t now() const { return cycles_; }
  void advanceTo(uint64_t cycles) {
    if (cycles > cycles_) cycles_ = cycles;
  }
  // The BIOS tick count.
  uint32_t ticks() const { return static_cast<uint32_t>(cycles_ / kCyclesPerTick); }

  // When the next vertical retrace begins strictly after `cycles`, for a mode whose frame has
  // `linesPerFrame` lines at the 25.175 MHz dot clock (800 dots a line).
  static uint64_t nextRetraceAfter(uint64_t cycles, int linesPerFrame);
  // Whether a vertical retrace is in progress at `cycles`.
  static bool inRetrace(uint64_t cycles, int linesPerFrame);

 private:
  uint64_t cycles_ = 0;
};

}  // namespace platform
