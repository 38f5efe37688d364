#pragma once

#include <optional>
#include <string_view>

#include "platform/pc/keyboard.h"

namespace platform {

// A browser key press as a PC key. `code` is KeyboardEvent.code, the key's place ("KeyZ",
// "Numpad4", "F1"); `key` is the character it types on the player's layout, or empty.
// Keys go by place, except that a letter key types the letter its label shows, so that S, Q, Y, N
// and a typed name mean what the player reads on any layout; Z and X, which choose the well to the
// left and right, stay the left and right keys of the bottom row. A press with no code (from the
// page's name field) goes by its character: any printable ASCII character, as a US keyboard types
// it. Nothing for a key the PC lacks.
std::optional<KeyPress> pressForDomKey(std::string_view code, std::string_view key, bool shift,
                                       bool capsLock);

}  // namespace platform
