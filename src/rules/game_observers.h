#pragma once

#include <functional>

// Where a replay, a test or a bot looks on without taking part. Empty by default; whoever fills
// it in empties it again.
struct GameObservers {
  std::function<void()> risingStepDone;   // after a rising step's keyboard passes
  std::function<void()> gameEnded;        // when a game ends, before the game-over sequence
  std::function<void()> highScoresShown;  // the table's rows are drawn; its key is not yet read
};
extern GameObservers gameObservers;
