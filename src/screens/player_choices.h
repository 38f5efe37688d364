#pragma once

struct HighScoreTable;

// Where the high-score table is kept between runs. The rules hand the table over and take it
// back; what holds it (a file, for the desktop game) is none of their business.
class HighScoreKeeper {
 public:
  virtual ~HighScoreKeeper() = default;
  // Puts what was kept into `table`; leaves it as it is when nothing usable was kept.
  virtual void restore(HighScoreTable& table) = 0;
  virtual void keep(const HighScoreTable& table) = 0;
};

// What a player may choose beyond the original game, in the settings file. All are off unless
// chosen, and then the game is exactly as it was.
struct PlayerChoices {
  // A key ends the opening's picture on view (the splash, the title or the credits, with its
  // fade); the key is used up and never reaches the menu.
  bool skippableOpening = false;
  // The high-score table survives between runs through `highScoreKeeper`; else it lasts only
  // while the program runs.
  bool savedHighScores = false;
  HighScoreKeeper* highScoreKeeper = nullptr;
};

extern PlayerChoices playerChoices;
