/*
 * Checks the emulated clock's retrace timing and the kit calls that wait on it. Retraces follow
 * the mode's line count. Tick waits count tick boundaries rather than a span from now. Page flips
 * and palette access line up with retraces. Mode queries depend on the page count and on whether
 * the backend has a display.
 */
#include <gtest/gtest.h>

#include "headless_machine_fixture.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/pc/clock.h"
#include "platform/pc/kit.h"

namespace {

using platform::Clock;

using KitTiming = HeadlessMachineTest;

// One refresh rate to check: a mode's lines per frame and how many retraces it should give in 1000
// seconds.
struct RateCase {
  int linesPerFrame;
  uint64_t framesIn1000Seconds;  // 70.086 Hz and 59.94 Hz
};

TEST(RetraceTiming, RetracesComeAtTheModesRefreshRate) {
  // 449 lines per frame give about 70 Hz, and 525 lines give about 60 Hz.
  for (const RateCase& c : {RateCase{449, 70086}, RateCase{525, 59940}}) {
    SCOPED_TRACE(c.linesPerFrame);
    uint64_t frames = 0;
    uint64_t previous = 0;
    // The loop steps from retrace to retrace across 1000 seconds of PIT cycles and counts each
    // one.
    for (uint64_t t = 0; t < 1000 * platform::kPitHz; ++frames) {
      const uint64_t next = Clock::nextRetraceAfter(t, c.linesPerFrame);
      ASSERT_GT(next, t);
      if (frames > 0) {
        const uint64_t period = next - previous;
        // Each period must be within one cycle of kPitHz / rate, which holds the clock's rounding
        // drift under a cycle per frame.
        EXPECT_NEAR(static_cast<double>(period),
                    platform::kPitHz / (c.framesIn1000Seconds / 1000.0), 1.0);
      }
      previous = next;
      t = next;
    }
    EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(c.framesIn1000Seconds), 1.0);
    // A retrace lasts kRetraceCycles from its start, so the first cycle after that span is outside
    // it.
    EXPECT_TRUE(Clock::inRetrace(previous, c.linesPerFrame));
    EXPECT_FALSE(Clock::inRetrace(previous + platform::kRetraceCycles, c.linesPerFrame));
  }
}

TEST_F(KitTiming, WaitTicksEndsWhenTheTickCountHasAdvancedByN) {
  advanceTo(100);
  kit::waitTicks(3);
  // Starting at cycle 100, the wait ends at the third tick boundary, not at 100 cycles past it.
  EXPECT_EQ(now(), 3 * platform::kCyclesPerTick);
  EXPECT_EQ(kit::tickCount(), 3u);
  kit::waitTicks(0);
  // Zero and negative counts return at once.
  kit::waitTicks(-5);
  EXPECT_EQ(now(), 3 * platform::kCyclesPerTick);
  kit::waitTicks(1);
  EXPECT_EQ(kit::tickCount(), 4u);
}

TEST_F(KitTiming, EveryRetraceIsPresentedWhileTimePasses) {
  kit::setVideoMode(platform::kMode320x200x256);
  // At about 70 retraces a second, ten seconds should present about 700 frames.
  kit::waitTicks(182);  // ten seconds
  EXPECT_NEAR(static_cast<double>(backend.frames()), 700.0, 2.0);
}

TEST_F(KitTiming, SetVisualPageWaitsForTheNextRetraceUnlessAlreadyShown) {
  kit::setVideoMode(platform::kMode320x200x256);
  advanceTo(1000);
  const uint64_t expected = Clock::nextRetraceAfter(1000, 449);
  kit::setVisualPage(1);
  EXPECT_EQ(now(), expected);
  EXPECT_EQ(machine.vga.visualPage(), 1);
  kit::setVisualPage(1);  // already shown
  EXPECT_EQ(now(), expected);
  kit::setVisualPage(0);  // a flip right after a retrace waits a whole frame
  // The flip comes just after a retrace has begun, so it waits for the following one.
  EXPECT_EQ(now(), Clock::nextRetraceAfter(expected, 449));
  const uint64_t before = now();
  kit::setVisualPage(5);  // a page the mode lacks
  EXPECT_EQ(now(), before);
}

TEST_F(KitTiming, PaletteAccessWaitsForARetraceInProgress) {
  kit::setVideoMode(platform::kMode320x200x256);
  advanceTo(5000);
  std::array<uint8_t, 3> rgb{};
  kit::readPalette(0, 1, rgb);
  const uint64_t retrace = Clock::nextRetraceAfter(5000, 449);
  EXPECT_EQ(now(), retrace);
  // Both palette calls fall inside the same retrace window, so only the first one waits.
  kit::writePalette(0, 1, rgb);  // still inside that retrace: no further wait
  EXPECT_EQ(now(), retrace);
}

TEST_F(KitTiming, VideoModeTestAndBestMode) {
  EXPECT_EQ(kit::testVideoMode(platform::kMode320x400x256, 2), 1);
  // The 320x400 mode has two pages, so asking for three fails.
  EXPECT_EQ(kit::testVideoMode(platform::kMode320x400x256, 3), 0);
  EXPECT_EQ(kit::testVideoMode(0x77, 1), 0);
  EXPECT_EQ(kit::bestVideoMode(640, 480, 1), platform::kMode640x480x16);
  EXPECT_EQ(kit::bestVideoMode(320, 200, 4), platform::kMode320x200x256);
  EXPECT_EQ(kit::bestVideoMode(320, 400, 2), platform::kMode320x400x256);
  // No mode offers three pages at 320x400, which gives -1.
  EXPECT_EQ(kit::bestVideoMode(320, 400, 3), -1);
  EXPECT_EQ(kit::getVideoMode(), platform::kModeText80x25);
  // Without a display, a mode that passed before now fails.
  backend.setDisplayAvailable(false);
  EXPECT_EQ(kit::testVideoMode(platform::kMode320x400x256, 2), 0);
}

}  // namespace
