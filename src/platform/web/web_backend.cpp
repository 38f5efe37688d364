#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <chrono>
#include <cmath>
#include <optional>

#include "platform/keyboard.h"
#include "platform/web/dom_key.h"

// The browser side, in web/backend_library.js: the canvas, a queue of key presses, and an audio
// queue that Web Audio plays from.
extern "C" {
// Finds the canvas and starts listening to the keyboard; the audio starts at the first click or
// key. 1 when there is a canvas to draw on.
int web_open_page();
// The oldest key press not taken yet, its code and key written as C strings. Returns 0 when none
// is waiting, else 1 + 2 (Shift held) + 4 (Caps Lock on).
int web_take_key(char* code, int codeSize, char* key, int keySize);
// Puts width x height RGBA pixels on the canvas; `border` (0xRRGGBB) is colour 0, shown around it.
void web_draw(const uint8_t* rgba, int width, int height, int border);
// The audio's sample rate once it runs, else 0.
int web_audio_rate();
// Queues `count` 16-bit samples for the audio.
void web_audio_push(const int16_t* samples, int count);
// Whether the game now waits for a key (1) or no longer (0).
void web_show_key_wait(int beginning);
void web_program_ended(int status);
}

namespace platform {

namespace {

// The sound is drawn this far behind the game's clock: an edge of the wave reaches a few samples
// before its time, so the game's speaker events must be known that much ahead.
constexpr uint64_t kAudioLagCycles = kPitHz * 5 / 1000;
// A game that falls further behind the browser's clock than a tenth of a second (a stall, a
// hidden tab) is not made to catch up, and its sound skips ahead.
constexpr uint64_t kMaxLagCycles = kPitHz / 10;

}  // namespace

WebBackend::WebBackend() = default;
WebBackend::~WebBackend() = default;

bool WebBackend::openScreen(Machine&) {
  return web_open_page() != 0;
}

WebBackend::Nanoseconds WebBackend::wallNow() const {
  return Nanoseconds(std::llround(emscripten_get_now() * 1e6));
}

void WebBackend::beforeTimePasses() {
  if (!awaitingKey_ && waitShown_) {
    waitShown_ = false;
    web_show_key_wait(0);
  }
}

void WebBackend::waitTowards(Machine& machine, Nanoseconds target, Nanoseconds now) {
  // Hands the thread to the browser: it draws, plays and takes the keys meanwhile.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(target - now);
  emscripten_sleep(static_cast<unsigned>(ms.count()));
  pump(machine);
}

void WebBackend::awaitKey(Machine& machine) {
  // A read that finds the buffer empty again after a key came is a new wait.
  if (!waitShown_ || keyCame_) {
    waitShown_ = true;
    keyCame_ = false;
    web_show_key_wait(1);
  }
  awaitingKey_ = true;
  WallClockBackend::awaitKey(machine);
  awaitingKey_ = false;
}

void WebBackend::programEnded(int status) {
  web_program_ended(status);
}

void WebBackend::pump(Machine& machine) {
  char code[32];
  char key[8];
  for (;;) {
    const int flags = web_take_key(code, sizeof code, key, sizeof key);
    if (flags == 0) return;
    const std::optional<KeyPress> press =
        pressForDomKey(code, key, (flags & 2) != 0, (flags & 4) != 0);
    if (!press) continue;
    const std::optional<KeyCode> typed = translateKey(*press, machine.numLock);
    if (!typed) continue;
    machine.keys.push(*typed);  // held keys repeat as further presses
    keyCame_ = true;
  }
}

void WebBackend::show(const Vga& vga) {
  renderVisiblePage(vga, frame_);
  rgba_.resize(frame_.argb.size() * 4);
  for (std::size_t i = 0; i < frame_.argb.size(); ++i) {
    const uint32_t pixel = frame_.argb[i];
    rgba_[4 * i] = static_cast<uint8_t>(pixel >> 16);
    rgba_[4 * i + 1] = static_cast<uint8_t>(pixel >> 8);
    rgba_[4 * i + 2] = static_cast<uint8_t>(pixel);
    rgba_[4 * i + 3] = 0xFF;
  }
  const auto border = static_cast<int>(dacColour(vga, 0) & 0xFFFFFFu);
  web_draw(rgba_.data(), frame_.width, frame_.height, border);
}

void WebBackend::playSpeaker(const Machine& machine, std::vector<SpeakerEvent> events) {
  const uint64_t now = machine.clock.now();
  const uint64_t wanted = now > kAudioLagCycles ? now - kAudioLagCycles : 0;
  if (synth_ == nullptr) {
    // Until the audio runs only the speaker's latest state matters.
    if (!events.empty()) pendingState_ = events.back();
    const int rate = web_audio_rate();
    if (rate <= 0) return;
    sampleRate_ = rate;
    synth_ = std::make_unique<SpeakerSynth>(rate, SpeakerVoice::kCone, LateEvents::kDelayTheSound);
    synth_->jumpTo(wanted);
    if (pendingState_) {
      SpeakerEvent state = *pendingState_;
      state.cycles = wanted;
      synth_->add(std::span(&state, 1));
    }
  } else {
    synth_->add(events);
  }
  // After a stall the sound skips ahead rather than play late.
  if (synth_->position() + kMaxLagCycles < wanted) synth_->jumpTo(wanted);
  if (wanted <= synth_->position()) return;
  const uint64_t count =
      (wanted - synth_->position()) * static_cast<uint64_t>(sampleRate_) / kPitHz;
  if (count == 0) return;
  samples_.resize(count);
  synth_->render(samples_);
  web_audio_push(samples_.data(), static_cast<int>(samples_.size()));
}

}  // namespace platform
