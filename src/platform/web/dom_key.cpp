/*
 * Turns a browser key event's place code and typed character into a PC key press, or nothing when
 * the PC has no such key. A letter goes by the character it types, unless its code is KeyZ or
 * KeyX. A press with no code goes by its character, with pressTyping handling punctuation. Other
 * codes are matched by pattern (KeyA, Digit0, Numpad0, F1 to F10) and then against the two name
 * tables. Shift and Caps Lock pass through, except where a branch clears Shift.
 */
#include "platform/web/dom_key.h"

#include <cctype>

namespace platform {

namespace {

// One table entry; `which` holds the symbol typed for kSymbol entries and 0 for the rest.
struct NamedKey {
  std::string_view code;
  PcKey key;
  char which;
};

// KeyboardEvent.code names of the keys the game knows, other than letters, digits and F-keys.
constexpr NamedKey kNamedKeys[] = {
    {"Space", PcKey::kSpace, 0},
    {"Escape", PcKey::kEscape, 0},
    {"Enter", PcKey::kEnter, 0},
    {"NumpadEnter", PcKey::kEnter, 0},
    {"Backspace", PcKey::kBackspace, 0},
    {"Tab", PcKey::kTab, 0},
    {"ArrowUp", PcKey::kUp, 0},
    {"ArrowDown", PcKey::kDown, 0},
    {"ArrowLeft", PcKey::kLeft, 0},
    {"ArrowRight", PcKey::kRight, 0},
    {"PageUp", PcKey::kPageUp, 0},
    {"PageDown", PcKey::kPageDown, 0},
    {"Home", PcKey::kHome, 0},
    {"End", PcKey::kEnd, 0},
    {"Insert", PcKey::kInsert, 0},
    {"Delete", PcKey::kDelete, 0},
    {"Minus", PcKey::kSymbol, '-'},
    {"Equal", PcKey::kSymbol, '='},
    {"BracketLeft", PcKey::kSymbol, '['},
    {"BracketRight", PcKey::kSymbol, ']'},
    {"Backslash", PcKey::kSymbol, '\\'},
    {"Semicolon", PcKey::kSymbol, ';'},
    {"Quote", PcKey::kSymbol, '\''},
    {"Backquote", PcKey::kSymbol, '`'},
    {"Comma", PcKey::kSymbol, ','},
    {"Period", PcKey::kSymbol, '.'},
    {"Slash", PcKey::kSymbol, '/'},
};

// The keypad's + - * / type their symbol whatever Shift says.
constexpr NamedKey kKeypadSymbols[] = {{"NumpadAdd", PcKey::kSymbol, '+'},
                                       {"NumpadSubtract", PcKey::kSymbol, '-'},
                                       {"NumpadMultiply", PcKey::kSymbol, '*'},
                                       {"NumpadDivide", PcKey::kSymbol, '/'}};

// The key of a US keyboard that types punctuation `c`, with Shift where it needs it: a name
// field takes every character a keyboard could type.
std::optional<KeyPress> pressTyping(char c, KeyPress press) {
  // The strings line up by position: kShifted[i] is Shift on the key kPlain[i], and
  // kShiftedDigits[i] is Shift on digit i, so '?' (index 10) becomes '/' with Shift and '@' (index
  // 2) becomes digit '2' with Shift.
  constexpr std::string_view kPlain = "`-=[]\\;',./";
  constexpr std::string_view kShifted = "~_+{}|:\"<>?";
  constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";
  // Cleared first so that a plain symbol goes out without Shift, whatever the caller's flag said.
  press.shift = false;
  if (const std::size_t at = kPlain.find(c); at != std::string_view::npos) {
    press.key = PcKey::kSymbol;
    press.which = c;
  } else if (const std::size_t at = kShifted.find(c); at != std::string_view::npos) {
    press.key = PcKey::kSymbol;
    press.which = kPlain[at];
    press.shift = true;
  } else if (const std::size_t at = kShiftedDigits.find(c); at != std::string_view::npos) {
    press.key = PcKey::kDigit;
    press.which = static_cast<char>('0' + at);
    press.shift = true;
  } else {
    // Any character in none of the strings, such as a control character, gives no press.
    return std::nullopt;
  }
  return press;
}

bool isAsciiLetter(std::string_view text) {
  return text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0])) != 0;
}

}  // namespace

std::optional<KeyPress> pressForDomKey(std::string_view code, std::string_view key, bool shift,
                                       bool capsLock) {
  KeyPress press;
  press.shift = shift;
  press.capsLock = capsLock;
  // These two keep their place even where the layout types another letter there, so they skip the
  // label rule and reach the positional letter rule below.
  const bool positional = code == "KeyZ" || code == "KeyX";
  // On an AZERTY layout, code "KeyA" with key "q" gives the letter 'q'; an empty code is the name
  // field's press.
  if (!positional && isAsciiLetter(key) && (code.empty() || code.starts_with("Key"))) {
    press.key = PcKey::kLetter;
    // Stored in lower case; Shift and Caps Lock stay in the press.
    press.which = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
    return press;
  }
  if (code.empty() && key.size() == 1) {
    if (key[0] >= '0' && key[0] <= '9') {
      press.key = PcKey::kDigit;
      press.which = key[0];
      // Shift is cleared so the digit key gives the digit itself.
      press.shift = false;
      return press;
    }
    if (key[0] == ' ') {
      press.key = PcKey::kSpace;
      return press;
    }
    // For example, key "?" gives the symbol '/' with Shift, and key "é" gives nothing.
    return pressTyping(key[0], press);
  }
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    press.key = PcKey::kLetter;
    press.which = static_cast<char>(code[3] - 'A' + 'a');
    return press;
  }
  if (code.size() == 6 && code.starts_with("Digit") && std::isdigit(code[5]) != 0) {
    press.key = PcKey::kDigit;
    press.which = code[5];
    return press;
  }
  if (code.size() == 7 && code.starts_with("Numpad") && std::isdigit(code[6]) != 0) {
    press.key = PcKey::kKeypad;
    press.which = code[6];
    return press;
  }
  // Only "F1" to "F10" pass; "F10" yields the number 10 stored as a char value, not the characters
  // '1' and '0'.
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    int number = 0;
    for (char digit : code.substr(1)) {
      if (std::isdigit(static_cast<unsigned char>(digit)) == 0) return std::nullopt;
      number = number * 10 + (digit - '0');
    }
    // "F0", "F11" and "F12" give nothing.
    if (number < 1 || number > 10) return std::nullopt;
    press.key = PcKey::kFunction;
    press.which = static_cast<char>(number);
    return press;
  }
  // Numpad digits were matched above, so only named keys and main-row symbols are left for this
  // table.
  for (const NamedKey& named : kNamedKeys) {
    if (named.code != code) continue;
    press.key = named.key;
    press.which = named.which;
    return press;
  }
  for (const NamedKey& named : kKeypadSymbols) {
    if (named.code != code) continue;
    press.key = named.key;
    press.which = named.which;
    // Keypad symbols ignore Shift, unlike the main-row symbols above.
    press.shift = false;
    return press;
  }
  // Any code matched by no rule, such as "ControlLeft", is a key the PC lacks.
  return std::nullopt;
}

}  // namespace platform
