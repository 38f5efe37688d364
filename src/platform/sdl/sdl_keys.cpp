/*
 * Translates SDL key symbols and game controller buttons into the platform's key and pad
 * descriptions. pressForKey reads Shift and Caps Lock from the modifier bits, then tries ranges of
 * key codes (letters, digits, keypad digits, F1 to F10), then single named keys, then the keypad
 * operators, and last any other printable ASCII code; a key matching none gives no value.
 * padButtonFor maps face, menu, stick, shoulder and direction buttons through a switch.
 */
#include "platform/sdl/sdl_keys.h"

#include <utility>

namespace platform {

std::optional<KeyPress> pressForKey(const SDL_Keysym& sym) {
  KeyPress press;
  press.shift = (sym.mod & KMOD_SHIFT) != 0;
  press.capsLock = (sym.mod & KMOD_CAPS) != 0;
  const SDL_Keycode code = sym.sym;
  if (code >= SDLK_a && code <= SDLK_z) {
    press.key = PcKey::kLetter;
    // SDL's letter key codes are the lowercase ASCII letters, so which holds 'a' to 'z' unshifted;
    // Shift and Caps Lock travel beside it in their own flags.
    press.which = static_cast<char>(code);
    return press;
  }
  if (code >= SDLK_0 && code <= SDLK_9) {
    press.key = PcKey::kDigit;
    press.which = static_cast<char>(code);
    return press;
  }
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9) {
    press.key = PcKey::kKeypad;
    // Keypad digit codes are not ASCII, so the offset from KP_1 is added to '1': KP_7 gives '1' +
    // 6 = '7'. KP_0 takes its own case in the switch below.
    press.which = static_cast<char>('1' + (code - SDLK_KP_1));
    return press;
  }
  if (code >= SDLK_F1 && code <= SDLK_F10) {
    press.key = PcKey::kFunction;
    // Function keys carry their number rather than a character: F1 gives 1 and F10 gives 10.
    press.which = static_cast<char>(1 + (code - SDLK_F1));
    return press;
  }
  switch (code) {
    case SDLK_KP_0:
      press.key = PcKey::kKeypad;
      press.which = '0';
      return press;
    case SDLK_SPACE:
      press.key = PcKey::kSpace;
      return press;
    case SDLK_ESCAPE:
      press.key = PcKey::kEscape;
      return press;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      press.key = PcKey::kEnter;
      return press;
    case SDLK_BACKSPACE:
      press.key = PcKey::kBackspace;
      return press;
    case SDLK_TAB:
      press.key = PcKey::kTab;
      return press;
    case SDLK_UP:
      press.key = PcKey::kUp;
      return press;
    case SDLK_DOWN:
      press.key = PcKey::kDown;
      return press;
    case SDLK_LEFT:
      press.key = PcKey::kLeft;
      return press;
    case SDLK_RIGHT:
      press.key = PcKey::kRight;
      return press;
    case SDLK_PAGEUP:
      press.key = PcKey::kPageUp;
      return press;
    case SDLK_PAGEDOWN:
      press.key = PcKey::kPageDown;
      return press;
    case SDLK_HOME:
      press.key = PcKey::kHome;
      return press;
    case SDLK_END:
      press.key = PcKey::kEnd;
      return press;
    case SDLK_INSERT:
      press.key = PcKey::kInsert;
      return press;
    case SDLK_DELETE:
      press.key = PcKey::kDelete;
      return press;
    default:
      break;
  }
  // The keypad's + - * / type their symbol whatever Shift says.
  constexpr std::pair<SDL_Keycode, char> kKeypadSymbols[] = {
      {SDLK_KP_PLUS, '+'}, {SDLK_KP_MINUS, '-'}, {SDLK_KP_MULTIPLY, '*'}, {SDLK_KP_DIVIDE, '/'}};
  for (const auto& [keypad, symbol] : kKeypadSymbols) {
    if (code != keypad) continue;
    press.key = PcKey::kSymbol;
    press.which = symbol;
    press.shift = false;
    return press;
  }
  // Punctuation keys: SDL names them by their unshifted ASCII character.
  if (code > ' ' && code < 0x7F) {
    // Space was taken by the switch, so this range starts just after it; a key such as ';' or '['
    // arrives as its own character with the Shift flag kept as read.
    press.key = PcKey::kSymbol;
    press.which = static_cast<char>(code);
    return press;
  }
  // Keys outside every case above, F11 and F12 among them, give nothing.
  return std::nullopt;
}

std::optional<PadButton> padButtonFor(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::kSouth;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::kEast;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::kWest;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::kNorth;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::kBack;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return PadButton::kGuide;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::kStart;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return PadButton::kLeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return PadButton::kRightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::kLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::kRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::kUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::kDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::kLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::kRight;
    // Any other button gives nothing; the triggers are axes in SDL and come in through axis motion
    // instead.
    default:
      return std::nullopt;
  }
}

}  // namespace platform
