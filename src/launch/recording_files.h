#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/recording/recording.h"

// Recordings on disk: read bounded, written whole, and the folder where `record = yes` keeps the
// latest games.

// $XDG_DATA_HOME/quiventa/recordings, else $HOME/.local/share/quiventa/recordings; empty when
// neither variable is set.
std::filesystem::path recordingsFolder();

// The recording in the file at `path`; nothing, with a message naming the file and the reason,
// for a file that cannot be read (not a regular file, larger than a recording can be) or holds
// no usable recording. Never waits on a FIFO.
std::optional<platform::Recording> readRecordingFile(const std::string& path, std::string& error);

// Writes the recording to `path` whole or not at all: what was there stays until the new file is
// complete.
bool writeRecordingFile(const std::string& path, const platform::Recording& recording,
                        std::string& error);

// The name a recording of a game begun at `start` gets in the recordings folder: its date and
// time, UTC, so that names sort as the games were played, and a counter from 1 that tells apart
// games begun in the same second.
std::string recordingName(std::time_t start, int counter);

// Saves the recording into `folder` under the first name recordingName gives that nothing has
// yet; a game saving at the same time takes the next. Its path, or nothing with `error` saying
// why.
std::optional<std::filesystem::path> saveNewRecording(const std::filesystem::path& folder,
                                                      std::time_t start,
                                                      const platform::Recording& recording,
                                                      std::string& error);

// Leaves the `keep` newest recordings the game itself saved in `folder` and removes the older
// ones. Only regular files named as recordingName names them and beginning as a recording does
// are the game's: links, folders and the player's own files are never touched, nor `spared`.
void keepLatestRecordings(const std::filesystem::path& folder, std::size_t keep,
                          const std::filesystem::path& spared);
