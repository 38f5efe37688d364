#include "game/entry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "files/read_file.h"
#include "game/program_reset.h"
#include "game/wave_loop.h"
#include "library/image_library.h"
#include "library/library_file.h"
#include "library/picture_names.h"
#include "platform/pc/kit.h"
#include "rules/game_state.h"
#include "screens/help.h"
#include "screens/high_scores.h"
#include "screens/opening.h"
#include "sound/sounds.h"

namespace {

// Exit statuses.
constexpr int kDisplayTooWeak = 1;
constexpr int kLibraryMissing = 2;

int16_t savedVideoMode = 0;

// The artwork file must be there before anything is shown; the message says where it was looked
// for (the current directory, then an installed game's data directory).
bool libraryFileOpens() {
  const int16_t handle = kit::openLibraryFile(kGameLibraryFileName);
  if (handle != 0) {
    kit::closeLibraryFile(handle);
    // A library that lacks pictures or holds broken ones is told about; the game goes on.
    const std::string fault = kit::libraryWarning(kGameLibraryFileName);
    if (!fault.empty()) {
      std::fprintf(stderr, "quiventa: %s\n", fault.c_str());
      std::fflush(stderr);
    }
    return true;
  }
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::current_path(error);
  std::string where = error ? std::string("the current directory") : directory.string();
  if (!kit::libraryDataDirectory().empty()) where += " or in " + kit::libraryDataDirectory();
  // Something there that is no regular file (a directory, a FIFO, a device) is named as such.
  std::string reason;
  struct stat status {};
  if (::lstat(kGameLibraryFileName, &status) == 0) {
    const int fd = files::openRegularFile(kGameLibraryFileName, reason);
    if (fd >= 0) ::close(fd);
    if (!reason.empty()) reason.insert(0, ": ");
  }
  std::fprintf(stderr, "quiventa: cannot open the image library \"%s\" in %s%s\n",
               kGameLibraryFileName, where.c_str(), reason.c_str());
  std::fflush(stderr);
  return false;
}

// Runs the main menu until Q.
void mainMenu() {
  int16_t quitFlag = 0;
  while (quitFlag == 0) {
    kit::setActivePage(0);
    kit::setVisualPage(0);
    gameState.drawPage = 1;
    const int16_t handle = kit::openLibraryFile(kGameLibraryFileName);
    kit::showLibraryPicture(library::kMenuPicture, 0, handle);
    kit::closeLibraryFile(handle);
    const kit::KeyCode key = kit::readKey();
    if (key.ascii == 'S' || key.ascii == 's') {
      playStartJingle();
      playGame();
    } else if (key.ascii == 'Q' || key.ascii == 'q') {
      quitFlag = 1;
    } else if (key.ascii == 'V' || key.ascii == 'v') {
      showHighScores();
    } else if (key.ascii == 0 && key.scan == platform::scan::kF1) {
      showHelp();
    }
  }
}

int runQuiventa() {
  if (kit::testVideoMode(platform::kMode320x400x256, 2) == 0) {
    std::fputs("This program requires a 320 ", stdout);
    std::fputs("x 400 MCGA graphics mode.\n", stdout);
    std::fputs("With at least 2 pages of video memory.\n", stdout);
    std::fflush(stdout);
    return kDisplayTooWeak;
  }
  if (!libraryFileOpens()) return kLibraryMissing;

  kit::seedRandom(static_cast<uint16_t>(kit::calendarSeconds() & 0xFFFF));
  savedVideoMode = kit::getVideoMode();
  kit::setVideoMode(kit::bestVideoMode(640, 480, 1));
  kit::numLockOn();
  showMakerSplash();
  buildSoundSequences();
  initHighScores();
  kit::setVideoMode(platform::kMode320x400x256);
  showTitle();
  kit::setVideoMode(platform::kMode320x200x256);
  showCredits();

  mainMenu();

  kit::setVideoMode(savedVideoMode);
  return 0;
}

// Closes every file the run left open, whatever ended it.
class OpenFilesClosed {
 public:
  explicit OpenFilesClosed(platform::Machine& machine) : machine_(machine) {}
  ~OpenFilesClosed() { machine_.files.closeAll(); }
  OpenFilesClosed(const OpenFilesClosed&) = delete;
  OpenFilesClosed& operator=(const OpenFilesClosed&) = delete;

 private:
  platform::Machine& machine_;
};

}  // namespace

ProgramEnd runQuiventaOn(platform::Machine& machine, platform::Backend& backend) {
  resetProgramRecords();
  savedVideoMode = 0;
  const platform::AttachedMachine attached(machine, backend);
  const OpenFilesClosed filesClosed(machine);
  try {
    return {.status = runQuiventa()};
  } catch (const platform::ProgramExit& exit) {
    return {.status = exit.status, .byExit = true};
  }
}
