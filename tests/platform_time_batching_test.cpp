// Batched time: a backend that wakes only for what a person can notice plays a game exactly as
// one that wakes at every retrace: the same polls find the same keys at the same emulated
// moments, and the same pictures are shown at the same retraces.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/pc/clock.h"
#include "platform/pc/kit.h"
#include "platform/wall_clock_backend.h"

namespace {

using platform::Machine;
using std::chrono::milliseconds;
using Nanoseconds = platform::WallClockBackend::Nanoseconds;

struct KeyArrival {
  Nanoseconds at;
  char ascii;
};

// A wall clock that moves only while the backend sleeps: to the target, or to the arrival of the
// next scripted key, which wakes the sleeper as a real key would.
class FakeWallBackend final : public platform::WallClockBackend {
 public:
  FakeWallBackend(bool batches, std::vector<KeyArrival> keys)
      : batches_(batches), keys_(std::move(keys)) {}

  int wakeUps = 0;
  std::vector<std::string> shows;  // the emulated moment of each picture and what it showed

  Nanoseconds wallClock() const { return clock_; }
  Nanoseconds wallTimeOfCycles(uint64_t cycles) const {
    return wallTimeOfCycleZero() +
           Nanoseconds(static_cast<int64_t>(cycles * 1000000000 / platform::kPitHz));
  }

 private:
  bool openScreen(Machine& machine) override {
    machine_ = &machine;
    return true;
  }
  Nanoseconds wallNow() const override { return clock_; }
  void pump(Machine& machine) override {
    while (next_ < keys_.size() && keys_[next_].at <= clock_) {
      machine.keys.push(platform::KeyCode{static_cast<uint8_t>(keys_[next_].ascii), 0});
      ++next_;
    }
  }
  void waitTowards(Machine& machine, Nanoseconds target, Nanoseconds) override {
    ++wakeUps;
    clock_ = next_ < keys_.size() && keys_[next_].at < target ? keys_[next_].at : target;
    pump(machine);
  }
  bool sleepUntilSomethingComes(Nanoseconds target, Nanoseconds) override {
    ++wakeUps;
    const bool came = next_ < keys_.size() && keys_[next_].at <= target;
    clock_ = came ? keys_[next_].at : target;
    return came;
  }
  void playSpeaker(const Machine&, std::vector<platform::SpeakerEvent>) override {}
  void show(const platform::Vga& vga) override {
    uint32_t sum = 0;
    for (uint8_t pixel : vga.pagePixels(vga.visualPage())) sum = sum * 31 + pixel;
    shows.push_back(std::to_string(machine_->clock.now()) + " " + std::to_string(sum));
  }
  bool batchesTime() const override { return batches_; }

