#include "game/entry.h"
#include "platform/sdl_backend.h"

int main(int, char**) {
  platform::SdlBackend backend;
  platform::attachBackend(backend);
  try {
    return runQuiventa();
  } catch (const platform::ProgramExit& exit) {
    return exit.status;
  }
}
