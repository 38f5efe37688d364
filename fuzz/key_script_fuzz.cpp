// The replay tool's key-script reader over arbitrary text.
// A script is accepted or refused with a message; an accepted script hands every plain token, in
// order, to the waiting reads as a key code the kit could report (scan code 0 beside an ASCII
// code, a scan code beside ASCII 0).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "bot/replay.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/pc/machine.h"

namespace {

// Tokens that go to the waiting reads: every token but "@N:KEY" ("KEY" and "~F:KEY").
std::size_t plainTokens(const std::string& script) {
  std::istringstream tokens(script);
  std::string token;
  std::size_t count = 0;
  while (tokens >> token) {
    if (!(token.size() > 1 && token[0] == '@')) ++count;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  platform::HeadlessBackend backend;
  std::string error;
  if (!typeKeyScript(script, backend, error)) {
    if (error.rfind("bad key script token \"", 0) != 0) std::abort();
    return 0;
  }
  if (!error.empty()) std::abort();
  // Each waiting read takes the next plain key until none is left, then the run ends.
  platform::Machine machine;
  std::size_t awaited = 0;
  // A "~F:KEY" token waits until F retraces have passed: each awaitKey then lets one pass. A wait
  // longer than this is followed no further (the script is then only known to be accepted).
  constexpr int kMostRetracesFollowed = 4096;
  int retracesLeft = kMostRetracesFollowed;
  try {
    for (;;) {
      backend.awaitKey(machine);
      const std::optional<platform::KeyCode> key = machine.keys.pop();
      if (!key) {
        if (--retracesLeft == 0) return 0;
        continue;
      }
      if (machine.keys.size() != 0) std::abort();
      if ((key->ascii == 0) == (key->scan == 0)) std::abort();
      ++awaited;
    }
  } catch (const platform::ProgramExit& exit) {
    if (exit.status != 0) std::abort();
  }
  if (awaited != plainTokens(script)) std::abort();
  return 0;
}
