#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/frame.h"
#include "platform/gamepad.h"
#include "platform/speaker_synth.h"

namespace platform {

// The game in a web page (WebAssembly): the picture on the page's canvas, keys from the page's
// keyboard events and on-screen buttons, the speaker through Web Audio. Emulated time follows the
// browser's clock; every wait sleeps with emscripten_sleep, which hands the thread back to the
// browser (ASYNCIFY), so the page stays alive and the tab idles while the game waits.
class WebBackend final : public Backend {
 public:
  WebBackend();
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  bool openDisplay(Machine& machine) override;
  int64_t calendarSeconds() override;
  void passTime(Machine& machine, uint64_t cycles) override;
  void retrace(Machine& machine) override;
  void awaitKey(Machine& machine) override;

  // The program has ended with `status`: the page says so.
  void programEnded(int status);

 private:
  void pumpKeys(Machine& machine);
  // Game controllers type keys through the desktop's mapping.
  void pumpPads(Machine& machine);
  // Tells the page whether the game asks for a name (its name field mirrors the game's line).
  void showNameAsked(const Machine& machine);
  void present(const Machine& machine);
  void feedSpeaker(Machine& machine);
  double wallMsOf(uint64_t cycles) const;

  bool displayOpen_ = false;
  // What was last put on the canvas (the mode, the visible page, the DAC and the text), and what
  // this retrace shows: an unchanged screen is not drawn again.
  std::vector<uint8_t> shown_;
  std::vector<uint8_t> showing_;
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

  // Emulated cycle `originCycles_` happened at browser time `originMs_`.
  uint64_t originCycles_ = 0;
  double originMs_ = 0;

  // Made once the page's audio runs (after the first click or key), at its sample rate.
  std::unique_ptr<SpeakerSynth> synth_;
  int sampleRate_ = 0;
  std::optional<SpeakerEvent> pendingState_;  // the speaker's state before the audio ran
  std::vector<int16_t> samples_;
};

}  // namespace platform