  bool batches_;
  std::vector<KeyArrival> keys_;
  std::size_t next_ = 0;
  Nanoseconds clock_{0};
  Machine* machine_ = nullptr;
};

std::string at(const char* what, platform::KeyCode key) {
  return std::string(what) + " " + std::to_string(platform::machine().clock.now()) + " " +
         std::to_string(key.ascii);
}

// A game in the shape of the real one: each pass polls, redraws the hidden page from its state
// and flips, so the picture on view changes only when a key or the timer changes the state; now
// and then it pauses, and halfway it waits for a key on an unchanging screen.
// With `quiet`, after each pass the game says how many of the next passes only poll and show
// the same picture again: those until the timer's next step, ending at a pass that waits.
std::vector<std::string> playGame(bool quiet = false) {
  std::vector<std::string> trace;
  kit::setVideoMode(platform::kMode320x200x256);
  EXPECT_EQ(kit::testVideoMode(platform::kMode320x200x256, 2), 1);
  int16_t keysSeen = 0;
  int16_t visible = 0;
  for (int pass = 0; pass < 240; ++pass) {
    const platform::KeyCode key = kit::pollKey();
    trace.push_back(at("poll", key));
    if (key.ascii != 0) ++keysSeen;
    const int16_t hidden = static_cast<int16_t>(1 - visible);
    kit::setActivePage(hidden);
    kit::erasePage();
    kit::setColour(static_cast<int16_t>(1 + keysSeen));
    const auto step = static_cast<int16_t>(pass / 16);  // the timer's slow march
    kit::fillRectangle(step, static_cast<int16_t>(step + 9), keysSeen,
                       static_cast<int16_t>(keysSeen + 9));
    kit::setVisualPage(hidden);
    visible = hidden;
    if (pass % 50 == 49) kit::waitTicks(4);
    if (pass == 120) trace.push_back(at("read", kit::readKey()));
    if (quiet) {
      int16_t passes = 0;
      for (int next = pass + 1; next / 16 == pass / 16 && next < 240; ++next) {
        ++passes;
        if (next % 50 == 49 || next == 120) break;
      }
      kit::expectQuietRetraces(passes);
    }
  }
  return trace;
}

struct GameRun {
  std::vector<std::string> trace;
  std::vector<std::string> shows;
  int wakeUps = 0;
};

GameRun runGame(bool batches, const std::vector<KeyArrival>& keys, bool quiet = false) {
  Machine machine;
  FakeWallBackend backend(batches, keys);
  platform::AttachedMachine attached(machine, backend);
  GameRun run;
  run.trace = playGame(quiet);
  run.shows = backend.shows;
  run.wakeUps = backend.wakeUps;
  return run;
}

TEST(TimeBatching, WakingOnlyAtTheDeadlinesPlaysExactlyAsWakingAtEveryRetrace) {
  // Keys in play (two within one retrace), one that ends the wait for a key long after it began,
  // and keys after it.
  const std::vector<KeyArrival> keys = {
      {milliseconds(150), 'a'},  {milliseconds(400), 'b'},  {milliseconds(401), 'c'},
      {milliseconds(900), 'd'},  {milliseconds(6000), 'e'}, {milliseconds(6300), 'f'},
      {milliseconds(6302), 'g'},
  };
  const GameRun everyRetrace = runGame(false, keys);
  const GameRun batched = runGame(true, keys);
  EXPECT_EQ(batched.trace, everyRetrace.trace);
  EXPECT_EQ(batched.shows, everyRetrace.shows);
  // The run is a real one: every key was seen, and the batched one slept far less often.
  int keysPolled = 0;
  for (const std::string& line : everyRetrace.trace) keysPolled += line.ends_with(" 0") ? 0 : 1;
  EXPECT_EQ(keysPolled, 7);
  EXPECT_LT(batched.wakeUps * 2, everyRetrace.wakeUps);
}

TEST(TimeBatching, SleepingThroughQuietPollsPlaysExactlyAsWakingAtEveryRetrace) {
  // Keys at and around retraces, two close together, during and after the wait for a key.
  const std::vector<KeyArrival> keys = {
      {milliseconds(150), 'a'},  {milliseconds(400), 'b'},  {milliseconds(401), 'c'},
      {milliseconds(900), 'd'},  {milliseconds(2000), 'h'}, {milliseconds(6000), 'e'},
      {milliseconds(6300), 'f'}, {milliseconds(6302), 'g'},
  };
  const GameRun everyRetrace = runGame(false, keys, true);
  const GameRun batched = runGame(true, keys, false);
  const GameRun quiet = runGame(true, keys, true);
  EXPECT_EQ(quiet.trace, everyRetrace.trace);
  EXPECT_EQ(quiet.shows, everyRetrace.shows);
  int keysPolled = 0;
  for (const std::string& line : quiet.trace) keysPolled += line.ends_with(" 0") ? 0 : 1;
  EXPECT_EQ(keysPolled, 8);
  // Polling at every retrace wakes the batched backend at each; quiet polls it sleeps through.
  EXPECT_LT(quiet.wakeUps * 3, batched.wakeUps) << quiet.wakeUps << " " << batched.wakeUps;
}

TEST(TimeBatching, AKeyArrivingDuringQuietPollsIsSeenByTheFirstPollAfterIt) {
  // The game polls once a retrace and says the next 20 passes are quiet; a key arriving around
  // the seventh retrace is seen by the poll just after the retrace it did not come later than.
  struct Case {
    const char* name;
    Nanoseconds fromSeventhRetrace;
    int seenByPoll;
  };
  const std::array cases = {
      Case{.name = "well before", .fromSeventhRetrace = milliseconds(-5), .seenByPoll = 8},
      Case{.name = "just before", .fromSeventhRetrace = Nanoseconds(-1), .seenByPoll = 8},
      Case{.name = "at the moment", .fromSeventhRetrace = Nanoseconds(0), .seenByPoll = 8},
      Case{.name = "just after", .fromSeventhRetrace = Nanoseconds(1), .seenByPoll = 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine machine;
    machine.vga.setMode(platform::kMode320x200x256);
    uint64_t seventh = 0;
    for (int i = 0; i < 7; ++i) {
      seventh = platform::Clock::nextRetraceAfter(seventh, machine.vga.mode().linesPerFrame);
    }
    const Nanoseconds arrival =
        Nanoseconds(static_cast<int64_t>(seventh * 1000000000 / platform::kPitHz)) +
        c.fromSeventhRetrace;
    FakeWallBackend backend(true, {{arrival, 'k'}});
    platform::AttachedMachine attached(machine, backend);
    ASSERT_EQ(kit::testVideoMode(platform::kMode320x200x256, 2), 1);
    ASSERT_EQ(machine.clock.now(), 0u);
    kit::expectQuietRetraces(20);
    int seenBy = 0;
    const int wakeUpsBefore = backend.wakeUps;
    for (int poll = 1; poll <= 20 && seenBy == 0; ++poll) {
      if (kit::pollKey().ascii == 'k') seenBy = poll;
      kit::setVisualPage(static_cast<int16_t>(poll % 2));  // the same blank picture again
    }
    EXPECT_EQ(seenBy, c.seenByPoll);
    // Retrace by retrace it would be one wake-up a poll.
    EXPECT_LE(backend.wakeUps - wakeUpsBefore, 4)
        << "the first picture, the key, the retrace it is taken at and the poll's own";
  }
}

TEST(TimeBatching, AKeyArrivingBetweenTwoDeadlinesIsSeenByTheFirstPollAfterIt) {
  // Between the polls the game waits five ticks with nothing new to show: the batched backend
  // sleeps through them in one go.
  const uint64_t secondPoll = 5 * platform::kCyclesPerTick;
  struct Case {
    const char* name;
    Nanoseconds fromSecondPoll;  // the key's arrival, against the wall time of the second poll
    int seenByPoll;
  };
  const std::array cases = {
      Case{.name = "well before", .fromSecondPoll = milliseconds(-150), .seenByPoll = 2},
      Case{.name = "just before", .fromSecondPoll = Nanoseconds(-1), .seenByPoll = 2},
      Case{.name = "at the moment", .fromSecondPoll = Nanoseconds(0), .seenByPoll = 2},
      Case{.name = "just after", .fromSecondPoll = Nanoseconds(1), .seenByPoll = 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine machine;
    machine.vga.setMode(platform::kMode320x200x256);
    const Nanoseconds arrival =
        Nanoseconds(static_cast<int64_t>(secondPoll * 1000000000 / platform::kPitHz)) +
        c.fromSecondPoll;
    FakeWallBackend backend(true, {{arrival, 'k'}});
    platform::AttachedMachine attached(machine, backend);
    ASSERT_EQ(kit::testVideoMode(platform::kMode320x200x256, 2), 1);
    int seenBy = 0;
    for (int poll = 1; poll <= 3; ++poll) {
      if (kit::pollKey().ascii == 'k') {
        seenBy = poll;
        EXPECT_GE(backend.wallClock(), arrival);
        EXPECT_GE(backend.wallTimeOfCycles(machine.clock.now()), arrival);
      }
      kit::waitTicks(5);
    }
    EXPECT_EQ(seenBy, c.seenByPoll);
    // Waking retrace by retrace would take about 26 wake-ups for each wait.
    EXPECT_LE(backend.wakeUps, 1 + 3 + 1) << "the first picture, each wait's end and the key";
  }
}

}  // namespace
