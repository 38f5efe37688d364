#include "platform/gamepad.h"

#include <string_view>

namespace platform {

namespace {

struct PadKey {
  PadButton button;
  KeyPress press;
  const char* name;
};

KeyPress letter(char lower) {
  return {PcKey::kLetter, lower, false, false};
}
KeyPress plain(PcKey key, char which = 0) {
  return {key, which, false, false};
}

// Every button gives one key: the menu's S, V, Q and F1; play's arrows, turn, send to the top,
// well choice, tile set and sound; the quit box's Y, N and Esc.
const PadKey kPadKeys[] = {
    {PadButton::kSouth, plain(PcKey::kSpace), "Space"},
    {PadButton::kEast, plain(PcKey::kDigit, '5'), "5"},
    {PadButton::kWest, letter('n'), "N"},
    {PadButton::kNorth, letter('y'), "Y"},
    {PadButton::kBack, plain(PcKey::kEscape), "Esc"},
    {PadButton::kGuide, plain(PcKey::kFunction, 1), "F1"},
    {PadButton::kStart, letter('s'), "S"},
    {PadButton::kLeftStick, letter('v'), "V"},
    {PadButton::kRightStick, letter('q'), "Q"},
    {PadButton::kLeftShoulder, letter('z'), "Z"},
    {PadButton::kRightShoulder, letter('x'), "X"},
    {PadButton::kLeftTrigger, letter('r'), "R"},
    {PadButton::kRightTrigger, letter('t'), "T"},
    {PadButton::kUp, plain(PcKey::kUp), "Up"},
    {PadButton::kDown, plain(PcKey::kDown), "Down"},
    {PadButton::kLeft, plain(PcKey::kLeft), "Left"},
    {PadButton::kRight, plain(PcKey::kRight), "Right"},
};

const PadKey* find(PadButton button) {
  for (const PadKey& key : kPadKeys) {
    if (key.button == button) return &key;
  }
  return nullptr;
}

// The characters the pad spells a name with, in the order Up steps through them.
constexpr std::string_view kSpelling = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";

KeyPress typed(char c) {
  if (c >= 'A' && c <= 'Z') return {PcKey::kLetter, static_cast<char>(c - 'A' + 'a'), true, false};
  if (c >= '0' && c <= '9') return plain(PcKey::kDigit, c);
  return plain(PcKey::kSpace);
}

}  // namespace

std::vector<KeyPress> PadKeys::pressed(PadButton button, bool textMode, int lineRoom) {
  if (textMode) return spell(button, lineRoom);
  letter_ = -1;
  const PadKey* key = find(button);
  if (key == nullptr) return {};
  return {key->press};
}

std::vector<KeyPress> PadKeys::spell(PadButton button, int lineRoom) {
  const int count = static_cast<int>(kSpelling.size());
  std::vector<KeyPress> presses;
  switch (button) {
    case PadButton::kUp:
    case PadButton::kDown:
      // A full line takes no new letter: the one the pad would then step is a kept one.
      if (letter_ < 0 && lineRoom <= 0) return presses;
      if (letter_ >= 0) presses.push_back(plain(PcKey::kBackspace));
      if (button == PadButton::kUp) {
        letter_ = (letter_ + 1) % count;
      } else {
        letter_ = letter_ <= 0 ? count - 1 : letter_ - 1;
      }
      presses.push_back(typed(kSpelling[static_cast<std::size_t>(letter_)]));
      return presses;
    case PadButton::kRight:
    case PadButton::kSouth:
      letter_ = -1;  // kept; the next Up or Down starts a new letter
      return presses;
    case PadButton::kLeft:
    case PadButton::kEast:
      letter_ = -1;
      presses.push_back(plain(PcKey::kBackspace));
      return presses;
    case PadButton::kStart:
      letter_ = -1;
      presses.push_back(plain(PcKey::kEnter));
      return presses;
    default:
      break;
  }
  const PadKey* key = find(button);
  if (key != nullptr) presses.push_back(key->press);
  return presses;
}

const char* padButtonKeyName(PadButton button) {
  const PadKey* key = find(button);
  return key != nullptr ? key->name : "";
}

}  // namespace platform
