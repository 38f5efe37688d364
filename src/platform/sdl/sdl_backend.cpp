#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "files/stop_signals.h"
#include "platform/pc/keyboard.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_window_manager.h"
#include "platform/video/frame_changes.h"
#include "platform/video/screenshot.h"

namespace platform {

namespace {

constexpr int kSampleRate = 48000;
// One buffer of 10 ms (a whole number of milliseconds, which SDL's disk driver paces exactly).
constexpr int kBufferSamples = 480;
// The sound runs this far behind the game's clock, so the game's speaker events for a buffer
// have arrived before the buffer is drawn: one buffer and time for the game to present a frame.
constexpr uint64_t kAudioLagCycles = kPitHz * 20 / 1000;
// The sound card's clock and the wall clock drift apart, and a stall leaves the sound behind.
// The sound is moved back into place whenever it is silent and off by more than a little. While
// it sounds it may fall behind (its events are all known; the longest sound lasts 3 s) but not
// run ahead, where the game's events would come too late for it.
constexpr uint64_t kQuietDriftCycles = kPitHz * 2 / 1000;
constexpr uint64_t kMostAheadCycles = kPitHz * 15 / 1000;
constexpr uint64_t kMostBehindCycles = kPitHz;
constexpr int64_t kNanosecondsPerSecond = 1000000000;
// The device closes this long after the speaker's last change has been heard, so that the gaps
// between the notes of a tune (a tick, 55 ms) do not close it.
constexpr auto kRestBeforeClose = std::chrono::milliseconds(60);
// Looked at again this soon when the cone has not yet come to rest.
constexpr auto kRestRecheck = std::chrono::milliseconds(10);
// Waits longer than this sleep in the window system's event wait, whole milliseconds, so that a
// key or a pad button wakes the game at once; a shorter one sleeps on the clock.
constexpr auto kShortestEventWait = std::chrono::milliseconds(1);
// A trigger counts as pressed past this much of its travel, and as let go below the lower mark.
constexpr int16_t kTriggerPressed = 16000;
constexpr int16_t kTriggerReleased = 8000;

}  // namespace

SdlBackend::SdlBackend(const Settings& settings) : settings_(settings), presenter_(settings) {}

SdlBackend::~SdlBackend() {
  closeAudio();
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  presenter_.close();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

bool SdlBackend::openScreen(Machine&) {
  sdlStarted_ = true;
  const std::string failure = tryOpenDisplay();
  if (!failure.empty()) {
    // The game prints its own two-line message; this line says what SDL found wrong.
    std::fprintf(stderr, "quiventa: %s\n", failure.c_str());
    std::fflush(stderr);
    return false;
  }
  openAudio();
  return true;
}

std::string SdlBackend::tryOpenDisplay() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return std::string("no display: ") + SDL_GetError();
  }
  // SDL's handlers only queue a quit for the next event pump; a long read of the image library
  // must hear SIGINT and SIGTERM too, and end early.
  files::watchStopSignals();
  // SDL falls back to drivers that draw nowhere; for a player that is no display at all.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if (driver == "offscreen" || driver == "dummy") {
    return "no display: SDL found only its \"" + std::string(driver) + "\" video driver";
  }
  // A window larger than the display would put its title bar out of reach.
  int width = settings_.windowWidth;
  int height = settings_.windowHeight;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    width = std::min(width, usable.w);
    height = std::min(height, usable.h);
  }
  window_ = SDL_CreateWindow("QUIVENTA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    return std::string("cannot create the window: ") + SDL_GetError();
  }
  if (std::string failure = presenter_.open(window_); !failure.empty()) return failure;
  // A pad is a comfort, not a need: without the subsystem the game plays from the keyboard.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    SDL_GameControllerEventState(SDL_ENABLE);
  }
  if (settings_.fullscreen) setFullscreen(true);
  return {};
}

void SdlBackend::openAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // the game plays on without sound
  // The synthesiser first: the device's thread starts calling for sound as it opens.
  synth_ =
      std::make_unique<SpeakerSynth>(kSampleRate, SpeakerVoice::kCone, LateEvents::kDelayTheSound);
  soundOpen_ = soundDevice_.open({.sampleRate = kSampleRate,
                                  .bufferSamples = kBufferSamples,
                                  .callback = &SdlBackend::audioCallback,
                                  .userdata = this});
  if (!soundOpen_) synth_.reset();
}

void SdlBackend::closeAudio() {
  if (synth_ == nullptr) return;
  bool resting = false;
  {
    std::lock_guard lock(audioMutex_);
    synth_->silence();
    resting = synth_->restingUntil(synth_->position());
  }
  // A sound still playing is let die away as the cone comes to rest instead of cut off; a quiet
  // speaker closes at once, so that closing the window ends the program without delay.
  if (soundOpen_ && !resting) SDL_Delay(3 * 1000 * kBufferSamples / kSampleRate);
  soundDevice_.close();
  soundOpen_ = false;
}

