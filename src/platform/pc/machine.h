#pragma once

#include <cstdint>

#include "platform/pc/clock.h"
#include "platform/pc/file_table.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/portable_random.h"
#include "platform/pc/speaker.h"
#include "platform/pc/vga.h"

namespace platform {

// The emulated PC the game runs on. Pure state: nothing here knows about windows or audio. The
// files it has open are its own, and close with it.
struct Machine {
  Vga vga;
  KeyBuffer keys;
  bool numLock = false;
  Clock clock;
  Speaker speaker;
  PortableRandom random;
  uint64_t polls = 0;     // keyboard polls made so far
  uint64_t retraces = 0;  // vertical retraces begun so far
  // While the console reads a line: how many more characters it takes; 0 otherwise.
  int lineRoom = 0;
  FileTable files;
};

}  // namespace platform
