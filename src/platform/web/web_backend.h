#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/speaker_synth.h"
#include "platform/gamepad.h"
#include "platform/recording/recording.h"
#include "platform/video/frame.h"
#include "platform/wall_clock_backend.h"

namespace platform {

// The game in a web page (WebAssembly): the picture on the page's canvas, keys from the page's
// keyboard events, on-screen buttons and game controllers, the speaker through an AudioWorklet.
// Emulated time follows the browser's clock, up to a little ahead of it; every wait sleeps
// (web_sleep), which hands the thread back to the browser (ASYNCIFY), so the page stays alive and
// the tab idles while the game waits. A hidden tab sleeps until it is shown again. A recording
// file the player drops on the page ends the run, so that it can be played; one that cannot be
// played is refused with the reason, and the run goes on. One backend serves one run.
class WebBackend final : public WallClockBackend {
 public:
  WebBackend();
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  void awaitKey(Machine& machine) override;

  // The program has ended with `status`: the page says so.
  void programEnded(int status);

  // The page offers `recording` as a file to download, in place of what it offered before.
  void offerRecording(const Recording& recording);
  // Whether a recording is being played: the page says so, and asks for no name meanwhile.
  void showPlayback(bool playing);
  // The playback stands at the recording's end: the page shows why.
  void playbackStopped(const std::string& note);
  // The recording dropped on the page that ended this run, to be played next; nothing when none
  // did.
  std::optional<Recording> takeAskedPlayback();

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
  // A recording file came to the page: a usable one ends the run (ProgramExit) to be played, the
  // page shows why another is refused.
  void takeDroppedRecording();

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
  std::optional<Recording> askedPlayback_;

  // Made once the page's audio runs (after the first click or key), at its sample rate.
  std::unique_ptr<SpeakerSynth> synth_;
  int sampleRate_ = 0;
  std::optional<SpeakerEvent> pendingState_;  // the speaker's state before the audio ran
  std::vector<int16_t> samples_;
};

}  // namespace platform
