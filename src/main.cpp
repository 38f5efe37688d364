#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/read_file.h"
#include "files/standard_output.h"
#include "files/user_folders.h"
#include "files/write_file.h"
#include "game/entry.h"
#include "launch/command_line.h"
#include "launch/recording_files.h"
#include "library/image_library.h"
#include "platform/recording/recording_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/settings.h"
#include "screens/high_score_file.h"
#include "screens/player_choices.h"

namespace {

constexpr const char* kLibraryName = "quiventa.res";
// How many of the games `record = yes` saved stay in the recordings folder.
constexpr std::size_t kRecordingsKept = 20;

// The installed game's data directory, found from where the binary is.
std::string dataDirectory() {
  std::error_code error;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (binary.parent_path() / QUIVENTA_DATA_DIR_FROM_BINARY).lexically_normal().string();
}

void tell(const std::string& message) {
  std::fprintf(stderr, "quiventa: %s\n", message.c_str());
  std::fflush(stderr);
}

// Where this run's recording goes: --record's file, or the recordings folder when every game is
// recorded (the folder made now, so that a problem is told before the game, not after it).
struct RecordingPlace {
  std::string file;              // --record FILE
  std::filesystem::path folder;  // record = yes
  std::time_t start = std::time(nullptr);
};

// False, after a message, when --record's file cannot take the recording: nothing is played.
bool chooseRecordingPlace(const CommandLine& line, const platform::Settings& settings,
                          const std::vector<files::InputFile>& inputs, RecordingPlace& place) {
  std::string error;
  if (!line.recordPath.empty()) {
    // Named from where the player was: --data changes the current folder later.
    std::error_code unnamed;
    place.file = std::filesystem::absolute(line.recordPath, unnamed).string();
    if (unnamed) place.file = line.recordPath;
    if (!files::checkOutputFile(place.file, inputs, error)) {
      tell(error + "; nothing is played");
      return false;
    }
    return true;
  }
  if (!settings.recordEveryGame || !line.playPath.empty()) return true;
  const std::filesystem::path folder = recordingsFolder();
  if (folder.empty()) {
    tell("neither XDG_DATA_HOME nor HOME names a folder for recordings; games are not recorded");
  } else if (!files::makeFolders(folder, error)) {
    tell(error + "; games are not recorded");
  } else {
    place.folder = folder;
  }
  return true;
}

// Keeps the run's recording where it was chosen to go; a run in which no key was taken (a start
// that never reached the game) records nothing and replaces nothing. False after a message when
// it could not be kept.
bool keepRecording(const RecordingPlace& place, const platform::Recording& recording) {
  if (recording.keys.empty()) return true;
  std::string error;
  if (!place.file.empty()) {
    if (writeRecordingFile(place.file, recording, error)) return true;
  } else if (!place.folder.empty()) {
    if (const auto saved = saveNewRecording(place.folder, place.start, recording, error)) {
      keepLatestRecordings(place.folder, kRecordingsKept, *saved);
      return true;
    }
  } else {
    return true;
  }
  tell(error + "; the game was not recorded");
  return false;
}

// --data DIR: the folder becomes the current one, where the library is looked for first. False
// after a message naming what is wrong with DIR's library.
bool useDataFolder(const std::string& folder, std::string& libraryFolder) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error) {
    tell("--data " + folder + ": " + error.message());
    return false;
  }
  std::string reason;
  const int fd = files::openRegularFile((absolute / kLibraryName).string(), reason);
  if (fd < 0) {
    tell("the folder given with --data holds no usable " + std::string(kLibraryName) + ": " +
         reason);
    return false;
  }
  ::close(fd);
  std::filesystem::current_path(absolute, error);
  if (error) {
    tell("cannot work in the folder " + absolute.string() + ": " + error.message());
    return false;
  }
  libraryFolder = absolute.string();
  return true;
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
      tell(error);
      return 2;
    }
  }
  platform::Settings settings = platform::loadSettings();
  applyCommandLine(*line, settings);
  std::string libraryFolder = dataDirectory();
  std::vector<files::InputFile> inputs = {{"the image library", kLibraryName},
                                          {"the settings file", platform::settingsPath().string()}};
  const std::string dataLibrary = line->dataDirectory + "/" + kLibraryName;
  inputs.push_back({"the image library", line->dataDirectory.empty()
                                             ? libraryFolder + "/" + kLibraryName
                                             : dataLibrary});
  RecordingPlace recordingPlace;
  if (!chooseRecordingPlace(*line, settings, inputs, recordingPlace)) return 2;
  if (!line->dataDirectory.empty() && !useDataFolder(line->dataDirectory, libraryFolder)) return 2;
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
    platform::PlaybackBackend player(window, std::move(*playback), [](const std::string& note) {
      tell(note + " (Esc ends it)");
    });
    return finished(runQuiventaOn(machine, player).status);
  }
  platform::RecordingBackend recorder(window, line->seed, settings.skippableOpening);
  const ProgramEnd end = runQuiventaOn(machine, recorder);
  const platform::RecordingEnd::How how =
      end.byExit ? platform::RecordingEnd::How::kCut : platform::RecordingEnd::How::kLeft;
  if (!keepRecording(recordingPlace, recorder.recordingUntil(machine, how))) {
    return end.status == 0 ? 1 : end.status;
  }
  return finished(end.status);
}
