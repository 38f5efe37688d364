#pragma once

#include <cstdint>
#include <string>

#include "files/appending_file.h"
#include "platform/pc/vga.h"

namespace platform {

// A plain account of what the program is doing, one line each time it changes, for scripts
// that drive the real window: they wait for a screen or a key wait instead of sleeping. Written
// only when the environment variable QUIVENTA_STATE_FILE names a file; a player never sees it.
//   "mode 640x480"  a picture in another video mode is on view ("mode text" for 80x25)
//   "wait N frame H"  the picture on view waits for a key: the program's Nth key wait; H is
//                   frameHashText of the picture (visibleFrameHash), to compare with a replay
//   "poll N"        the program polls the keyboard as it plays: the Nth run of polls
class StateReport {
 public:
  // A report to the file named by QUIVENTA_STATE_FILE, or one that writes nothing.
  static StateReport fromEnvironment();
  // A report appended to `path`; an empty path writes nothing.
  explicit StateReport(const std::string& path = {});

  // A frame was put on view.
  void shown(const Vga& vga);
  // A blocking read found no key; called after the picture of the wait is on view.
  void awaitingKey();
  // A key reached the buffer: the next empty read is a new wait.
  void keyArrived() { keyCame_ = true; }
  // The keyboard was polled.
  void polled();
  // F12 saved a picture of the screen: "screenshot PATH".
  void screenshotSaved(const std::string& path) { write("screenshot " + path); }

 private:
  void write(const std::string& line);

  files::AppendingFile file_;
  int16_t shownMode_ = -1;
  bool waiting_ = false;
  bool polling_ = false;
  bool keyCame_ = false;
  uint64_t frameHash_ = 0;
  uint64_t waits_ = 0;
  uint64_t pollRuns_ = 0;
};

}  // namespace platform
