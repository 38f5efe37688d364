#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recording/key_script.h"

namespace platform {

// How and when the recorded run ended: the moment is the count of keyboard polls and of
// retraces the program had made by then.
struct RecordingEnd {
  enum class How {
    kLeft,  // the player left the program: it ended by itself
    kCut,   // the program was still running: a signal, a closed window, a copy taken mid-run
  };
  How how = How::kLeft;
  uint64_t polls = 0;
  uint64_t retraces = 0;
  friend bool operator==(const RecordingEnd&, const RecordingEnd&) = default;
};

// A game as it was played: the seed, every key with the moment the program took it, and how it
// ended. Written as readable text: a first line naming the format, its version and the game's
// version, the seed, the player's choice of opening (which changes when the keyboard is read),
// one key-script token a line, and an end line that says how the run ended, counts the keys and
// checks the rest.
struct Recording {
  uint16_t seed = 0;
  bool skippableOpening = false;
  std::vector<ScriptedKey> keys;
  RecordingEnd end;
  friend bool operator==(const Recording&, const Recording&) = default;
};

inline constexpr int kRecordingFormat = 2;
// Far more than the longest evening's keys: a bigger file is no recording, and a reader never
// takes more memory than a few times this.
inline constexpr std::size_t kMaxRecordingBytes = 16 * 1024 * 1024;
// A recorded run lasts at most a day: 24 hours of retraces at about 70 a second, and as many
// keyboard polls. A moment beyond it is a damaged file, which would otherwise keep a replay
// busy for hours.
inline constexpr uint64_t kMaxRecordedMoment = 24ull * 60 * 60 * 71;

// The game's version, as recordings and --version name it.
std::string_view gameVersion();

// The file's text; keys the key-script language cannot name are left out (the keyboard gives
// none such).
std::string recordingText(const Recording& recording);

// The recording a text holds; nothing, with a message for the player in `error`, for a text that
// is not a recording, is damaged, or was made by another version of the game. Keys must come in
// the order they were taken and no later than the run's end. Lines may end in CR LF.
std::optional<Recording> parseRecording(std::string_view text, std::string& error);

// What a player is told when a playback reaches the recording's end while the game would go on.
std::string recordingEndNote(const RecordingEnd& end);

}  // namespace platform
