/*
 * Holds the one GameState record, and a reset that value-initializes it together with the wells,
 * patterns, next-piece queue, rule hooks, wave loop, observers, high-score table and both sound
 * sequences.
 */
#include "game/game_state.h"

#include "game/wave_loop.h"
#include "game/wells.h"
#include "screens/high_scores.h"
#include "sound/sounds.h"

GameState gameState;

void resetGameGlobals() {
  gameState = GameState{};
  for (Well& well : wells) well = Well{};
  for (PiecePattern& pattern : patterns) pattern = PiecePattern{};
  for (int16_t& shape : nextQueue) shape = 0;
  ruleHooks = RuleHooks{};
  waveLoop = WaveLoopState{};
  gameObservers = GameObservers{};
  highScoreTable = HighScoreTable{};
  for (int16_t& word : rowClearedSequence) word = 0;
  for (int16_t& word : levelStartSequence) word = 0;
}
