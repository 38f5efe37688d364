// Keys at random through whole bot games: every key the game knows, keys held down, more keys at
// once than the BIOS buffer holds, keys during the opening and the game-over flashing. The rules'
// invariants hold at every keyboard pass and the score never falls within a game.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bot/bot.h"
#include "game/wave_loop.h"
#include "library_directory.h"
#include "platform/pc/keyboard.h"
#include "reliability_support.h"
#include "rules/game_state.h"
#include "rules/wells.h"

namespace {

using Event = reliability::WatchedBackend::Event;

std::vector<platform::KeyCode> keysNamed(std::initializer_list<const char*> names) {
  std::vector<platform::KeyCode> keys;
  for (const char* name : names) keys.push_back(*platform::keyCodeFromName(name));
  return keys;
}

// Every key some screen acts on, and a few that none does. Y, which ends a game from the quit
// box, and Q, which ends the program from the menu, are typed on their own terms.
const std::vector<platform::KeyCode> kKeys = keysNamed(
    {"S",  "s",   "V",   "v",     "F1",        "R",    "r",    "Z", "z",     "X",     "x",
     "8",  "Up",  "4",   "Left",  "5",         "2",    "Down", "6", "Right", "Space", "T",
     "t",  "Esc", "N",   "n",     "PgUp",      "PgDn", "H",    "P", ";",     "Home",  "End",
     "F2", "F10", "Tab", "Enter", "Backspace", "a",    "0",    "~"});

// The rules' invariants over the wells as they stand; empty when they hold.
std::string brokenInvariant() {
  std::ostringstream broken;
  for (int w = 1; w <= kWellCount; ++w) {
    const Well& well = wells[w];
    if (well.active == 1 && well.blocked == 1) broken << "well " << w << " rising and blocked; ";
    if (well.active == 1 &&
        (well.x < 1 || well.x > kWellColumns - 2 || well.y < 1 || well.y > kWellRows - 2)) {
      broken << "well " << w << " piece box at (" << well.x << ", " << well.y << "); ";
    }
    for (int r = 1; r <= kWellRows; ++r) {
      for (int c = 1; c <= kWellColumns; ++c) {
        if (well.cells[r][c] < 0 || well.cells[r][c] > 8) {
          broken << "well " << w << " cell (" << c << ", " << r << ") = " << well.cells[r][c]
                 << "; ";
        }
      }
    }
  }
  return broken.str();
}

struct AbuseRun {
  int status = -1;
  int gamesEnded = 0;
  int highestLevel = 0;
  uint64_t passes = 0;
  uint64_t randomKeys = 0;
  uint64_t bursts = 0;  // times more keys were typed at once than the buffer holds
  uint64_t keysLost = 0;
  std::vector<std::string> failures;  // the first few broken invariants
};

AbuseRun abuse(uint32_t seed, int games) {
  const gametest::LibraryDirectory library;
  reliability::ProgramUnderTest program;
  reliability::GameWatch watch;
  platform::HeadlessBackend& headless = program.backend.headless;
  std::mt19937 random(seed);
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  auto anyKey = [&] { return kKeys[random() % kKeys.size()]; };

  AbuseRun run;
  int32_t lastScore = -1;  // -1: no score seen yet in this game
  bool inGame = false;
  bool flashing = false;
  platform::KeyCode heldKey;
  int heldPolls = 0;
  auto fail = [&](const std::string& what) {
    if (run.failures.size() < 5) run.failures.push_back(what);
  };
  auto check = [&](const char* where) {
    const std::string broken = brokenInvariant();
    if (!broken.empty()) fail(std::string(where) + ": " + broken);
    if (gameState.score < lastScore) {
      fail(std::string(where) + ": score fell from " + std::to_string(lastScore) + " to " +
           std::to_string(gameState.score));
    }
    lastScore = gameState.score;
  };
  auto type = [&](platform::Machine& machine, platform::KeyCode key) {
    if (!machine.keys.push(key)) ++run.keysLost;
    ++run.randomKeys;
  };

  watch.afterRisingStep = [&] { check("after a rising step"); };
  gameObservers.gameEnded = [&] {
    ++watch.seen.gamesEnded;
    inGame = false;
    flashing = true;
    lastScore = -1;
  };
  // Keys while the opening plays and while the game-over pictures flash.
  program.backend.watch = [&](Event event, platform::Machine& machine) {
    if (event == Event::kAwaitKey) flashing = false;
    const bool opening = machine.polls == 0 && watch.seen.gamesEnded == 0 && !inGame;
    if (event == Event::kPassTime && (opening || flashing) && chance(20)) {
      const platform::KeyCode key = anyKey();
      if (key.ascii != 'Q' && key.ascii != 'q') type(machine, key);
    }
  };
  headless.onPoll([&](platform::Machine& machine, uint64_t) {
    inGame = true;
    ++run.passes;
    check("before a keyboard pass");
    if (heldPolls > 0) {
      --heldPolls;
      type(machine, heldKey);
    } else if (chance(1)) {
      ++run.bursts;
      for (int i = 0; i < 20; ++i) type(machine, anyKey());
    } else if (chance(2)) {
      heldKey = anyKey();
      heldPolls = static_cast<int>(random() % 30);
    } else if (chance(8)) {
      type(machine, anyKey());
    } else if (machine.keys.empty()) {
      const platform::KeyCode key = botChooseKey();
      if (key.ascii != 0 || key.scan != 0) machine.keys.push(key);
    }
  });
  headless.onAwaitKey([&](platform::Machine& machine) {
    if (watch.seen.gamesEnded >= games) {
      // Done: finish a name, pass the table, quit from the menu.
      machine.keys.push(*platform::keyCodeFromName(machine.vga.mode().text ? "Enter" : "Q"));
      return true;
    }
    if (machine.vga.mode().text) {
      // The name: letters, digits and Backspace, longer than the field, then Enter.
      type(machine, chance(4)    ? *platform::keyCodeFromName("Enter")
                    : chance(15) ? *platform::keyCodeFromName("Backspace")
                                 : platform::KeyCode{static_cast<uint8_t>('!' + random() % 94), 0});
      return true;
    }
    if (!inGame && chance(30)) {
      machine.keys.push(*platform::keyCodeFromName("S"));
      return true;
    }
    type(machine, anyKey());
    return true;
  });

  run.status = program.run();
  run.gamesEnded = watch.seen.gamesEnded;
  run.highestLevel = watch.seen.highestLevel;
  return run;
}

TEST(KeyboardAbuse, WholeGamesKeepTheRulesInvariantsWhateverIsTyped) {
  for (uint32_t seed : {1u, 2u}) {
    const AbuseRun run = abuse(seed, 1);
    // For docs/RELIABILITY.md (--gtest_output=xml shows them).
    const std::string tag = "seed" + std::to_string(seed) + "_";
    ::testing::Test::RecordProperty(tag + "passes", std::to_string(run.passes));
    ::testing::Test::RecordProperty(tag + "keys", std::to_string(run.randomKeys));
    ::testing::Test::RecordProperty(tag + "keys_lost", std::to_string(run.keysLost));
    ::testing::Test::RecordProperty(tag + "level", run.highestLevel);
    EXPECT_EQ(run.status, 0) << "seed " << seed;
    EXPECT_EQ(run.gamesEnded, 1) << "seed " << seed;
    EXPECT_GT(run.passes, 1000u) << "seed " << seed;
    EXPECT_GT(run.bursts, 0u) << "seed " << seed;
    EXPECT_GT(run.keysLost, 0u) << "seed " << seed;  // the buffer did overflow
    EXPECT_TRUE(run.failures.empty()) << "seed " << seed << ": " << run.failures.front();
  }
}

}  // namespace
