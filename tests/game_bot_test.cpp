// The bot plays whole games headless; its games end, clear rows and reach later levels.

#include <gtest/gtest.h>

#include "bot/bot.h"
#include "bot/replay.h"
#include "game/entry.h"
#include "game/program_reset.h"
#include "game_test_support.h"

namespace {

struct BotGame {
  int status = -1;
  int gamesEnded = 0;
  int highestLevel = 0;
  int rowsCleared = 0;
  uint64_t steps = 0;
  BotRecord record;
};

BotGame playBotGames(uint16_t seed, int games) {
  BotGame result;
  resetGameGlobals();
  platform::Machine machine;
  platform::HeadlessBackend backend(seed);
  attachBot(backend, games, &result.record);
  // Rows cleared: a rising step adds 100 x level per row, 30 x level for a spawn attempt, and
  // the level bonus of 1000 comes before the first step of the next level.
  int32_t lastScore = 20;
  int lastLevel = 0;
  gameObservers.risingStepDone = [&] {
    ++result.steps;
    const int level = gameState.level;
    result.highestLevel = std::max(result.highestLevel, level);
    int32_t gain = gameState.score - lastScore - (lastLevel != 0 && level != lastLevel ? 1000 : 0);
    if (gain % (100 * level) != 0) gain -= 30 * level;
    result.rowsCleared += gain / (100 * level);
    lastScore = gameState.score;
    lastLevel = level;
  };
  gameObservers.gameEnded = [&] {
    ++result.gamesEnded;
    lastScore = 20;
    lastLevel = 0;
  };
  const ProgramEnd end = runQuiventaOn(machine, backend);
  result.status = end.byExit ? 100 + end.status : end.status;
  resetGameGlobals();
  return result;
}

TEST(Bot, PlaysGamesToTheirEndAndQuitsFromTheMenu) {
  gametest::LibraryDirectory library;
  const BotGame game = playBotGames(2024, 2);
  EXPECT_EQ(game.status, 0);
  EXPECT_EQ(game.gamesEnded, 2);
  EXPECT_EQ(game.record.gamesStarted, 2);
  EXPECT_GE(game.highestLevel, 2);
  EXPECT_GT(game.rowsCleared, 5);
}

}  // namespace