void SdlBackend::audioCallback(void* self, uint8_t* stream, int bytes) {
  auto* backend = static_cast<SdlBackend*>(self);
  std::span<int16_t> out(reinterpret_cast<int16_t*>(stream), static_cast<std::size_t>(bytes) / 2);
  const int64_t wallNs =
      std::chrono::duration_cast<std::chrono::nanoseconds>(WallClock::now().time_since_epoch())
          .count();
  const int64_t sinceCycleZeroNs = wallNs - backend->cycleZeroWallNs_.load();
  const uint64_t gameNow =
      sinceCycleZeroNs <= 0
          ? 0
          : static_cast<uint64_t>(static_cast<unsigned __int128>(sinceCycleZeroNs) * kPitHz /
                                  kNanosecondsPerSecond);
  const uint64_t wanted = gameNow > kAudioLagCycles ? gameNow - kAudioLagCycles : 0;
  std::lock_guard lock(backend->audioMutex_);
  SpeakerSynth& synth = *backend->synth_;
  const uint64_t at = synth.position();
  const uint64_t drift = at > wanted ? at - wanted : wanted - at;
  const bool tooFar = at > wanted ? drift > kMostAheadCycles : drift > kMostBehindCycles;
  if (tooFar || (drift > kQuietDriftCycles && synth.restingUntil(wanted))) {
    synth.jumpTo(wanted);
  }
  synth.render(out);
  const int volume = backend->settings_.volumePercent;
  if (volume < 100) {
    for (int16_t& sample : out) sample = static_cast<int16_t>(sample * volume / 100);
  }
}

SdlBackend::Nanoseconds SdlBackend::wallNow() const {
  return std::chrono::duration_cast<Nanoseconds>(WallClock::now().time_since_epoch());
}

void SdlBackend::playSpeaker(const Machine&, std::vector<SpeakerEvent> events) {
  if (synth_ == nullptr) return;
  // Where the audio thread finds the game's clock: the wall time of cycle 0.
  cycleZeroWallNs_.store(wallTimeOfCycleZero().count());
  if (!events.empty()) {
    {
      std::lock_guard lock(audioMutex_);
      synth_->add(events);
    }
    // The synthesiser rested all along; the first buffer moves it to the game's clock, just as
    // it would have while rendering silence, so the sound is the same to the sample. The sound
    // runs behind the game's clock, which leaves the device time to open.
    if (!soundOpen_) soundDevice_.want(true);
    soundOpen_ = true;
    audioCloseAt_ = wallTimeOf(events.back().cycles + kAudioLagCycles) + kRestBeforeClose;
    return;
  }
  closeAudioInRest();
}

void SdlBackend::closeAudioInRest() {
  if (!soundOpen_) return;
  const Nanoseconds now = wallNow();
  if (now < audioCloseAt_) return;
  bool resting = false;
  {
    std::lock_guard lock(audioMutex_);
    resting = synth_->queued() == 0 && synth_->restingUntil(std::numeric_limits<uint64_t>::max());
  }
  if (!resting) {
    audioCloseAt_ = now + kRestRecheck;
    return;
  }
  // A paused device still wakes every buffer to play zeros; a closed one sleeps.
  soundDevice_.want(false);
  soundOpen_ = false;
}

SdlBackend::Nanoseconds SdlBackend::nextChore() const {
  return soundOpen_ ? audioCloseAt_ : Nanoseconds::max();
}

void SdlBackend::waitTowards(Machine& machine, Nanoseconds target, Nanoseconds now) {
  if (target - now > kShortestEventWait) {
    // Rounded up, so that one wake-up gets there.
    const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(target - now);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(waitMs.count())) != 0) {
      handleEvent(machine, event);
      pump(machine);
    }
  } else {
    std::this_thread::sleep_until(
        WallClock::time_point(std::chrono::duration_cast<WallClock::duration>(target)));
  }
}

bool SdlBackend::sleepUntilSomethingComes(Nanoseconds target, Nanoseconds now) {
  const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(target - now);
  // Held, not handled: a key goes into the buffer at the first wait after the moment it came.
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(waitMs.count())) == 0) return false;
  heldEvents_.push_back(event);
  return true;
}

void SdlBackend::awaitKey(Machine& machine) {
  WallClockBackend::awaitKey(machine);
  if (machine.keys.empty()) report_.awaitingKey();
}

void SdlBackend::beforePoll(Machine&, uint64_t) {
  report_.polled();
}

void SdlBackend::pump(Machine& machine) {
  std::vector<SDL_Event> held;
  held.swap(heldEvents_);
  for (const SDL_Event& event : held) handleEvent(machine, event);
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handleEvent(machine, event);
}

void SdlBackend::handleEvent(Machine& machine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw ProgramExit{0};
    case SDL_KEYDOWN:
      handleKey(machine, event);
      break;
    case SDL_WINDOWEVENT:
      windowNeedsPaint_ = true;
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        pads_.push_back(pad);
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto pad = pads_.begin(); pad != pads_.end(); ++pad) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*pad)) == event.cdevice.which) {
          SDL_GameControllerClose(*pad);
          pads_.erase(pad);
          break;
        }
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (const std::optional<PadButton> button =
              padButtonFor(static_cast<SDL_GameControllerButton>(event.cbutton.button))) {
        pressPad(machine, *button);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      handleTrigger(machine, event.caxis.axis, event.caxis.value);
      break;
    default:
      break;
  }
}

