/*
 * Checks how a browser key press becomes the PC key code the game reads. Each case goes first
 * through pressForDomKey, which takes the DOM code, the key string and the Shift and Caps Lock
 * state, and then through translateKey with a Num Lock flag. An empty code stands for a name
 * field's typed character. Codes and characters the PC keyboard lacks must give nothing at all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/key_code.h"
#include "platform/pc/keyboard.h"
#include "platform/web/dom_key.h"

namespace {

using platform::KeyCode;

// What the game reads for a browser key press, with Num Lock on as the game sets it unless said.
std::optional<KeyCode> typed(std::string_view code, std::string_view key, bool shift = false,
                             bool capsLock = false, bool numLock = true) {
  const std::optional<platform::KeyPress> press =
      platform::pressForDomKey(code, key, shift, capsLock);
  // When the DOM step gives no press, translation is never reached, so the result is empty rather
  // than a zero code.
  if (!press) return std::nullopt;
  // Num Lock matters only here: "Numpad4" types '4' with it on and the Left arrow's scan code with
  // it off.
  return platform::translateKey(*press, numLock);
}

// In the expected KeyCode the first value is the character and the second the scan code; a key
// that has one of them leaves the other zero, as {'s', 0} and {0, scan::kF1} show.
struct Case {
  const char* what;
  std::string_view code;
  std::string_view key;
  bool shift;
  bool capsLock;
  bool numLock;
  KeyCode expected;
};

// The layout rows pin down which of the code and the key string decides the letter, so any change
// to letter mapping must keep every one of them passing.
TEST(DomKey, BrowserKeysReachTheGameAsThePcKeysOfTheirPlace) {
  const Case cases[] = {
      {"a letter", "KeyS", "s", false, false, true, {'s', 0}},
      {"a letter with Shift", "KeyS", "S", true, false, true, {'S', 0}},
      {"a letter with Caps Lock", "KeyS", "S", false, true, true, {'S', 0}},
      {"a letter on a layout without Latin letters", "KeyQ", "й", false, false, true, {'q', 0}},
      {"AZERTY: the key labelled Q types q", "KeyA", "q", false, false, true, {'q', 0}},
      {"AZERTY: the bottom row's left key is Z", "KeyZ", "w", false, false, true, {'z', 0}},
      {"QWERTZ: the bottom row's left key is Z", "KeyZ", "y", false, false, true, {'z', 0}},
      {"X stays where it is", "KeyX", "x", false, false, true, {'x', 0}},
      {"the top row's digits", "Digit7", "7", false, false, true, {'7', 0}},
      {"AZERTY's top row types digits", "Digit7", "è", false, false, true, {'7', 0}},
      {"the keypad with Num Lock on", "Numpad4", "4", false, false, true, {'4', 0}},
      {"the keypad with Num Lock off",
       "Numpad4",
       "",
       false,
       false,
       false,
       {0, platform::scan::kLeft}},
      {"the keypad's plus ignores Shift", "NumpadAdd", "+", true, false, true, {'+', 0}},
      {"the keypad's Enter", "NumpadEnter", "", false, false, true, {platform::ascii::kEnter, 0}},
      {"F1", "F1", "", false, false, true, {0, platform::scan::kF1}},
      {"an arrow", "ArrowUp", "", false, false, true, {0, platform::scan::kUp}},
      {"Page Down", "PageDown", "", false, false, true, {0, platform::scan::kPageDown}},
      {"Escape", "Escape", "", false, false, true, {platform::ascii::kEscape, 0}},
      {"Space", "Space", " ", false, false, true, {platform::ascii::kSpace, 0}},
      {"Backspace", "Backspace", "", false, false, true, {platform::ascii::kBackspace, 0}},
      {"a punctuation key", "Comma", ",", false, false, true, {',', 0}},
      {"a name field's capital", "", "A", true, false, true, {'A', 0}},
      {"a name field's digit", "", "3", false, false, true, {'3', 0}},
      {"a name field's space", "", " ", false, false, true, {platform::ascii::kSpace, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(typed(c.code, c.key, c.shift, c.capsLock, c.numLock), c.expected) << c.what;
  }
}

// Runs over all 95 characters from ' ' to '~' with an empty code, passing Shift only for capitals;
// each must come back as its own ASCII value with scan code 0.
TEST(DomKey, TheNameFieldTypesEveryPrintableCharacter) {
  for (int c = ' '; c <= '~'; ++c) {
    const std::string key(1, static_cast<char>(c));
    const bool upper = c >= 'A' && c <= 'Z';
    EXPECT_EQ(typed("", key, upper), (KeyCode{static_cast<uint8_t>(c), 0})) << key;
  }
}

// Function keys past F10, modifier and media keys, the keypad's decimal point and codes with a
// malformed tail such as "Key" or "KeyAB" must all give no press.
TEST(DomKey, KeysThePcLacksTypeNothing) {
  for (std::string_view code : {"F11", "F12", "F13", "F0", "Fx", "MetaLeft", "ShiftLeft",
                                "AudioVolumeUp", "NumpadDecimal", "Key", "KeyAB", "Digit"}) {
    EXPECT_EQ(typed(code, ""), std::nullopt) << code;
  }
  for (std::string_view key : {"é", "\x7f", "\t", "😀"})
    EXPECT_EQ(typed("", key), std::nullopt) << key;
  EXPECT_EQ(typed("", ""), std::nullopt);
}

}  // namespace
