#include "game/entry.h"
#include "platform/sdl_backend.h"
#include "platform/settings.h"

int main(int, char**) {
  platform::Machine machine;
  // The command line is ignored, as the game always did; comfort settings come from a file.
  platform::SdlBackend backend(platform::loadSettings());
  const platform::AttachedMachine attached(machine, backend);
  try {
    return runQuiventa();
  } catch (const platform::ProgramExit& exit) {
    return exit.status;
  }
}
