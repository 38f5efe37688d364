#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bot/bot.h"
#include "game/entry.h"
#include "game/program_reset.h"
#include "game/wave_loop.h"
#include "library/library_file.h"
#include "mkres/artwork.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "resfile/library_writer.h"
#include "rules/game_state.h"
#include "rules/wells.h"

// Helpers for the tests that abuse the program: damaged libraries, the window closed anywhere,
// keys typed at random, long play. One place for the lead to adapt.
namespace reliability {

// The game's pictures as library entries, in the order mkres writes them, drawn once.
inline const std::vector<resfile::LibraryEntry>& gameEntries() {
  static const std::vector<resfile::LibraryEntry> entries = [] {
    std::vector<resfile::LibraryEntry> all;
    for (const mkres::Picture& picture : mkres::drawAllPictures()) {
      resfile::LibraryEntry entry;
      entry.name = resfile::upperCase(picture.name);
      entry.data = mkres::encodePicture(picture);
      all.push_back(std::move(entry));
    }
    return all;
  }();
  return entries;
}

// Where in the library file entry `index` starts (its header).
inline std::size_t entryOffset(std::size_t index) {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < index; ++i) offset += 128 + gameEntries()[i].data.size();
  return offset;
}

// Writes `bytes` as the image library in the current directory.
inline void writeLibraryHere(const std::vector<uint8_t>& bytes) {
  std::ofstream file(kGameLibraryFileName, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The backend the program runs on, wrapped so that a test sees every wait, retrace and poll as
// it happens, and can end the run there as a closed window does (ProgramExit, status 0).
class WatchedBackend final : public platform::Backend {
 public:
  enum class Event { kPassTime, kRetrace, kAwaitKey, kPoll };
  // Called before the event reaches the headless backend; may throw ProgramExit.
  std::function<void(Event, platform::Machine&)> watch;

  platform::HeadlessBackend headless{0x1234};

  bool openDisplay(platform::Machine& machine) override { return headless.openDisplay(machine); }
  int64_t calendarSeconds() override { return headless.calendarSeconds(); }
  void passTime(platform::Machine& machine, uint64_t cycles) override {
    if (watch) watch(Event::kPassTime, machine);
    headless.passTime(machine, cycles);
  }
  void retrace(platform::Machine& machine) override {
    if (watch) watch(Event::kRetrace, machine);
    headless.retrace(machine);
  }
  void awaitKey(platform::Machine& machine) override {
    if (watch) watch(Event::kAwaitKey, machine);
    headless.awaitKey(machine);
  }
  void beforePoll(platform::Machine& machine, uint64_t poll) override {
    if (watch) watch(Event::kPoll, machine);
    headless.beforePoll(machine, poll);
  }
};

// The whole program as main() runs it, on a fresh machine and fresh globals: the exit status,
// also when the run ends by ProgramExit (a closed window, or keys run out).
class ProgramUnderTest {
 public:
  ProgramUnderTest() { resetGameGlobals(); }
  ~ProgramUnderTest() { resetGameGlobals(); }
  ProgramUnderTest(const ProgramUnderTest&) = delete;
  ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

  int run() {
    const ProgramEnd end = runQuiventaOn(machine, backend);
    endedByExit = end.byExit;
    return end.status;
  }

  platform::Machine machine;
  WatchedBackend backend;
  bool endedByExit = false;
};

// Every well blocked: the game ends at the next keyboard pass, as when the player is beaten.
inline void blockEveryWell() {
  for (int w = 1; w <= kWellCount; ++w) {
    wells[w].active = 0;
    wells[w].blocked = 1;
  }
}

// What a run of whole games did, seen through the game's observers.
struct GamesSeen {
  int gamesEnded = 0;
  int highestLevel = 0;
  int tablesShown = 0;
};

// Counts games, levels and tables for as long as it lives.
class GameWatch {
 public:
  GameWatch() {
    gameObservers.risingStepDone = [this] {
      seen.highestLevel = std::max<int>(seen.highestLevel, gameState.level);
      if (afterRisingStep) afterRisingStep();
    };
    gameObservers.gameEnded = [this] { ++seen.gamesEnded; };
    gameObservers.highScoresShown = [this] { ++seen.tablesShown; };
  }
  ~GameWatch() { gameObservers = GameObservers{}; }
  GameWatch(const GameWatch&) = delete;
  GameWatch& operator=(const GameWatch&) = delete;

  GamesSeen seen;
  std::function<void()> afterRisingStep;
};

}  // namespace reliability
