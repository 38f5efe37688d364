/*
 * Saves the rules' globals when a trial is made and writes them back when it is destroyed, so a
 * trial can change them freely.
 */
#include "rules/rules_trial.h"

#include <algorithm>
#include <iterator>

// state_ is copied here, before soundOn is zeroed below, so the destructor brings the player's
// sound setting back.
RulesTrial::RulesTrial() : state_(gameState), hooks_(ruleHooks) {
  std::copy(std::begin(wells), std::end(wells), wells_);
  std::copy(std::begin(patterns), std::end(patterns), patterns_);
  std::copy(std::begin(nextQueue), std::end(nextQueue), nextQueue_);
  // A trial must not reach the speaker or the screen.
  gameState.soundOn = 0;
  // With the hooks emptied, a row clear during the trial asks for no redraw.
  ruleHooks = RuleHooks{};
}

RulesTrial::~RulesTrial() {
  gameState = state_;
  std::copy(std::begin(wells_), std::end(wells_), wells);
  std::copy(std::begin(patterns_), std::end(patterns_), patterns);
  std::copy(std::begin(nextQueue_), std::end(nextQueue_), nextQueue);
  ruleHooks = hooks_;
}
