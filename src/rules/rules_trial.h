#pragma once

#include "rules/game_state.h"
#include "rules/wells.h"

// Lets a player think ahead with the game's own rules: while a trial lives, moves and rising
// steps can be made freely, silent and with no screen; when it ends, everything the rules write
// (game state, wells, patterns, queue, their hooks) is as it was before.
class RulesTrial {
 public:
  RulesTrial();
  ~RulesTrial();
  RulesTrial(const RulesTrial&) = delete;
  RulesTrial& operator=(const RulesTrial&) = delete;

 private:
  GameState state_;
  Well wells_[kWellCount + 1];
  PiecePattern patterns_[kWellCount + 1];
  int16_t nextQueue_[kQueueLength + 1];
  RuleHooks hooks_;
};
