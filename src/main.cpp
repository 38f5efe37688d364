#include <filesystem>
#include <string>
#include <system_error>

#include "files/standard_output.h"
#include "game/entry.h"
#include "library/image_library.h"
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
  int status = runQuiventaOn(machine, backend).status;
  // The messages the game prints count as output: a lost one is no clean end.
  if (!files::finishStandardOutput("quiventa") && status == 0) status = 1;
  return status;
}
