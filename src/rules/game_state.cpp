/*
 * Defines the shared game state and the score's wrapping addition.
 */
#include "rules/game_state.h"

GameState gameState;

void addToScore(int32_t points) {
  // Unsigned addition wraps modulo 2^32, so 2,147,483,647 + 100 gives -2,147,483,549.
  gameState.score =
      static_cast<int32_t>(static_cast<uint32_t>(gameState.score) + static_cast<uint32_t>(points));
}
