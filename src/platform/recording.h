#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_script.h"

namespace platform {

// A game as it was played: the seed and every key with the moment the program took it. Written
// as readable text: a first line naming the format, its version and the game's version, the
// seed, the player's choice of opening (which changes when the keyboard is read), one key-script
// token a line, and an end line that counts the keys and checks the rest.
struct Recording {
  uint16_t seed = 0;
  bool skippableOpening = false;
  std::vector<ScriptedKey> keys;
  friend bool operator==(const Recording&, const Recording&) = default;
};

inline constexpr int kRecordingFormat = 1;
// Far more than the longest game's keys; a bigger file is no recording.
inline constexpr std::size_t kMaxRecordingBytes = 64 * 1024 * 1024;

// The game's version, as recordings and --version name it.
std::string_view gameVersion();

// The file's text; keys the key-script language cannot name are left out (the keyboard gives
// none such).
std::string recordingText(const Recording& recording);

// The recording a text holds; nothing, with a message for the player in `error`, for a text that
// is not a recording, is damaged, or was made by another version of the game.
std::optional<Recording> parseRecording(std::string_view text, std::string& error);

// The key script (without the seed) that types the recording's keys.
std::string keyScriptOf(const Recording& recording);

}  // namespace platform
