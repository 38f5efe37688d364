#pragma once

#include <filesystem>

#include "screens/high_scores.h"
#include "screens/player_choices.h"

// The high-score table kept in a file between runs (the player's choice high_scores = saved).
// Other games may share the file: each save adds this run's new entries to what the file holds
// then. Every problem is one line on standard error; the game goes on with the table it has.
class HighScoreFile final : public HighScoreKeeper {
 public:
  // How long a save waits for another game to finish its own.
  static constexpr int kDefaultLockWaitMilliseconds = 2000;

  // high_scores.txt in the player's data folder; an empty path keeps nothing.
  static std::filesystem::path defaultPath();
  explicit HighScoreFile(std::filesystem::path path,
                         int lockWaitMilliseconds = kDefaultLockWaitMilliseconds);

  // A damaged file is set aside (renamed to end in .damaged) and the table left as it is.
  void restore(HighScoreTable& table) override;
  // Under the file's lock: the entries `table` gained since the last restore or save are sorted
  // into the file's table as the game sorts a new one in, and that is written whole. When the
  // lock cannot be had nothing is written, and the next save brings those entries too.
  void keep(const HighScoreTable& table) override;

 private:
  enum class Found { kNothing, kTable, kDamaged };
  // What the file holds now, read into `table`; `problem` says what is wrong with a damaged one.
  Found read(HighScoreTable& table, std::string& problem) const;
  // "the high scores in PATH are damaged (PROBLEM)": the start of every word about it.
  std::string damaged(const std::string& problem) const;
  void removeStaleTemporaries() const;

  std::filesystem::path path_;
  int lockWaitMilliseconds_;
  HighScoreTable known_;  // the game's table as last restored or saved
};
