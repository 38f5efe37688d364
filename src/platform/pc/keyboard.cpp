/*
 * Holds typed keys in a fixed ring buffer and turns key presses, and the names used in key
 * scripts, into PC keyboard reads. translateKey applies Shift, Caps Lock and Num Lock as a US PC
 * keyboard does. keyCodeFromName and keyNameOf map between names and codes, and keyNameOf finds
 * named keys by asking keyCodeFromName. Every code built here has a zero scan byte whenever its
 * ASCII byte is not zero.
 */
#include "platform/pc/keyboard.h"

#include <cctype>
#include <cstring>
#include <string>

namespace platform {

bool KeyBuffer::push(KeyCode key) {
  // A full buffer drops the new key and reports it with false; nothing already queued is lost.
  if (count_ == kCapacity) return false;
  // The tail is count_ slots past head_, wrapping round; with head_ on the last slot and count_ at
  // 1, the key lands in slot 0.
  keys_[(head_ + count_) % kCapacity] = key;
  ++count_;
  return true;
}

std::optional<KeyCode> KeyBuffer::pop() {
  if (count_ == 0) return std::nullopt;
  const KeyCode key = keys_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return key;
}

namespace {

KeyCode character(char c) {
  return KeyCode{static_cast<uint8_t>(c), 0};
}
KeyCode extended(uint8_t scanCode) {
  return KeyCode{0, scanCode};
}

// US layout: each symbol key with its shifted character.
char shiftedSymbol(char c) {
  static constexpr const char* kPlain = "`-=[]\\;',./";
  static constexpr const char* kShifted = "~_+{}|:\"<>?";
  // strchr would match the terminator for a zero byte, hence the c != 0 test. A character not in
  // the list comes back unchanged, and '[' becomes '{'.
  const char* at = std::strchr(kPlain, c);
  return (c != 0 && at != nullptr) ? kShifted[at - kPlain] : c;
}

char shiftedDigit(char c) {
  static constexpr const char* kShifted = ")!@#$%^&*(";
  // Only called with '0' to '9'; '1' gives '!' and '0' gives ')'.
  return kShifted[c - '0'];
}

// The keypad's cursor meanings, used when Num Lock is off: 7 Home, 8 Up, 9 PgUp, 4 Left, 6 Right,
// 1 End, 2 Down, 3 PgDn, 0 Insert; 5 gives nothing.
std::optional<KeyCode> keypadCursor(char digit) {
  static constexpr uint8_t kScans[10] = {
      scan::kInsert, scan::kEnd,  scan::kDown, scan::kPageDown, scan::kLeft, 0,
      scan::kRight,  scan::kHome, scan::kUp,   scan::kPageUp};
  // The digit indexes the table directly; the entry for 5 is 0, meaning no key.
  const uint8_t code = kScans[digit - '0'];
  if (code == 0) return std::nullopt;
  return extended(code);
}

}  // namespace

std::optional<KeyCode> translateKey(const KeyPress& press, bool numLock) {
  switch (press.key) {
    case PcKey::kLetter: {
      if (press.which < 'a' || press.which > 'z') return std::nullopt;
      // A capital comes only from exactly one of Shift and Caps Lock, so Shift with Caps Lock on
      // types 'a'.
      const bool upper = press.shift != press.capsLock;
      return character(upper ? static_cast<char>(press.which - 'a' + 'A') : press.which);
    }
    case PcKey::kDigit:
      if (press.which < '0' || press.which > '9') return std::nullopt;
      // Caps Lock has no effect on digits; Shift gives the symbol above them.
      return character(press.shift ? shiftedDigit(press.which) : press.which);
    case PcKey::kKeypad:
      if (press.which < '0' || press.which > '9') return std::nullopt;
      // Shift inverts Num Lock on the keypad, as on a PC.
      if (numLock != press.shift) return character(press.which);
      // Reached with Num Lock off and no Shift, or with Num Lock on and Shift held; this gives the
      // cursor meaning, or nothing for 5.
      return keypadCursor(press.which);
    case PcKey::kSymbol:
      // Space and control codes are not symbol keys; only '!' to '~' pass.
      if (press.which <= ' ' || press.which > '~') return std::nullopt;
      return character(press.shift ? shiftedSymbol(press.which) : press.which);
    case PcKey::kSpace:
      return character(' ');
    case PcKey::kEscape:
      return character(static_cast<char>(ascii::kEscape));
    case PcKey::kEnter:
      return character(static_cast<char>(ascii::kEnter));
    case PcKey::kBackspace:
      return character(static_cast<char>(ascii::kBackspace));
    case PcKey::kTab:
      return character(static_cast<char>(ascii::kTab));
    case PcKey::kUp:
      return extended(scan::kUp);
    case PcKey::kDown:
      return extended(scan::kDown);
    case PcKey::kLeft:
      return extended(scan::kLeft);
    case PcKey::kRight:
      return extended(scan::kRight);
    case PcKey::kPageUp:
      return extended(scan::kPageUp);
    case PcKey::kPageDown:
      return extended(scan::kPageDown);
    case PcKey::kHome:
      return extended(scan::kHome);
    case PcKey::kEnd:
      return extended(scan::kEnd);
    case PcKey::kInsert:
      return extended(scan::kInsert);
    case PcKey::kDelete:
      return extended(scan::kDelete);
    case PcKey::kFunction:
      // Only F1 to F10 are accepted; F3 becomes scan code kF1 + 2.
      if (press.which < 1 || press.which > 10) return std::nullopt;
      return extended(static_cast<uint8_t>(scan::kF1 + press.which - 1));
  }
  return std::nullopt;
}

namespace {

struct Named {
  std::string_view name;
  KeyCode code;
};

}  // namespace

std::optional<KeyCode> keyCodeFromName(std::string_view name) {
  static constexpr Named kNames[] = {
      {"Esc", {ascii::kEscape, 0}},   {"Space", {ascii::kSpace, 0}},
      {"Enter", {ascii::kEnter, 0}},  {"Backspace", {ascii::kBackspace, 0}},
      {"Tab", {ascii::kTab, 0}},      {"Up", {0, scan::kUp}},
      {"Down", {0, scan::kDown}},     {"Left", {0, scan::kLeft}},
      {"Right", {0, scan::kRight}},   {"PgUp", {0, scan::kPageUp}},
      {"PgDn", {0, scan::kPageDown}}, {"Home", {0, scan::kHome}},
      {"End", {0, scan::kEnd}},       {"Ins", {0, scan::kInsert}},
      {"Del", {0, scan::kDelete}},
  };
  for (const Named& named : kNames) {
    if (named.name == name) return named.code;
  }
  // A lone "F" skips this block and names the letter. "F0" and "F11" pass the length test but fail
  // the range check, and "Fx" fails the digit test; all of them give no key.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int number = 0;
    for (char c : name.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      number = number * 10 + (c - '0');
    }
    if (number < 1 || number > 10) return std::nullopt;
    return KeyCode{0, static_cast<uint8_t>(scan::kF1 + number - 1)};
  }
  // Any other single printable character is its own code, so "a" gives ASCII 'a' with no shift
  // applied.
  if (name.size() == 1 && name[0] > ' ' && name[0] <= '~') return character(name[0]);
  return std::nullopt;
}

std::optional<std::string> keyNameOf(KeyCode key) {
  // A printable character names itself; alone, '@' and '~' are keys, not timed tokens.
  if (key.scan == 0 && key.ascii > ' ' && key.ascii <= '~') {
    return std::string(1, static_cast<char>(key.ascii));
  }
  static constexpr std::string_view kCandidates[] = {"Esc",  "Space", "Enter", "Backspace", "Tab",
                                                     "Up",   "Down",  "Left",  "Right",     "PgUp",
                                                     "PgDn", "Home",  "End",   "Ins",       "Del"};
  // The search goes through keyCodeFromName, so each name returned here parses back to the same
  // code. The space key reaches this point because the test above excludes ' ', and it gets
  // "Space".
  for (std::string_view name : kCandidates) {
    if (keyCodeFromName(name) == key) return std::string(name);
  }
  // F1 to F10 are named from the scan code, so kF1 + 4 gives "F5".
  if (key.ascii == 0 && key.scan >= scan::kF1 && key.scan < scan::kF1 + 10) {
    std::string name(1, 'F');
    name += std::to_string(key.scan - scan::kF1 + 1);
    return name;
  }
  return std::nullopt;
}

}  // namespace platform
