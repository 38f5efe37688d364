#include "bot/bot.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "game/entry.h"
#include "platform/pc/keyboard.h"
#include "rules/game_state.h"
#include "rules/rules_trial.h"
#include "rules/wells.h"

namespace {

struct Plan {
  int turns = 0;  // quarter turns still to make
  int moves = 0;  // columns to go: negative left, positive right
  int value = -1000000;
};

// Rises well w's piece with the game's own rising step until the step that stops it. That step
// is taken back and the piece stamped where it stood, so the rows it fills are still there to be
// counted rather than already cleared.
void riseUntilStopped(int16_t w) {
  for (;;) {
    const Well before = wells[w];
    const PiecePattern patternBefore = patterns[w];
    riseStep(w);
    if (wells[w].active == 0) {
      wells[w] = before;
      patterns[w] = patternBefore;
      stampPiece(w);
      return;
    }
  }
}

// How good well w's grid is: full rows count most, then holes behind overhangs, then depth.
int judgeGrid(int16_t w) {
  const Well& well = wells[w];
  int fullRows = 0;
  int holes = 0;
  int deepest = 0;
  for (int r = 1; r <= kWellRows; ++r) {
    int filled = 0;
    for (int c = 1; c <= kWellColumns; ++c) {
      if (well.cells[r][c] > 0) {
        ++filled;
        deepest = std::max(deepest, r);
      }
    }
    if (filled == kWellColumns) ++fullRows;
  }
  for (int c = 1; c <= kWellColumns; ++c) {
    bool below = false;  // a tile further down the column hides the empty cells above it
    for (int r = kWellRows; r >= 1; --r) {
      if (well.cells[r][c] > 0) {
        below = true;
      } else if (below) {
        ++holes;
      }
    }
  }
  return 1000 * fullRows - 40 * holes - 6 * deepest - (deepest >= 16 ? 500 : 0);
}

Plan bestPlan(int16_t w) {
  Plan best;
  for (int turns = 0; turns < 4; ++turns) {
    for (int moves = -3; moves <= 3; ++moves) {
      const RulesTrial trial;
      gameState.currentWell = w;
      for (int t = 0; t < turns; ++t) turnPiece();
      for (int m = 0; m < std::abs(moves); ++m) {
        if (moves < 0) {
          movePieceLeft();
        } else {
          movePieceRight();
        }
      }
      riseUntilStopped(w);
      // Fewer keys break ties: the piece keeps rising while they are typed.
      const int value = judgeGrid(w) - turns - std::abs(moves);
      if (value > best.value) best = Plan{turns, moves, value};
    }
  }
  return best;
}

platform::KeyCode named(const char* name) {
  return *platform::keyCodeFromName(name);
}

std::string nameOf(platform::KeyCode key) {
  if (key.ascii == platform::ascii::kSpace) return "Space";
  if (key.ascii == platform::ascii::kEnter) return "Enter";
  return std::string(1, static_cast<char>(key.ascii));
}

// Where the program stands when it waits for a key. The bot never opens help or the quit box, so
// during a game the first waiting read is the game-over sequence's, and after it come the name
// (in the text mode) and the table.
enum class WaitingAt { kMenu, kGame, kAfterGameOver };

constexpr const char* kBotName = "bot";  // typed in lower case; the table keeps it upper case

// What one attached bot keeps between keys; shared by its two player hooks and alive as long as
// the backend holds them.
struct BotPlayer {
  int games = 0;
  BotRecord ownRecord;  // used when the caller keeps no record
  BotRecord* record = &ownRecord;
  WaitingAt at = WaitingAt::kMenu;
  std::size_t nameCharsTyped = 0;
};

void noteKey(BotRecord& record, platform::KeyCode key, const std::string& prefix) {
  ++record.keysTyped;
  record.script.append(prefix).append(nameOf(key)).append("\n");
}

platform::KeyCode keyAtWaitingRead(const platform::Machine& machine, BotPlayer& bot) {
  switch (bot.at) {
    case WaitingAt::kMenu:
      if (bot.record->gamesStarted < bot.games) {
        ++bot.record->gamesStarted;
        bot.at = WaitingAt::kGame;
        return named("S");
      }
      return named("Q");
    case WaitingAt::kGame:
      bot.at = WaitingAt::kAfterGameOver;
      bot.nameCharsTyped = 0;
      return named("Enter");
    case WaitingAt::kAfterGameOver:
      if (machine.vga.mode().text) {
        const std::string_view name = kBotName;
        if (bot.nameCharsTyped < name.size()) {
          return platform::KeyCode{static_cast<uint8_t>(name[bot.nameCharsTyped++]), 0};
        }
        return named("Enter");
      }
      bot.at = WaitingAt::kMenu;
      return named("Enter");
  }
  return named("Enter");
}

}  // namespace

platform::KeyCode botChooseKey() {
  const int16_t current = gameState.currentWell;
  if (current < 1 || current > kWellCount) return {};
  if (wells[current].active != 1) {
    // Go to the newest piece: the one with the most rows still to rise.
    int16_t target = 0;
    for (int16_t w = 1; w <= kWellCount; ++w) {
      if (wells[w].active == 1 && (target == 0 || wells[w].y > wells[target].y)) target = w;
    }
    if (target == 0) return {};
    const int right = (target - current + kWellCount) % kWellCount;
    return right <= kWellCount / 2 ? named("X") : named("Z");
  }
  const Plan plan = bestPlan(current);
  if (plan.turns > 0) return named("5");
  if (plan.moves < 0) return named("4");
  if (plan.moves > 0) return named("6");
  return named("Space");
}

void attachBot(platform::HeadlessBackend& backend, int games, BotRecord* record) {
  auto bot = std::make_shared<BotPlayer>();
  bot->games = games;
  if (record != nullptr) {
    *record = BotRecord{};
    bot->record = record;
  }
  backend.onPoll([bot](platform::Machine& machine, uint64_t poll) {
    if (!machine.keys.empty()) return;
    const platform::KeyCode key = botChooseKey();
    if (key.ascii == 0 && key.scan == 0) return;
    machine.keys.push(key);
    std::string prefix = "@";  // built in steps: GCC 12 warns falsely about "@" + string at -O3
    prefix += std::to_string(poll);
    prefix += ':';
    noteKey(*bot->record, key, prefix);
  });
  backend.onAwaitKey([bot](platform::Machine& machine) {
    const platform::KeyCode key = keyAtWaitingRead(machine, *bot);
    machine.keys.push(key);
    noteKey(*bot->record, key, "");
    return true;
  });
}

std::string botKeyScript(uint16_t seed, int games) {
  platform::Machine machine;
  platform::HeadlessBackend backend(seed);
  BotRecord record;
  attachBot(backend, games, &record);
  runQuiventaOn(machine, backend);
  return record.script;
}
