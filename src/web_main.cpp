#include "game/entry.h"
#include "platform/web/web_backend.h"

// The program in a web page: the same game on the browser's backend.
int main(int, char**) {
  platform::Machine machine;
  platform::WebBackend backend;
  const int status = runQuiventaOn(machine, backend).status;
  backend.programEnded(status);
  return status;
}
