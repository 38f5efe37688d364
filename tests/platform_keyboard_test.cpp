/*
 * Checks the PC keyboard layer three ways. translateKey turns a key press and the Num Lock state
 * into an optional KeyCode made of an ASCII byte and a scan byte. keyCodeFromName turns key-script
 * names into the same codes, and KeyBuffer queues codes first in, first out. Keys that carry a
 * character give that character with scan 0, while arrows, paging keys and function keys give
 * ASCII 0 and a scan byte. A press with no code, an unknown name, a pop from an empty buffer and a
 * push into a full one each give an empty or false result.
 */
#include <gtest/gtest.h>

#include "platform/pc/keyboard.h"

namespace {

using platform::KeyCode;
using platform::KeyPress;
using platform::PcKey;

// One table row: the label SCOPED_TRACE shows on failure, the press, the Num Lock state it is
// translated under, and the code it must give.
struct KeyCase {
  const char* name;
  KeyPress press;
  bool numLock;
  KeyCode expected;
};

// The rows pair keys whose ASCII byte equals another key's scan byte. Capital P puts 50h in the
// ASCII half and Down puts 50h in the scan half, so a game that tests both halves tells them
// apart. Shift flips Num Lock on the keypad, so a shifted keypad 6 with Num Lock on acts as Right,
// scan 4Dh.
TEST(KeyTranslation, KeysGiveTheCodesTheGameTestsFor) {
  const KeyCase cases[] = {
      {"F1 is scan 3Bh", {PcKey::kFunction, 1}, true, {0, 0x3B}},
      {"semicolon is ASCII 3Bh, scan 0", {PcKey::kSymbol, ';'}, true, {0x3B, 0}},
      {"capital P is ASCII 50h, not Down", {PcKey::kLetter, 'p', true}, true, {'P', 0}},
      {"capital H is ASCII 48h, not Up", {PcKey::kLetter, 'h', true}, true, {'H', 0}},
      {"Down arrow", {PcKey::kDown}, true, {0, 0x50}},
      {"Up arrow", {PcKey::kUp}, true, {0, 0x48}},
      {"Left arrow", {PcKey::kLeft}, true, {0, 0x4B}},
      {"Right arrow", {PcKey::kRight}, true, {0, 0x4D}},
      {"Page Up", {PcKey::kPageUp}, true, {0, 0x49}},
      {"Page Down", {PcKey::kPageDown}, true, {0, 0x51}},
      {"keypad 8 with Num Lock", {PcKey::kKeypad, '8'}, true, {'8', 0}},
      {"keypad 8 without Num Lock", {PcKey::kKeypad, '8'}, false, {0, 0x48}},
      {"keypad 2 without Num Lock", {PcKey::kKeypad, '2'}, false, {0, 0x50}},
      {"keypad 4 without Num Lock", {PcKey::kKeypad, '4'}, false, {0, 0x4B}},
      {"keypad 3 without Num Lock", {PcKey::kKeypad, '3'}, false, {0, 0x51}},
      {"shift inverts Num Lock on the keypad", {PcKey::kKeypad, '6', true}, true, {0, 0x4D}},
      {"lower-case letter", {PcKey::kLetter, 's'}, true, {'s', 0}},
      {"Caps Lock", {PcKey::kLetter, 'q', false, true}, true, {'Q', 0}},
      {"shift with Caps Lock", {PcKey::kLetter, 'q', true, true}, true, {'q', 0}},
      {"top-row digit", {PcKey::kDigit, '5'}, false, {'5', 0}},
      {"shifted digit", {PcKey::kDigit, '1', true}, true, {'!', 0}},
      {"Esc", {PcKey::kEscape}, true, {0x1B, 0}},
      {"Enter", {PcKey::kEnter}, true, {0x0D, 0}},
      {"Backspace", {PcKey::kBackspace}, true, {0x08, 0}},
      {"Space", {PcKey::kSpace}, true, {0x20, 0}},
      {"F10", {PcKey::kFunction, 10}, true, {0, 0x44}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto code = platform::translateKey(c.press, c.numLock);
    // ASSERT inside the loop ends the whole test at the first row without a code, and the rows
    // after it then go unchecked.
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, c.expected);
  }
}

// Three presses with no code: keypad 5 with Num Lock off, a function key past F10, and a letter
// press carrying a digit.
TEST(KeyTranslation, KeysWithoutACodeGiveNothing) {
  EXPECT_FALSE(platform::translateKey({PcKey::kKeypad, '5'}, false).has_value());
  EXPECT_FALSE(platform::translateKey({PcKey::kFunction, 11}, true).has_value());
  EXPECT_FALSE(platform::translateKey({PcKey::kLetter, '1'}, true).has_value());
}

TEST(KeyNames, ScriptNamesMapToTheSameCodes) {
  const struct {
    const char* name;
    KeyCode code;
  } cases[] = {{"Esc", {0x1B, 0}},    {"Space", {0x20, 0}}, {"Enter", {0x0D, 0}},
               {"Backspace", {8, 0}}, {"Up", {0, 0x48}},    {"Down", {0, 0x50}},
               {"Left", {0, 0x4B}},   {"Right", {0, 0x4D}}, {"PgUp", {0, 0x49}},
               {"PgDn", {0, 0x51}},   {"F1", {0, 0x3B}},    {"S", {'S', 0}},
               {"y", {'y', 0}},       {"4", {'4', 0}},      {";", {';', 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto code = platform::keyCodeFromName(c.name);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, c.code);
  }
  // Names are matched whole, so a longer spelling, F0, F11, a non-digit after F and an unknown
  // two-character name are all refused.
  for (const char* bad : {"", "Escape!", "F0", "F11", "Fx", "ab"}) {
    EXPECT_FALSE(platform::keyCodeFromName(bad).has_value()) << bad;
  }
}

// Fifteen pushes fill the buffer, and the sixteenth returns false and leaves the size at 15. The
// wrap loop pushes two codes and pops two, forty times, 80 codes in all, so the positions go round
// the ring many times. The largest value pushed is 139, which still fits in uint8_t.
TEST(KeyBuffer, HoldsFifteenKeysInOrderAndDropsTheSixteenth) {
  platform::KeyBuffer buffer;
  for (uint8_t i = 0; i < 15; ++i) EXPECT_TRUE(buffer.push({static_cast<uint8_t>('a' + i), 0}));
  EXPECT_FALSE(buffer.push({'z', 0}));
  EXPECT_EQ(buffer.size(), 15u);
  for (uint8_t i = 0; i < 15; ++i) EXPECT_EQ(buffer.pop()->ascii, 'a' + i);
  EXPECT_FALSE(buffer.pop().has_value());
  // The ring wraps without losing order.
  for (int round = 0; round < 40; ++round) {
    buffer.push({static_cast<uint8_t>(round), 0});
    buffer.push({static_cast<uint8_t>(round + 100), 0});
    EXPECT_EQ(buffer.pop()->ascii, round);
    EXPECT_EQ(buffer.pop()->ascii, round + 100);
  }
}

}  // namespace