void SdlBackend::handleTrigger(Machine& machine, uint8_t axis, int16_t value) {
  const bool left = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
  if (!left && axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return;
  bool& held = left ? leftTriggerHeld_ : rightTriggerHeld_;
  if (!held && value > kTriggerPressed) {
    held = true;
    pressPad(machine, left ? PadButton::kLeftTrigger : PadButton::kRightTrigger);
  } else if (held && value < kTriggerReleased) {
    held = false;
  }
}

void SdlBackend::pressPad(Machine& machine, PadButton button) {
  for (const KeyPress& press :
       padKeys_.pressed(button, machine.vga.mode().text, machine.lineRoom)) {
    if (const std::optional<KeyCode> code = translateKey(press, machine.numLock)) {
      machine.keys.push(*code);
      report_.keyArrived();
    }
  }
}

void SdlBackend::handleKey(Machine& machine, const SDL_Event& event) {
  const SDL_Keysym& sym = event.key.keysym;
  if ((sym.sym == SDLK_RETURN || sym.sym == SDLK_KP_ENTER) && (sym.mod & KMOD_ALT) != 0) {
    // The window's business, never the game's: the key does not reach the buffer.
    if (event.key.repeat == 0) setFullscreen(!fullscreen_);
    return;
  }
  if (sym.sym == SDLK_F12) {
    // A picture of the screen, never a key for the game.
    if (event.key.repeat == 0) takeScreenshot();
    return;
  }
  const std::optional<KeyPress> press = pressForKey(sym);
  if (!press) return;
  const std::optional<KeyCode> code = translateKey(*press, machine.numLock);
  if (!code) return;
  machine.keys.push(*code);  // typematic repeats arrive as further presses
  report_.keyArrived();
}

void SdlBackend::takeScreenshot() {
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  std::string error;
  const std::filesystem::path path = saveScreenshot(frame_, width, height, settings_.scaling,
                                                    screenshotFolderOf(settings_), error);
  if (path.empty()) {
    std::fprintf(stderr, "quiventa: no screenshot: %s\n", error.c_str());
    return;
  }
  report_.screenshotSaved(path.string());
}

void SdlBackend::setFullscreen(bool on) {
  if (on == fullscreen_) return;
  if (on) {
    SDL_GetWindowPosition(window_, &windowedPlace_.x, &windowedPlace_.y);
    SDL_GetWindowSize(window_, &windowedPlace_.w, &windowedPlace_.h);
    // The desktop's full screen where a window manager offers it: the manager covers the screen
    // and gives the window back its place. Without that offer the state would only scale the
    // picture inside an unchanged window, so the window is laid over the display by hand: with
    // no manager it has no frame; a manager that keeps its frame (twm) has it above the screen.
    coveredByHand_ = !windowManagerDoesFullscreen(window_);
    if (!coveredByHand_) {
      if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
    } else {
      SDL_Rect display{};
      if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
      SDL_SetWindowResizable(window_, SDL_FALSE);
      // The size first: SDL places a resized window again from where it thinks it is.
      SDL_SetWindowSize(window_, display.w, display.h);
      placeWindow(display.x, display.y);
      SDL_RaiseWindow(window_);
    }
  } else {
    if (!coveredByHand_) {
      SDL_SetWindowFullscreen(window_, 0);
    } else {
      SDL_SetWindowResizable(window_, SDL_TRUE);
    }
    SDL_SetWindowSize(window_, windowedPlace_.w, windowedPlace_.h);
    placeWindow(windowedPlace_.x, windowedPlace_.y);
  }
  fullscreen_ = on;
  windowNeedsPaint_ = true;
}

void SdlBackend::placeWindow(int x, int y) {
  // SDL_GetWindowPosition tells where the window's own pixels are; a manager that keeps its
  // frame to itself puts the frame there instead, and the window would come back lower.
  const WindowFrame frame = unaccountedFrame(window_);
  SDL_SetWindowPosition(window_, x - frame.left, y - frame.top);
}

void SdlBackend::show(const Vga& vga) {
  std::swap(shownFrame_, frame_);
  renderVisiblePage(vga, frame_);
  // Eight rows to a band: a piece, a digit or a line of text is one or two bands. A renderer
  // draws everything anyway.
  const std::vector<Viewport> changes = windowNeedsPaint_ || !presenter_.drawsInWindowPixels()
                                            ? std::vector<Viewport>{}
                                            : changedBands(shownFrame_, frame_, 8);
  presenter_.show(frame_, changes, windowNeedsPaint_, dacColour(vga, 0));
  windowNeedsPaint_ = false;
  report_.shown(vga);
}

}  // namespace platform
