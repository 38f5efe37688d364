/*
 * Maps cycle counts to vertical retraces: retrace n begins at the floor of n * kPitHz * 800 *
 * lines / 25175000. This is computed in 128 bits so the product cannot overflow. Both public calls
 * find the current frame, then look at its start or at the next one's.
 */
#include "platform/pc/clock.h"

namespace platform {

namespace {

constexpr unsigned __int128 kDotClockHz = 25175000;
constexpr unsigned __int128 kDotsPerLine = 800;

// Start of retrace number `frame`, in cycles.
uint64_t retraceStart(uint64_t frame, int linesPerFrame) {
  const unsigned __int128 numerator =
      static_cast<unsigned __int128>(frame) * kPitHz * kDotsPerLine * linesPerFrame;
  return static_cast<uint64_t>(numerator / kDotClockHz);
}

// The last retrace that began at or before `cycles`.
uint64_t frameAt(uint64_t cycles, int linesPerFrame) {
  const unsigned __int128 perFrame =
      static_cast<unsigned __int128>(kPitHz) * kDotsPerLine * linesPerFrame;
  // The quotient is only an estimate; the two loops step it until retrace `frame` starts at or
  // before `cycles` and the next one starts after.
  uint64_t frame =
      static_cast<uint64_t>(static_cast<unsigned __int128>(cycles) * kDotClockHz / perFrame);
  while (retraceStart(frame + 1, linesPerFrame) <= cycles) ++frame;
  while (frame > 0 && retraceStart(frame, linesPerFrame) > cycles) --frame;
  return frame;
}

}  // namespace

uint64_t Clock::nextRetraceAfter(uint64_t cycles, int linesPerFrame) {
  return retraceStart(frameAt(cycles, linesPerFrame) + 1, linesPerFrame);
}

bool Clock::inRetrace(uint64_t cycles, int linesPerFrame) {
  return cycles - retraceStart(frameAt(cycles, linesPerFrame), linesPerFrame) < kRetraceCycles;
}

}  // namespace platform
