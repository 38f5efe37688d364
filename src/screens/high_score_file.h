#pragma once

#include <filesystem>

#include "screens/player_choices.h"

// The high-score table kept in a file between runs (the player's choice high_scores = saved).
// Every problem is one line on standard error; the game goes on with the table it has.
class HighScoreFile final : public HighScoreKeeper {
 public:
  // high_scores.txt in the player's data folder; an empty path keeps nothing.
  static std::filesystem::path defaultPath();
  explicit HighScoreFile(std::filesystem::path path) : path_(std::move(path)) {}

  // A damaged file is set aside (renamed to end in .damaged) and the table left as it is.
  void restore(HighScoreTable& table) override;
  // Written whole or not at all.
  void keep(const HighScoreTable& table) override;

 private:
  std::filesystem::path path_;
};
