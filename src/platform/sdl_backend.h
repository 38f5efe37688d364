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
#include "platform/speaker_synth.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform {

// The game's real backend: a resizable 4:3 window, the keyboard, and the speaker through the
// sound card. Emulated time follows the monotonic clock; waits sleep.
class SdlBackend final : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  bool openDisplay(Machine& machine) override;
  int64_t calendarSeconds() override;
  void passTime(Machine& machine, uint64_t cycles) override;
  void retrace(Machine& machine) override;
  void awaitKey(Machine& machine) override;

 private:
  using WallClock = std::chrono::steady_clock;

  // Empty when the window is open, else why it is not.
  std::string tryOpenDisplay();
  void openAudio();
  void closeAudio();
  void pumpEvents(Machine& machine);
  void handleKey(Machine& machine, const SDL_Event& event);
  void present(const Machine& machine);
  void feedSpeaker(Machine& machine);
  WallClock::time_point wallTimeOf(uint64_t cycles) const;
  static void audioCallback(void* self, uint8_t* stream, int bytes);

  bool triedDisplay_ = false;
  bool displayOpen_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  Frame frame_;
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
};

}  // namespace platform
