#include "platform/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/keyboard.h"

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
// A game that falls further behind the wall clock than this (a stall) is not made to catch up.
constexpr auto kMaxLag = std::chrono::milliseconds(100);
constexpr auto kLongestSleep = std::chrono::milliseconds(4);

std::optional<KeyPress> pressFor(const SDL_Keysym& sym) {
  KeyPress press;
  press.shift = (sym.mod & KMOD_SHIFT) != 0;
  press.capsLock = (sym.mod & KMOD_CAPS) != 0;
  const SDL_Keycode code = sym.sym;
  if (code >= SDLK_a && code <= SDLK_z) {
    press.key = PcKey::kLetter;
    press.which = static_cast<char>(code);
    return press;
  }
  if (code >= SDLK_0 && code <= SDLK_9) {
    press.key = PcKey::kDigit;
    press.which = static_cast<char>(code);
    return press;
  }
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9) {
    press.key = PcKey::kKeypad;
    press.which = static_cast<char>('1' + (code - SDLK_KP_1));
    return press;
  }
  if (code >= SDLK_F1 && code <= SDLK_F10) {
    press.key = PcKey::kFunction;
    press.which = static_cast<char>(1 + (code - SDLK_F1));
    return press;
  }
  switch (code) {
    case SDLK_KP_0:
      press.key = PcKey::kKeypad;
      press.which = '0';
      return press;
    case SDLK_SPACE:
      press.key = PcKey::kSpace;
      return press;
    case SDLK_ESCAPE:
      press.key = PcKey::kEscape;
      return press;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      press.key = PcKey::kEnter;
      return press;
    case SDLK_BACKSPACE:
      press.key = PcKey::kBackspace;
      return press;
    case SDLK_TAB:
      press.key = PcKey::kTab;
      return press;
    case SDLK_UP:
      press.key = PcKey::kUp;
      return press;
    case SDLK_DOWN:
      press.key = PcKey::kDown;
      return press;
    case SDLK_LEFT:
      press.key = PcKey::kLeft;
      return press;
    case SDLK_RIGHT:
      press.key = PcKey::kRight;
      return press;
    case SDLK_PAGEUP:
      press.key = PcKey::kPageUp;
      return press;
    case SDLK_PAGEDOWN:
      press.key = PcKey::kPageDown;
      return press;
    case SDLK_HOME:
      press.key = PcKey::kHome;
      return press;
    case SDLK_END:
      press.key = PcKey::kEnd;
      return press;
    case SDLK_INSERT:
      press.key = PcKey::kInsert;
      return press;
    case SDLK_DELETE:
      press.key = PcKey::kDelete;
      return press;
    default:
      break;
  }
  // The keypad's + - * / type their symbol whatever Shift says.
  constexpr std::pair<SDL_Keycode, char> kKeypadSymbols[] = {
      {SDLK_KP_PLUS, '+'}, {SDLK_KP_MINUS, '-'}, {SDLK_KP_MULTIPLY, '*'}, {SDLK_KP_DIVIDE, '/'}};
  for (const auto& [keypad, symbol] : kKeypadSymbols) {
    if (code != keypad) continue;
    press.key = PcKey::kSymbol;
    press.which = symbol;
    press.shift = false;
    return press;
  }
  // Punctuation keys: SDL names them by their unshifted ASCII character.
  if (code > ' ' && code < 0x7F) {
    press.key = PcKey::kSymbol;
    press.which = static_cast<char>(code);
    return press;
  }
  return std::nullopt;
}

}  // namespace

SdlBackend::SdlBackend() : originWall_(WallClock::now()) {}

SdlBackend::~SdlBackend() {
  closeAudio();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (triedDisplay_) SDL_Quit();
}

bool SdlBackend::openDisplay(Machine& machine) {
  if (triedDisplay_) return displayOpen_;
  triedDisplay_ = true;
  const std::string failure = tryOpenDisplay();
  if (!failure.empty()) {
    // The game prints its own two-line message; this line says what SDL found wrong.
    std::fprintf(stderr, "quiventa: %s\n", failure.c_str());
    std::fflush(stderr);
    return false;
  }
  displayOpen_ = true;
  openAudio();
  originWall_ = WallClock::now();
  originCycles_ = machine.clock.now();
  return true;
}

std::string SdlBackend::tryOpenDisplay() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return std::string("no display: ") + SDL_GetError();
  }
  // SDL falls back to drivers that draw nowhere; for a player that is no display at all.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if (driver == "offscreen" || driver == "dummy") {
    return "no display: SDL found only its \"" + std::string(driver) + "\" video driver";
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  window_ = SDL_CreateWindow("QUIVENTA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    return std::string("cannot create the window: ") + SDL_GetError();
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    return std::string("cannot draw in the window: ") + SDL_GetError();
  }
  return {};
}

void SdlBackend::openAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // the game plays on without sound
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = &SdlBackend::audioCallback;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  // SDL converts to whatever the device wants, so the synthesis always sees `wanted`.
  audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (audioDevice_ == 0) return;
  synth_ =
      std::make_unique<SpeakerSynth>(kSampleRate, SpeakerVoice::kCone, LateEvents::kDelayTheSound);
  SDL_PauseAudioDevice(audioDevice_, 0);
}

