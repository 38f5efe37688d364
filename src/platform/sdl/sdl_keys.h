#pragma once

#include <SDL.h>

#include <optional>

#include "platform/gamepad.h"
#include "platform/pc/keyboard.h"

namespace platform {

// The PC key an SDL key stands for; nothing for keys a PC keyboard's BIOS gives no code for.
std::optional<KeyPress> pressForKey(const SDL_Keysym& sym);
// The pad button an SDL game controller button stands for.
std::optional<PadButton> padButtonFor(SDL_GameControllerButton button);

}  // namespace platform
