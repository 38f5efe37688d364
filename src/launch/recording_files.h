#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/recording.h"

// Where `record = yes` keeps recordings: $XDG_DATA_HOME/quiventa/recordings, else
// $HOME/.local/share/quiventa/recordings; empty when neither variable is set.
std::filesystem::path recordingsFolder();

// A new file name in `folder` for a game that began at `start`: its date and time, UTC, so that
// names sort as the games were played.
std::filesystem::path newRecordingPath(const std::filesystem::path& folder, std::time_t start);

// Leaves the `keep` newest recordings (*.qvr) in `folder` and removes the rest.
void keepLatestRecordings(const std::filesystem::path& folder, std::size_t keep);

// Writes `text` through a temporary file beside `path`, so that a failed write leaves no half
// file; false, with a message in `error`, when it cannot.
bool writeTextFile(const std::filesystem::path& path, std::string_view text, std::string& error);

// The recording in the file at `path`; nothing, with a message, for a file that cannot be read,
// is too large to be a recording, or holds no usable recording.
std::optional<platform::Recording> readRecordingFile(const std::filesystem::path& path,
                                                     std::string& error);
