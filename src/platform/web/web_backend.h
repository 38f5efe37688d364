#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/speaker_synth.h"
#include "platform/gamepad.h"
#include "platform/video/frame.h"
#include "platform/wall_clock_backend.h"

namespace platform {

// The game in a web page (WebAssembly): the picture on the page's canvas, keys from the page's
// keyboard events, on-screen buttons and game controllers, the speaker through an AudioWorklet.
// Emulated time follows the browser's clock, up to a little ahead of it; every wait sleeps
// (web_sleep), which hands the thread back to the browser (ASYNCIFY), so the page stays alive and
// the tab idles while the game waits. A hidden tab sleeps until it is shown again.
class WebBackend final : public WallClockBackend {
 public:
  WebBackend();
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  void awaitKey(Machine& machine) override;

  // The program has ended with `status`: the page says so.
  void programEnded(int status);

 private:
  bool openScreen(Machine& machine) override;
  Nanoseconds wallNow() const override;
  void pump(Machine& machine) override;
  void waitTowards(Machine& machine, Nanoseconds target, Nanoseconds now) override;
  void playSpeaker(const Machine& machine, std::vector<SpeakerEvent> events) override;
  void show(const Vga& vga) override;
  void beforeTimePasses() override;
  Nanoseconds runAhead() const override;

  // Game controllers type keys through the desktop's mapping.
  void pumpPads(Machine& machine);
  // Tells the page whether the game asks for a name (its name field mirrors the game's line).
  void showNameAsked(const Machine& machine);

  // The picture last put on the canvas and the one now shown: only what changed is drawn.
  Frame shownFrame_;
  Frame frame_;
  std::vector<uint8_t> rgba_;  // the changed parts' pixels
  std::vector<int> parts_;     // x, y, width, height of each
  bool awaitingKey_ = false;   // within a blocking key read
  bool waitShown_ = false;     // the page was told that the game waits for a key
  bool keyCame_ = false;       // a key was typed since
  bool nameAsked_ = false;     // the page was told that the game reads a name
  int shownLineRoom_ = 0;
  PadKeys padKeys_;
  int padHeld_ = 0;  // the pads' buttons held at the last look, as web_pad_buttons gives them

  // Made once the page's audio runs (after the first click or key), at its sample rate.
  std::unique_ptr<SpeakerSynth> synth_;
  int sampleRate_ = 0;
  std::optional<SpeakerEvent> pendingState_;  // the speaker's state before the audio ran
  std::vector<int16_t> samples_;
};

}  // namespace platform
