// The steps the window and the page share: time paced by the wall clock from the opening, no
// catching up after a stall, speaker events handed on, and only changed screens shown.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/video/shown_screen.h"
#include "platform/wall_clock_backend.h"

namespace {

using platform::Machine;
using platform::SpeakerEvent;
using platform::Vga;
using std::chrono::milliseconds;
using std::chrono::seconds;
using Nanoseconds = platform::WallClockBackend::Nanoseconds;

// A backend whose wall clock moves only when it waits, and then exactly to the target plus
// `oversleep`.
class ScriptedWallBackend final : public platform::WallClockBackend {
 public:
  Nanoseconds clock = seconds(5);
  Nanoseconds oversleep{0};
  bool opens = true;
  bool repaint = false;
  std::vector<Nanoseconds> waitedFor;
  std::vector<SpeakerEvent> played;
  int shows = 0;

 private:
  bool openScreen(Machine&) override { return opens; }
  Nanoseconds wallNow() const override { return clock; }
  void pump(Machine&) override {}
  void waitTowards(Machine&, Nanoseconds target, Nanoseconds) override {
    waitedFor.push_back(target);
    clock = target + oversleep;
  }
  void playSpeaker(const Machine&, std::vector<SpeakerEvent> events) override {
    played.insert(played.end(), events.begin(), events.end());
  }
  void show(const Vga&) override { ++shows; }
  bool mustShow() const override { return repaint; }
};

TEST(WallClockBackend, EmulatedTimeFollowsTheWallClockFromTheOpening) {
  Machine machine;
  machine.clock.advanceTo(platform::kPitHz);  // the machine is a second old at the opening
  ScriptedWallBackend backend;
  ASSERT_TRUE(backend.openDisplay(machine));
  backend.passTime(machine, 3 * platform::kPitHz);
  ASSERT_EQ(backend.waitedFor.size(), 1u);
  EXPECT_EQ(backend.waitedFor[0], seconds(5 + 2));
  // A wait that wakes late is made up at the next target, which follows the same origin.
  backend.oversleep = milliseconds(30);
  backend.passTime(machine, 4 * platform::kPitHz);
  backend.passTime(machine, 5 * platform::kPitHz);
  EXPECT_EQ(backend.waitedFor.back(), seconds(5 + 4));
}

TEST(WallClockBackend, AGameFarBehindTheClockIsNotMadeToCatchUp) {
  struct Case {
    const char* name;
    Nanoseconds late;
    Nanoseconds nextTarget;
  };
  const std::array cases = {
      Case{.name = "a little late", .late = milliseconds(50), .nextTarget = seconds(7)},
      Case{.name = "stalled", .late = seconds(2), .nextTarget = seconds(7 + 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine machine;
    ScriptedWallBackend backend;
    ASSERT_TRUE(backend.openDisplay(machine));
    backend.clock = seconds(5 + 1) + c.late;
    backend.passTime(machine, platform::kPitHz);  // already past: no wait
    EXPECT_TRUE(backend.waitedFor.empty());
    backend.passTime(machine, 2 * platform::kPitHz);
    ASSERT_EQ(backend.waitedFor.size(), 1u);
    EXPECT_EQ(backend.waitedFor[0], c.nextTarget);
  }
}

TEST(WallClockBackend, WithoutADisplayTimeDoesNotWaitYetTheSpeakerIsHeard) {
  Machine machine;
  ScriptedWallBackend backend;
  backend.opens = false;
  EXPECT_FALSE(backend.openDisplay(machine));
  machine.speaker.toneOn(0, 440);
  backend.passTime(machine, platform::kPitHz);
  backend.retrace(machine);
  EXPECT_TRUE(backend.waitedFor.empty());
  EXPECT_EQ(backend.shows, 0);
  ASSERT_EQ(backend.played.size(), 1u);
  EXPECT_TRUE(backend.played[0].on);
}

TEST(WallClockBackend, ARetraceShowsTheScreenOnlyWhenItChangedOrARepaintIsAsked) {
  Machine machine;
  machine.vga.setMode(platform::kMode320x200x256);
  ScriptedWallBackend backend;
  ASSERT_TRUE(backend.openDisplay(machine));
  backend.retrace(machine);
  backend.retrace(machine);
  EXPECT_EQ(backend.shows, 1);
  machine.vga.setPixel(10, 10, 7);
  backend.retrace(machine);
  EXPECT_EQ(backend.shows, 2);
  backend.repaint = true;
  backend.retrace(machine);
  EXPECT_EQ(backend.shows, 3);
}

TEST(ShownScreen, ChangesAreWhatTheMonitorWouldShowDifferently) {
  Vga vga;
  vga.setMode(platform::kMode320x200x256);
  platform::ShownScreen shown;
  EXPECT_TRUE(shown.changedTo(vga)) << "the first look always shows";
  EXPECT_FALSE(shown.changedTo(vga));

  vga.setActivePage(1);  // drawing out of view changes nothing on the monitor
  vga.setPixel(0, 0, 9);
  EXPECT_FALSE(shown.changedTo(vga));
  vga.setVisualPage(1);
  EXPECT_TRUE(shown.changedTo(vga));

  const std::array<uint8_t, 3> red = {63, 0, 0};
  vga.writePalette(200, 1, red);  // a colour on no pixel still changes the DAC
  EXPECT_TRUE(shown.changedTo(vga));
  EXPECT_FALSE(shown.changedTo(vga));

  vga.setMode(platform::kModeText80x25);
  EXPECT_TRUE(shown.changedTo(vga));
  vga.textScreen().write('A');
  EXPECT_TRUE(shown.changedTo(vga)) << "a character and the cursor moved";
}

}  // namespace
