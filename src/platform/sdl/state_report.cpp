/*
 * Appends a state line to the report file only when the state changes. shown stores the hash of
 * each frame but writes only when the video mode changes. awaitingKey and polled use waiting_,
 * polling_ and keyCame_ so that a run of empty reads, or a run of polls, gives one numbered line.
 */
#include "platform/sdl/state_report.h"

#include <cstdio>
#include <cstdlib>

#include "platform/video/frame.h"

namespace platform {

StateReport StateReport::fromEnvironment() {
  const char* path = std::getenv("QUIVENTA_STATE_FILE");
  return StateReport(path == nullptr ? std::string{} : std::string(path));
}

StateReport::StateReport(const std::string& path) {
  std::string error;
  if (!path.empty() && !file_.open(path, error))
    std::fprintf(stderr, "quiventa: %s\n", error.c_str());
}

void StateReport::shown(const Vga& vga) {
  if (!file_.isOpen()) return;
  frameHash_ = visibleFrameHash(vga);
  const VideoModeInfo& mode = vga.mode();
  // shownMode_ starts at -1, a value meaning no mode has been written yet.
  if (mode.number == shownMode_) return;
  shownMode_ = mode.number;
  write(mode.text ? std::string("mode text")
                  : "mode " + std::to_string(mode.width) + "x" + std::to_string(mode.height));
}

void StateReport::awaitingKey() {
  // A read that finds the buffer empty again after a key came is a new wait.
  if (waiting_ && !keyCame_) return;
  waiting_ = true;
  polling_ = false;
  keyCame_ = false;
  write("wait " + std::to_string(++waits_) + " frame " + frameHashText(frameHash_));
}

void StateReport::polled() {
  if (polling_) return;
  polling_ = true;
  waiting_ = false;
  write("poll " + std::to_string(++pollRuns_));
}

void StateReport::write(const std::string& line) {
  file_.appendLine(line);
}

}  // namespace platform
