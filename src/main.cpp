#include <filesystem>
#include <string>
#include <system_error>

#include "game/entry.h"
#include "library/image_library.h"
#include "platform/sdl_backend.h"
#include "platform/settings.h"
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

}  // namespace

int main(int, char**) {
  kit::setLibraryDataDirectory(dataDirectory());
  platform::Machine machine;
  // The command line is ignored, as the game always did; comfort settings come from a file.
  const platform::Settings settings = platform::loadSettings();
  playerChoices.skippableOpening = settings.skippableOpening;
  HighScoreFile highScoreFile(HighScoreFile::defaultPath());
  playerChoices.savedHighScores = settings.savedHighScores;
  playerChoices.highScoreKeeper = &highScoreFile;
  platform::SdlBackend backend(settings);
  const platform::AttachedMachine attached(machine, backend);
  try {
    return runQuiventa();
  } catch (const platform::ProgramExit& exit) {
    return exit.status;
  }
}
