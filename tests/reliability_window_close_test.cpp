// The window closed at every screen: the program ends there at once with status 0. The backend
// throws ProgramExit as the SDL backend does when the window closes (or SIGINT or SIGTERM
// arrives); nothing of the program may run after it, not even a wait.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bot/bot.h"
#include "game/wave_loop.h"
#include "library_directory.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/video_mode.h"
#include "reliability_support.h"
#include "rules/game_state.h"

namespace {

using Event = reliability::WatchedBackend::Event;

// What the run has come through so far.
struct Progress {
  // Counted after closesAt has been asked, so a case sees only the reads before the current event:
  // at the first awaited key it is still 0.
  int reads = 0;  // blocking key reads that found no key
  // Recomputed after every rising step, so it is false again once a step no longer ends the level.
  bool levelCompleting = false;
  bool gameEnded = false;
  bool tableShown = false;
};

struct CloseCase {
  const char* screen;
  // Scripted keys that lead there, before the bot takes over.
  std::vector<const char*> awaitedKeys;
  // The poll before which Esc is typed.
  uint64_t escapeBeforePoll = 0;  // 0: none
  // Whether the window closes now.
  std::function<bool(Event, const platform::Machine&, const Progress&)> closesAt;
};

// Several screens are told apart by the VGA mode number alone.
bool inMode(const platform::Machine& machine, int16_t mode) {
  return machine.vga.mode().number == mode;
}

// Each closesAt is checked before the event reaches the headless backend, and the first event for
// which it returns true ends the run.
const CloseCase kCloseCases[] = {
    {"splash",
     {},
     0,
     [](Event e, const platform::Machine& m, const Progress&) {
       return e == Event::kPassTime && inMode(m, platform::kMode640x480x16);
     }},
    {"title",
     {},
     0,
     [](Event e, const platform::Machine& m, const Progress& p) {
       // Title and level intro share the 320x400 mode; only reads tells them apart: no key read
       // yet here, at least one there.
       return e == Event::kPassTime && p.reads == 0 && inMode(m, platform::kMode320x400x256);
     }},
    {"credits",
     {},
     0,
     [](Event e, const platform::Machine& m, const Progress& p) {
       return e == Event::kPassTime && p.reads == 0 && inMode(m, platform::kMode320x200x256);
     }},
    {"menu",
     {},
     0,
     [](Event e, const platform::Machine&, const Progress& p) {
       // The first blocking key read of the run.
       return e == Event::kAwaitKey && p.reads == 0;
     }},
    {"help",
     {"F1", "Down"},
     0,
     [](Event e, const platform::Machine&, const Progress& p) {
       // F1 and Down are taken by the first two reads, so the window closes at the third.
       return e == Event::kAwaitKey && p.reads == 2;
     }},
    {"level intro",
     {},
     0,
     [](Event e, const platform::Machine& m, const Progress& p) {
       return e == Event::kPassTime && p.reads > 0 && inMode(m, platform::kMode320x400x256);
     }},
    {"play",
     {},
     0,
     [](Event e, const platform::Machine& m, const Progress&) {
       return e == Event::kPoll && m.polls == 40;
     }},
    {"quit box",
     {},
     30,
     [](Event e, const platform::Machine& m, const Progress&) {
       // Only the quit box awaits a key once polling has begun; Esc reaches it at poll 30.
       return e == Event::kAwaitKey && m.polls > 0;
     }},
    {"level complete",
     {},
     0,
     [](Event e, const platform::Machine&, const Progress& p) {
       return e == Event::kPassTime && p.levelCompleting;
     }},
    {"game over",
     {},
     0,
     [](Event e, const platform::Machine&, const Progress& p) {
       return e == Event::kPassTime && p.gameEnded;
     }},
    {"name prompt",
     {},
     0,
     [](Event e, const platform::Machine& m, const Progress&) {
       // The prompt is the only screen in a text mode.
       return e == Event::kAwaitKey && m.vga.mode().text;
     }},
    {"high-score table",
     {},
     0,
     [](Event e, const platform::Machine&, const Progress& p) {
       return e == Event::kAwaitKey && p.tableShown;
     }},
};

class WindowClosed : public ::testing::TestWithParam<CloseCase> {};

TEST_P(WindowClosed, EndsTheProgramThereWithStatusZero) {
  const CloseCase& closeCase = GetParam();
  const gametest::LibraryDirectory library;
  reliability::ProgramUnderTest program;
  reliability::GameWatch watch;
  Progress progress;
  watch.afterRisingStep = [&] {
    progress.levelCompleting = waveLoop.levelDone == 1 && waveLoop.quit == 0;
  };
  // These replace the handlers set in GameWatch's constructor, so watch.seen does not count games
  // or tables in this test.
  gameObservers.gameEnded = [&] { progress.gameEnded = true; };
  gameObservers.highScoresShown = [&] { progress.tableShown = true; };

  platform::HeadlessBackend& headless = program.backend.headless;
  for (const char* key : closeCase.awaitedKeys) {
    headless.typeWhenAwaited(*platform::keyCodeFromName(key));
  }
  if (closeCase.escapeBeforePoll != 0) {
    headless.typeBeforePoll(closeCase.escapeBeforePoll, *platform::keyCodeFromName("Esc"));
  }
  attachBot(headless, 1);

  bool closed = false;
  uint64_t closedAtCycles = 0;
  int16_t modeAtClose = -1;
  // Throwing ProgramExit from inside the backend unwinds the program. Any later event fails the
  // EXPECT_FALSE, including a wait made while unwinding.
  program.backend.watch = [&](Event event, platform::Machine& machine) {
    EXPECT_FALSE(closed) << "the program went on after the window closed";
    if (closeCase.closesAt(event, machine, progress)) {
      closed = true;
      closedAtCycles = machine.clock.now();
      modeAtClose = machine.vga.mode().number;
      throw platform::ProgramExit{0};
    }
    // Counted after the check, so the read that closes the window is not counted.
    if (event == Event::kAwaitKey) ++progress.reads;
  };

  EXPECT_EQ(program.run(), 0);
  ASSERT_TRUE(closed) << closeCase.screen << " was never reached";
  // A status of 0 alone would also come from a normal end; endedByExit shows the run ended by the
  // throw.
  EXPECT_TRUE(program.endedByExit);
  // Not one cycle of emulated time passed after the close: no wait, no tone, no fade.
  EXPECT_EQ(program.machine.clock.now(), closedAtCycles);
  EXPECT_EQ(program.machine.vga.mode().number, modeAtClose);
}

INSTANTIATE_TEST_SUITE_P(Reliability, WindowClosed, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                           // Keeps only letters and digits, so "high-score table" becomes
                           // "highscoretable", a name gtest accepts.
                           std::string name;
                           for (const char* c = info.param.screen; *c != 0; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

}  // namespace
