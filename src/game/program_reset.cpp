/*
 * Puts the program's global records back to their value-initialized defaults, one assignment or
 * loop per record.
 */
#include "game/program_reset.h"

#include "game/wave_loop.h"
#include "rules/game_observers.h"
#include "rules/game_state.h"
#include "rules/wells.h"
#include "screens/high_scores.h"
#include "sound/sounds.h"

void resetProgramRecords() {
  gameState = GameState{};
  for (Well& well : wells) well = Well{};
  for (PiecePattern& pattern : patterns) pattern = PiecePattern{};
  for (int16_t& shape : nextQueue) shape = 0;
  ruleHooks = RuleHooks{};
  waveLoop = WaveLoopState{};
  highScoreTable = HighScoreTable{};
  for (int16_t& word : rowClearedSequence) word = 0;
  for (int16_t& word : levelStartSequence) word = 0;
}

void resetGameGlobals() {
  // The observers are cleared only here: resetProgramRecords leaves them as they are, so observers
  // set before a run survive that run's reset.
  resetProgramRecords();
  gameObservers = GameObservers{};
}