void SdlBackend::closeAudio() {
  if (audioDevice_ == 0) return;
  {
    // A sequence may still be playing: let the cone come to rest instead of cutting it off.
    std::lock_guard lock(audioMutex_);
    synth_->silence();
  }
  SDL_Delay(3 * 1000 * kBufferSamples / kSampleRate);
  SDL_CloseAudioDevice(audioDevice_);  // waits for a callback in progress
  audioDevice_ = 0;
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
}

int64_t SdlBackend::calendarSeconds() {
  return static_cast<int64_t>(std::time(nullptr));
}

SdlBackend::WallClock::time_point SdlBackend::wallTimeOf(uint64_t cycles) const {
  const uint64_t since = cycles - originCycles_;
  const auto nanoseconds =
      static_cast<int64_t>(static_cast<unsigned __int128>(since) * 1000000000u / kPitHz);
  return originWall_ + std::chrono::nanoseconds(nanoseconds);
}

void SdlBackend::feedSpeaker(Machine& machine) {
  const std::vector<SpeakerEvent> events = machine.speaker.takeEvents();
  if (synth_ == nullptr) return;
  // Where the audio thread finds the game's clock: the wall time of cycle 0.
  const auto originNs =
      std::chrono::duration_cast<std::chrono::nanoseconds>(originWall_.time_since_epoch()).count();
  const auto originCyclesNs = static_cast<int64_t>(static_cast<unsigned __int128>(originCycles_) *
                                                   kNanosecondsPerSecond / kPitHz);
  cycleZeroWallNs_.store(originNs - originCyclesNs);
  if (events.empty()) return;
  std::lock_guard lock(audioMutex_);
  synth_->add(events);
}

void SdlBackend::passTime(Machine& machine, uint64_t cycles) {
  feedSpeaker(machine);
  if (!displayOpen_) return;
  const WallClock::time_point target = wallTimeOf(cycles);
  for (;;) {
    pumpEvents(machine);
    const WallClock::time_point now = WallClock::now();
    if (now >= target) {
      if (now - target > kMaxLag) {
        originCycles_ = cycles;
        originWall_ = now;
      }
      return;
    }
    std::this_thread::sleep_for(std::min<WallClock::duration>(target - now, kLongestSleep));
  }
}

void SdlBackend::retrace(Machine& machine) {
  feedSpeaker(machine);
  if (!displayOpen_) return;
  pumpEvents(machine);
  present(machine);
}

void SdlBackend::awaitKey(Machine& machine) {
  advanceToNextRetrace(machine, *this);
}

void SdlBackend::pumpEvents(Machine& machine) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) throw ProgramExit{0};
    if (event.type == SDL_KEYDOWN) handleKey(machine, event);
    if (event.type == SDL_WINDOWEVENT) windowNeedsPaint_ = true;
  }
}

void SdlBackend::handleKey(Machine& machine, const SDL_Event& event) {
  const SDL_Keysym& sym = event.key.keysym;
  if ((sym.sym == SDLK_RETURN || sym.sym == SDLK_KP_ENTER) && (sym.mod & KMOD_ALT) != 0) {
    if (event.key.repeat != 0) return;
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  const std::optional<KeyPress> press = pressFor(sym);
  if (!press) return;
  const std::optional<KeyCode> code = translateKey(*press, machine.numLock);
  if (code) machine.keys.push(*code);  // typematic repeats arrive as further presses
}

void SdlBackend::present(const Machine& machine) {
  // Most retraces show what the last one showed (a menu waiting, a pause): skip those.
  const Vga& vga = machine.vga;
  showing_.clear();
  showing_.push_back(static_cast<uint8_t>(vga.mode().number));
  const auto page = vga.pagePixels(vga.visualPage());
  showing_.insert(showing_.end(), page.begin(), page.end());
  showing_.insert(showing_.end(), vga.dac().begin(), vga.dac().end());
  if (vga.mode().text) {
    const TextScreen& text = vga.textScreen();
    for (int row = 0; row < TextScreen::kRows; ++row) {
      for (int column = 0; column < TextScreen::kColumns; ++column) {
        showing_.push_back(text.cell(column, row).character);
        showing_.push_back(text.cell(column, row).attribute);
      }
    }
    showing_.push_back(static_cast<uint8_t>(text.cursorColumn()));
    showing_.push_back(static_cast<uint8_t>(text.cursorRow()));
  }
  if (!windowNeedsPaint_ && showing_ == shown_) return;
  shown_.swap(showing_);
  windowNeedsPaint_ = false;
  renderVisiblePage(vga, frame_);
  if (texture_ == nullptr || textureWidth_ != frame_.width || textureHeight_ != frame_.height) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 frame_.width, frame_.height);
    textureWidth_ = frame_.width;
    textureHeight_ = frame_.height;
    if (texture_ == nullptr) return;
  }
  SDL_UpdateTexture(texture_, nullptr, frame_.argb.data(), frame_.width * 4);
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  const Viewport viewport = fourByThreeViewport(outputWidth, outputHeight);
  const SDL_Rect target{viewport.x, viewport.y, viewport.width, viewport.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

}  // namespace platform
