#pragma once

#include <cstdint>

namespace platform {

// One keyboard read: the ASCII byte and the scan byte. The scan byte is 0 whenever the ASCII byte
// is not 0, so letters and digits are told by ASCII and function and cursor keys by scan code.
struct KeyCode {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  friend bool operator==(const KeyCode&, const KeyCode&) = default;
};

// PC scan codes of the extended keys the game looks at.
namespace scan {
inline constexpr uint8_t kF1 = 0x3B;
inline constexpr uint8_t kHome = 0x47;
inline constexpr uint8_t kUp = 0x48;
inline constexpr uint8_t kPageUp = 0x49;
inline constexpr uint8_t kLeft = 0x4B;
inline constexpr uint8_t kRight = 0x4D;
inline constexpr uint8_t kEnd = 0x4F;
inline constexpr uint8_t kDown = 0x50;
inline constexpr uint8_t kPageDown = 0x51;
inline constexpr uint8_t kInsert = 0x52;
inline constexpr uint8_t kDelete = 0x53;
}  // namespace scan

namespace ascii {
inline constexpr uint8_t kBackspace = 0x08;
inline constexpr uint8_t kTab = 0x09;
inline constexpr uint8_t kEnter = 0x0D;
inline constexpr uint8_t kEscape = 0x1B;
inline constexpr uint8_t kSpace = 0x20;
}  // namespace ascii

}  // namespace platform
