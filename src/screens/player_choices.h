#pragma once

// What a player may choose beyond the original game, in the settings file. Both are off unless
// chosen, and then the game is exactly as it was.
struct PlayerChoices {
  // A key ends the opening's picture on view (the splash, the title or the credits, with its
  // fade); the key is used up and never reaches the menu.
  bool skippableOpening = false;
};

extern PlayerChoices playerChoices;
