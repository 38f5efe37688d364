/*
 * Checks the emulated PC speaker through the kit calls against the speaker event log the headless
 * backend records. Plain tones block the caller until the tick count moves on. Note sequences play
 * in the background from a list of frequency and unit pairs. While a sequence plays, a further
 * sequence or tone has no effect, and lists that would loop without time passing are refused.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "headless_machine_fixture.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/pc/kit.h"
#include "platform/pc/speaker.h"

namespace {

using platform::kCyclesPerSequenceUnit;
using platform::kCyclesPerTick;
using platform::SpeakerEvent;

// Each test starts on a fresh headless machine whose clock begins at cycle 0.
class SpeakerLog : public HeadlessMachineTest {
 protected:
  const std::vector<SpeakerEvent>& log() {
    // Events still inside the machine reach the log as time passes; flush them.
    advanceTo(now() + 1);
    return backend.speakerLog();
  }
};

TEST(SpeakerDivisor, FollowsThePitRule) {
  // The divisor is the PIT input rate over the frequency, e.g. 1193180 / 600 = 1988.
  EXPECT_EQ(platform::speakerDivisor(600), 1193180 / 600);
  EXPECT_EQ(platform::speakerDivisor(19), 1193180 / 19);
  // 1193180 / 18 = 66287 would overflow 16 bits, so 19 Hz is the lowest frequency that gets an
  // exact divisor.
  EXPECT_EQ(platform::speakerDivisor(18), 65535);
  EXPECT_EQ(platform::speakerDivisor(0), 65535);
  EXPECT_EQ(platform::speakerDivisor(-300), 65535);
}

// The tone starts at cycle 10 but ends when two tick boundaries have passed, at 2 *
// kCyclesPerTick, not at 10 cycles past that.
TEST_F(SpeakerLog, ToneBlocksTheCallerForItsTicks) {
  advanceTo(10);
  kit::soundTone(600, 2);
  EXPECT_EQ(now(), 2 * kCyclesPerTick);
  // The last field is false for a tone and true for every sequence event below.
  const std::vector<SpeakerEvent> expected{{10, true, platform::speakerDivisor(600), false},
                                           {2 * kCyclesPerTick, false, 0, false}};
  EXPECT_EQ(log(), expected);
}

TEST_F(SpeakerLog, SequencePlaysItsNotesForTheirUnitsThenStops) {
  // The list is read as frequency and duration pairs, and a frequency of 0 ends it.
  const std::array<int16_t, 7> notes{500, 8, 450, 0, 400, 3, 0};  // the middle note has no time
  advanceTo(1000);
  kit::playSoundSequence(notes, 1);
  EXPECT_EQ(now(), 1000u);  // returns at once
  EXPECT_TRUE(kit::soundSequencePlaying());
  kit::waitTicks(10);
  EXPECT_FALSE(kit::soundSequencePlaying());
  const std::vector<SpeakerEvent> expected{
      {1000, true, platform::speakerDivisor(500), true},
      {1000 + 8 * kCyclesPerSequenceUnit, true, platform::speakerDivisor(400), true},
      {1000 + 11 * kCyclesPerSequenceUnit, false, 0, true}};
  EXPECT_EQ(log(), expected);
}

TEST_F(SpeakerLog, ASecondSequenceIsDroppedAndTonesAreSilentWhileOnePlays) {
  const std::array<int16_t, 3> first{300, 20, 0};
  const std::array<int16_t, 3> second{900, 4, 0};
  kit::playSoundSequence(first, 1);
  kit::playSoundSequence(second, 1);
  kit::soundTone(600, 2);
  // Time is still 0, so the tone neither blocked nor added events while the first sequence played.
  EXPECT_EQ(now(), 0u);  // the tone cost no time
  kit::waitTicks(10);
  kit::playSoundSequence(second, 0);  // a repeat count of 0 does nothing
  kit::waitTicks(5);
  const std::vector<SpeakerEvent> expected{{0, true, platform::speakerDivisor(300), true},
                                           {20 * kCyclesPerSequenceUnit, false, 0, true}};
  EXPECT_EQ(log(), expected);
}

TEST_F(SpeakerLog, RepeatsPlayTheListAgain) {
  const std::array<int16_t, 3> beep{1000, 2, 0};
  kit::playSoundSequence(beep, 3);
  kit::waitTicks(5);
  const std::vector<SpeakerEvent>& events = log();
  // The repeats run on without an off event between them: three starts and one final stop.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1].cycles, 2 * kCyclesPerSequenceUnit);
  EXPECT_EQ(events[2].cycles, 4 * kCyclesPerSequenceUnit);
  EXPECT_FALSE(events[3].on);
  EXPECT_EQ(events[3].cycles, 6 * kCyclesPerSequenceUnit);
}

TEST_F(SpeakerLog, EndlessAndEmptyListsNeverHangTheMachine) {
  const std::array<int16_t, 5> silent{440, 0, 880, 0, 0};
  // Both durations are zero, so an endless repeat would never advance time.
  kit::playSoundSequence(silent, -1);  // would loop for ever without time passing: refused
  EXPECT_FALSE(kit::soundSequencePlaying());
  const std::array<int16_t, 2> unterminated{440, 5};  // the end of the words closes the list
  kit::playSoundSequence(unterminated, -1);
  kit::waitTicks(20);
  EXPECT_TRUE(kit::soundSequencePlaying());  // a negative count repeats for ever
}

}  // namespace
