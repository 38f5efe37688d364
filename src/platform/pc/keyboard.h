#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/key_code.h"

namespace platform {

// The BIOS type-ahead buffer: 15 keys; a key typed into a full buffer is lost, as on a PC.
class KeyBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;

  bool push(KeyCode key);  // false when the buffer was full and the key was dropped
  std::optional<KeyCode> pop();
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  void clear() { head_ = count_ = 0; }

 private:
  std::array<KeyCode, kCapacity> keys_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

// The physical keys the backends know, independent of any window system.
enum class PcKey {
  kLetter,  // with a letter 'a'..'z' alongside
  kDigit,   // top-row digit '0'..'9'
  kKeypad,  // keypad digit '0'..'9'; its cursor meaning applies when Num Lock is off
  kSymbol,  // a punctuation key, given by its unshifted character
  kSpace,
  kEscape,
  kEnter,
  kBackspace,
  kTab,
  kUp,
  kDown,
  kLeft,
  kRight,
  kPageUp,
  kPageDown,
  kHome,
  kEnd,
  kInsert,
  kDelete,
  kFunction,  // F1..F10, with its number alongside
};

struct KeyPress {
  PcKey key = PcKey::kLetter;
  char which = 0;  // the letter, digit, symbol or function-key number
  bool shift = false;
  bool capsLock = false;
};

// What the kit reports for a key press; nothing for a key the BIOS gives no code for.
std::optional<KeyCode> translateKey(const KeyPress& press, bool numLock);

// Names of the key-script language: a single character ("S", "y", "4") or one of
// Esc Space Enter Backspace Tab Up Down Left Right PgUp PgDn Home End Ins Del F1..F10.
std::optional<KeyCode> keyCodeFromName(std::string_view name);
// The name keyCodeFromName reads back as `key`; nothing for a code the language cannot name.
std::optional<std::string> keyNameOf(KeyCode key);

}  // namespace platform
