#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/speaker_synth.h"
#include "platform/gamepad.h"
#include "platform/sdl/sdl_presenter.h"
#include "platform/sdl/settings.h"
#include "platform/sdl/sound_device.h"
#include "platform/sdl/state_report.h"
#include "platform/video/frame.h"
#include "platform/wall_clock_backend.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace platform {

// The game's real backend: a resizable 4:3 window, the keyboard and game controllers, and the
// speaker through the sound card. Emulated time follows the monotonic clock; waits sleep.
class SdlBackend final : public WallClockBackend {
 public:
  explicit SdlBackend(const Settings& settings = {});
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void awaitKey(Machine& machine) override;
  void beforePoll(Machine& machine, uint64_t poll) override;
  // A key taken, typed here or played back from a recording: the next empty read is a new wait.
  void keyTaken(Machine& machine, KeyCode key, uint64_t poll) override {
    WallClockBackend::keyTaken(machine, key, poll);
    report_.keyArrived();
  }

 private:
  using WallClock = std::chrono::steady_clock;

  bool openScreen(Machine& machine) override;
  Nanoseconds wallNow() const override;
  void pump(Machine& machine) override;
  void waitTowards(Machine& machine, Nanoseconds target, Nanoseconds now) override;
  bool sleepUntilSomethingComes(Nanoseconds target, Nanoseconds now) override;
  void playSpeaker(const Machine& machine, std::vector<SpeakerEvent> events) override;
  void show(const Vga& vga) override;
  bool mustShow() const override { return windowNeedsPaint_; }
  bool batchesTime() const override { return true; }

  // Empty when the window is open, else why it is not.
  std::string tryOpenDisplay();
  void openAudio();
  void closeAudio();
  void handleEvent(Machine& machine, const SDL_Event& event);
  void handleKey(Machine& machine, const SDL_Event& event);
  void handleTrigger(Machine& machine, uint8_t axis, int16_t value);
  void pressPad(Machine& machine, PadButton button);
  void setFullscreen(bool on);
  // F12: the picture as shown, into the screenshots folder.
  void takeScreenshot();
  // Puts the window's own pixels (not its frame) at (x, y).
  void placeWindow(int x, int y);
  static void audioCallback(void* self, uint8_t* stream, int bytes);
  // Closes the device once the speaker has rested a little after its last change.
  void closeAudioInRest();
  Nanoseconds nextChore() const override;

  Settings settings_;
  bool sdlStarted_ = false;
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
  // Events that ended a sleep through quiet polls, to be handled at the next pump.
  std::vector<SDL_Event> heldEvents_;
  Frame frame_;
  Frame shownFrame_;
  bool windowNeedsPaint_ = true;

  std::mutex audioMutex_;
  std::unique_ptr<SpeakerSynth> synth_;
  std::atomic<int64_t> cycleZeroWallNs_{0};  // the game's clock for the audio thread
  // After what its callback uses, so that it closes first.
  SoundDevice soundDevice_;
  // The device is closed while the speaker rests, the synthesiser kept: from `audioCloseAt_` on,
  // once the cone is still. It opens again for the next sound. `soundOpen_` is what was last
  // asked of it.
  bool soundOpen_ = false;
  Nanoseconds audioCloseAt_{};

  StateReport report_ = StateReport::fromEnvironment();
};

}  // namespace platform
