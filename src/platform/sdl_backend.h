#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/frame.h"
#include "platform/gamepad.h"
#include "platform/sdl_presenter.h"
#include "platform/settings.h"
#include "platform/speaker_synth.h"
#include "platform/state_report.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace platform {

// The game's real backend: a resizable 4:3 window, the keyboard and game controllers, and the
// speaker through the sound card. Emulated time follows the monotonic clock; waits sleep.
class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(const Settings& settings = {});
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  bool openDisplay(Machine& machine) override;
  int64_t calendarSeconds() override;
  void passTime(Machine& machine, uint64_t cycles) override;
  void retrace(Machine& machine) override;
  void awaitKey(Machine& machine) override;
  void beforePoll(Machine& machine, uint64_t poll) override;
  // A key taken, typed here or played back from a recording: the next empty read is a new wait.
  void keyTaken(Machine&, KeyCode, uint64_t) override { report_.keyArrived(); }

 private:
  using WallClock = std::chrono::steady_clock;

  // Empty when the window is open, else why it is not.
  std::string tryOpenDisplay();
  void openAudio();
  void closeAudio();
  void pumpEvents(Machine& machine);
  void handleEvent(Machine& machine, const SDL_Event& event);
  void handleKey(Machine& machine, const SDL_Event& event);
  void handleTrigger(Machine& machine, uint8_t axis, int16_t value);
  void pressPad(Machine& machine, PadButton button);
  void setFullscreen(bool on);
  // F12: the picture as shown, into the screenshots folder.
  void takeScreenshot();
  // Puts the window's own pixels (not its frame) at (x, y).
  void placeWindow(int x, int y);
  void present(const Machine& machine);
  void feedSpeaker(Machine& machine);
  WallClock::time_point wallTimeOf(uint64_t cycles) const;
  static void audioCallback(void* self, uint8_t* stream, int bytes);

  Settings settings_;
  bool triedDisplay_ = false;
  bool displayOpen_ = false;
  SDL_Window* window_ = nullptr;
  SdlPresenter presenter_;
  bool fullscreen_ = false;
  bool coveredByHand_ = false;  // full screen without a window manager's help
  struct {
    int x = 0, y = 0, w = 0, h = 0;
  } windowedPlace_;

  std::vector<_SDL_GameController*> pads_;
  PadKeys padKeys_;
  bool leftTriggerHeld_ = false;
  bool rightTriggerHeld_ = false;
  Frame frame_;
  Frame shownFrame_;
  // What was last put on the window; an unchanged screen is not presented again.
  std::vector<uint8_t> shown_;
  std::vector<uint8_t> showing_;
  bool windowNeedsPaint_ = true;

  // Emulated cycle `originCycles_` happened at wall time `originWall_`.
  uint64_t originCycles_ = 0;
  WallClock::time_point originWall_;

  uint32_t audioDevice_ = 0;
  std::mutex audioMutex_;
  std::unique_ptr<SpeakerSynth> synth_;
  std::atomic<int64_t> cycleZeroWallNs_{0};  // the game's clock for the audio thread

  StateReport report_ = StateReport::fromEnvironment();
};

}  // namespace platform
