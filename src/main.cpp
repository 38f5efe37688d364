#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/standard_output.h"
#include "game/entry.h"
#include "launch/command_line.h"
#include "launch/recording_files.h"
#include "library/image_library.h"
#include "platform/recording_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/settings.h"
#include "screens/high_score_file.h"
#include "screens/player_choices.h"

namespace {

// The installed game's data directory, found from where the binary is.
std::string dataDirectory() {
  std::error_code error;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (binary.parent_path() / QUIVENTA_DATA_DIR_FROM_BINARY).lexically_normal().string();
}

// Where this run's recording goes: --record's file, else the recordings folder when every game
// is recorded, else nowhere.
std::filesystem::path recordingPath(const CommandLine& line, const platform::Settings& settings,
                                    std::time_t start) {
  if (!line.recordPath.empty()) return line.recordPath;
  if (!settings.recordEveryGame || !line.playPath.empty()) return {};
  const std::filesystem::path folder = recordingsFolder();
  std::error_code error;
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (folder.empty() || error) {
    std::fprintf(stderr, "quiventa: no recordings folder can be made; this game is not recorded\n");
    return {};
  }
  return newRecordingPath(folder, start);
}

}  // namespace

// The game's end: the messages it printed count as output, and a lost one is no clean end.
int finished(int status) {
  if (!files::finishStandardOutput("quiventa") && status == 0) return 1;
  return status;
}

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string error;
  const std::optional<CommandLine> line = parseCommandLine(arguments, error);
  if (!line) {
    std::fprintf(stderr, "quiventa: %s\n%s", error.c_str(), usageText().c_str());
    return 2;
  }
  if (line->help) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  if (line->version) {
    std::fputs(versionText().c_str(), stdout);
    return 0;
  }
  std::optional<platform::Recording> playback;
  if (!line->playPath.empty()) {
    playback = readRecordingFile(line->playPath, error);
    if (!playback) {
      std::fprintf(stderr, "quiventa: %s\n", error.c_str());
      return 2;
    }
  }
  platform::Settings settings = platform::loadSettings();
  applyCommandLine(*line, settings);
  std::error_code ignored;
  const std::filesystem::path recordTo =
      std::filesystem::absolute(recordingPath(*line, settings, std::time(nullptr)), ignored);
  std::string libraryFolder = dataDirectory();
  if (!line->dataDirectory.empty()) {
    const std::filesystem::path folder = std::filesystem::absolute(line->dataDirectory, ignored);
    std::error_code moved;
    if (!std::filesystem::is_regular_file(folder / "quiventa.res")) {
      std::fprintf(stderr, "quiventa: %s holds no quiventa.res\n", line->dataDirectory.c_str());
      return 2;
    }
    // The library is looked for in the current folder first: --data's folder becomes it.
    std::filesystem::current_path(folder, moved);
    libraryFolder = folder.string();
  }
  kit::setLibraryDataDirectory(libraryFolder);
  playerChoices.skippableOpening =
      playback ? playback->skippableOpening : settings.skippableOpening;
  HighScoreFile highScoreFile(HighScoreFile::defaultPath());
  playerChoices.savedHighScores =
      settings.savedHighScores && !playback;  // a playback keeps no score
  playerChoices.highScoreKeeper = &highScoreFile;

  platform::Machine machine;
  platform::SdlBackend window(settings);
  if (playback) {
    platform::PlaybackBackend player(window, std::move(*playback));
    return finished(runQuiventaOn(machine, player).status);
  }
  platform::RecordingBackend recorder(window, line->seed, settings.skippableOpening);
  const int status = runQuiventaOn(machine, recorder).status;
  if (!recordTo.empty() &&
      !writeTextFile(recordTo, platform::recordingText(recorder.recording()), error)) {
    std::fprintf(stderr, "quiventa: %s; the game was not recorded\n", error.c_str());
    return status == 0 ? 1 : status;
  }
  if (!recordTo.empty() && line->recordPath.empty())
    keepLatestRecordings(recordTo.parent_path(), 20);
  return finished(status);
}
