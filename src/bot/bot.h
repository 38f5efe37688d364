#pragma once

#include <cstdint>
#include <string>

#include "platform/headless_backend.h"
#include "platform/pc/key_code.h"

// A simple player for headless runs: it picks the well with the newest rising piece, tries every
// turn and sideways move for the place that clears rows and leaves the fewest holes, steers the
// piece there and sends it up with Space. At the menu it starts games and finally quits; after a
// game it passes the game-over sequence and the table with Enter and gives its name as "bot".

struct BotRecord {
  int gamesStarted = 0;
  uint64_t keysTyped = 0;
  // The keys typed, as a key script ("@N:KEY" for polls, "KEY" for waiting reads).
  std::string script;
};

// Makes the bot the backend's player: it plays `games` games from the main menu, then quits.
// `record`, when given, is filled as it plays and must outlive the run.
void attachBot(platform::HeadlessBackend& backend, int games, BotRecord* record = nullptr);

// The keys the bot types in `games` games from the 16-bit `seed`, as a key script that replays
// them: what tests/golden/bot_game.keys holds for one game from seed 2024.
std::string botKeyScript(uint16_t seed, int games);

// The key the bot would press now for the game as it stands; ascii and scan 0 for none.
platform::KeyCode botChooseKey();
