#include "game/entry.h"
#include "platform/sdl_backend.h"

int main(int, char**) {
  platform::Machine machine;
  platform::SdlBackend backend;
  const platform::AttachedMachine attached(machine, backend);
  try {
    return runQuiventa();
  } catch (const platform::ProgramExit& exit) {
    return exit.status;
  }
}
