#pragma once

#include <vector>

#include "platform/pc/keyboard.h"

namespace platform {

// The buttons of a game controller, named by their place (south is A on most pads), with the two
// triggers counted as buttons.
enum class PadButton {
  kSouth,
  kEast,
  kWest,
  kNorth,
  kBack,
  kGuide,
  kStart,
  kLeftStick,
  kRightStick,
  kLeftShoulder,
  kRightShoulder,
  kLeftTrigger,
  kRightTrigger,
  kUp,
  kDown,
  kLeft,
  kRight,
};

// Turns pad buttons into the key presses a keyboard would make, so the game hears the pad as
// keys. One fixed mapping (see kPadKeys in gamepad.cpp and the help pages), except at the name
// prompt of the text mode, where the pad spells: Up and Down step the letter in place, Right or
// South keeps it and starts the next, Left or East takes one back, Start ends the line. A new
// letter starts only while the line has room (`lineRoom`, the characters it still takes), so
// that stepping a letter never takes back one already kept.
class PadKeys {
 public:
  std::vector<KeyPress> pressed(PadButton button, bool textMode, int lineRoom);

 private:
  std::vector<KeyPress> spell(PadButton button, int lineRoom);

  int letter_ = -1;  // the letter being chosen at the name prompt, -1 for none
};

// The key a pad button stands for outside the name prompt, for the help pages and the README.
const char* padButtonKeyName(PadButton button);

}  // namespace platform
