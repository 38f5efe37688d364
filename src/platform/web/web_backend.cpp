#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <chrono>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "platform/pc/keyboard.h"
#include "platform/video/frame_changes.h"
#include "platform/web/dom_key.h"

// The browser side, in web/backend_library.js: the canvas, a queue of key presses, the game
// controllers, the name field's news, and the audio worklet's queue.
extern "C" {
// Finds the canvas and starts listening to the keyboard, the pads and the tab's visibility; the
// audio starts at the first click or key. A recording file larger than `maxRecordingBytes` is not
// read. 1 when there is a canvas to draw on.
int web_open_page(double maxRecordingBytes);
// The oldest key press not taken yet, its code and key written as C strings; `room` is what the
// game's key buffer still takes. Returns 0 when none is waiting (or a paced one, the name
// field's, must wait for room), else 1 + 2 (Shift held) + 4 (Caps Lock on).
int web_take_key(char* code, int codeSize, char* key, int keySize, int room);
// Sleeps `ms` milliseconds, handing the thread to the browser, or less when a key comes or the
// tab is shown again.
void web_sleep(double ms);
// Whether the tab is hidden.
int web_page_hidden();
// The buttons held on the game controllers, bit i for button i of the standard layout.
int web_pad_buttons();
// Puts the parts of a width x height picture that changed on the canvas: `count` parts, each
// x, y, w, h in `parts`, their RGBA pixels one after the other in `rgba`. `border` (0xRRGGBB)
// is colour 0, shown around the picture.
void web_draw(const uint8_t* rgba, const int* parts, int count, int width, int height, int border);
// The audio's sample rate once it runs, else 0.
int web_audio_rate();
// Sends `count` 16-bit samples to the audio worklet, waking the audio if it sleeps.
void web_audio_push(const int16_t* samples, int count);
// The speaker rests: after a while the audio sleeps.
void web_audio_rest();
// Whether the game now waits for a key (1) or no longer (0).
void web_show_key_wait(int beginning);
// Whether the game asks for a name, and how many more characters its line takes.
void web_show_name_asked(int asked, int room);
// A key of the name that did not come from the page's name field (a pad spells it).
void web_name_typed(int ascii);
void web_program_ended(int status);
// The recording file that came to the page, if any: its name written as a C string, and its
// size in bytes (-1: none came; -2: it could not be read). One too large to read, or unreadable,
// is taken by this call; else web_take_recording takes its bytes.
double web_recording_came(char* name, int nameSize);
// Copies the recording file's bytes (as many as web_recording_came gave) to `bytes`.
void web_take_recording(char* bytes);
// The page says why the recording file was refused.
void web_recording_refused(const char* message);
// The page offers `text` (`size` bytes) as a recording file to download.
void web_offer_recording(const char* text, int size);
// Whether a recording is being played (1) or no longer (0).
void web_show_playback(int playing);
// The note over the picture says `message` while the playback stands at the recording's end.
void web_playback_stopped(const char* message);
}

namespace platform {

namespace {

// The sound is drawn this far behind the game's clock: an edge of the wave reaches a few samples
// before its time, so the game's speaker events must be known that much ahead.
constexpr uint64_t kAudioLagCycles = kPitHz * 5 / 1000;
// A game that falls further behind the browser's clock than a tenth of a second (a stall, a
// hidden tab) is not made to catch up, and its sound skips ahead.
constexpr uint64_t kMaxLagCycles = kPitHz / 10;
// The game runs up to this far ahead of the browser's clock, then sleeps back to it: the browser
// wakes about 23 times a second instead of 70.
constexpr auto kRunAhead = std::chrono::milliseconds(30);

}  // namespace

WebBackend::WebBackend() = default;
WebBackend::~WebBackend() = default;

bool WebBackend::openScreen(Machine&) {
  return web_open_page(static_cast<double>(kMaxRecordingBytes)) != 0;
}

WebBackend::Nanoseconds WebBackend::wallNow() const {
  return Nanoseconds(std::llround(emscripten_get_now() * 1e6));
}

WebBackend::Nanoseconds WebBackend::runAhead() const {
  return kRunAhead;
}

void WebBackend::beforeTimePasses() {
  // A hidden tab sleeps until it is shown again; the clock then goes on from there, since a game
  // that fell far behind is not made to catch up.
  while (web_page_hidden() != 0) web_sleep(60000);
  if (!awaitingKey_ && waitShown_) {
    waitShown_ = false;
    web_show_key_wait(0);
  }
}

void WebBackend::waitTowards(Machine& machine, Nanoseconds target, Nanoseconds now) {
  // Hands the thread to the browser: it draws, plays and takes the keys meanwhile.
  web_sleep(std::chrono::duration<double, std::milli>(target - now).count());
  pump(machine);
}

void WebBackend::awaitKey(Machine& machine) {
  awaitingKey_ = true;
  WallClockBackend::awaitKey(machine);
  awaitingKey_ = false;
  // Told once the wait's picture is on view (a retrace has passed since the read began). A read
  // that finds the buffer empty again after a key came is a new wait.
  if (machine.keys.empty() && (!waitShown_ || keyCame_)) {
    waitShown_ = true;
    keyCame_ = false;
    web_show_key_wait(1);
  }
}

void WebBackend::programEnded(int status) {
  web_program_ended(status);
}

void WebBackend::offerRecording(const Recording& recording) {
  const std::string text = recordingText(recording);
  web_offer_recording(text.data(), static_cast<int>(text.size()));
}

void WebBackend::showPlayback(bool playing) {
  web_show_playback(playing ? 1 : 0);
}

void WebBackend::playbackStopped(const std::string& note) {
  web_playback_stopped(note.c_str());
}

std::optional<Recording> WebBackend::takeAskedPlayback() {
  return std::exchange(askedPlayback_, std::nullopt);
}

void WebBackend::takeDroppedRecording() {
  char name[256];
  const double size = web_recording_came(name, sizeof name);
  if (size == -1) return;
  // The messages are the desktop game's, the file named as the page knows it.
  std::string error;
  if (size < 0) {
    error = std::string("cannot read the recording ") + name;
  } else if (size > static_cast<double>(kMaxRecordingBytes)) {
    error = std::string(name) + " is too large to be a recording";
  } else {
    std::string text(static_cast<std::size_t>(size), '\0');
    web_take_recording(text.data());
    std::string why;
    askedPlayback_ = parseRecording(text, why);
    if (askedPlayback_) throw ProgramExit{0};
    error = std::string(name) + ": " + why;
  }
  web_recording_refused(error.c_str());
}

void WebBackend::showNameAsked(const Machine& machine) {
  // A full line takes no more characters but is still being read, until the text screen goes.
  const bool asked = machine.lineRoom > 0 || (nameAsked_ && machine.vga.mode().text);
  if (asked == nameAsked_ && machine.lineRoom == shownLineRoom_) return;
  nameAsked_ = asked;
  shownLineRoom_ = machine.lineRoom;
  web_show_name_asked(asked ? 1 : 0, machine.lineRoom);
}

void WebBackend::pump(Machine& machine) {
  takeDroppedRecording();
  showNameAsked(machine);
  char code[32];
  char key[8];
  for (;;) {
    const int room = static_cast<int>(KeyBuffer::kCapacity - machine.keys.size());
    const int flags = web_take_key(code, sizeof code, key, sizeof key, room);
    if (flags == 0) break;
    const std::optional<KeyPress> press =
        pressForDomKey(code, key, (flags & 2) != 0, (flags & 4) != 0);
    if (!press) continue;
    const std::optional<KeyCode> typed = translateKey(*press, machine.numLock);
    if (!typed) continue;
    machine.keys.push(*typed);  // held keys repeat as further presses
    keyCame_ = true;
  }
  pumpPads(machine);
}

void WebBackend::pumpPads(Machine& machine) {
  // The standard layout's buttons, by their bit in web_pad_buttons.
  static constexpr PadButton kStandardButtons[] = {
      PadButton::kSouth,       PadButton::kEast,         PadButton::kWest,
      PadButton::kNorth,       PadButton::kLeftShoulder, PadButton::kRightShoulder,
      PadButton::kLeftTrigger, PadButton::kRightTrigger, PadButton::kBack,
      PadButton::kStart,       PadButton::kLeftStick,    PadButton::kRightStick,
      PadButton::kUp,          PadButton::kDown,         PadButton::kLeft,
      PadButton::kRight,       PadButton::kGuide};
  const int held = web_pad_buttons();
  const int pressed = held & ~padHeld_;
  padHeld_ = held;
  for (int bit = 0; bit < static_cast<int>(std::size(kStandardButtons)); ++bit) {
    if ((pressed & (1 << bit)) == 0) continue;
    for (const KeyPress& press :
         padKeys_.pressed(kStandardButtons[bit], machine.vga.mode().text, machine.lineRoom)) {
      const std::optional<KeyCode> typed = translateKey(press, machine.numLock);
      if (!typed || !machine.keys.push(*typed)) continue;
      keyCame_ = true;
      if (nameAsked_) web_name_typed(typed->ascii);
    }
  }
}

void WebBackend::show(const Vga& vga) {
  std::swap(shownFrame_, frame_);
  renderVisiblePage(vga, frame_);
  // Only what changed goes to the page: in play a piece and a few digits.
  const std::vector<Viewport> changes = changedBands(shownFrame_, frame_, 8);
  rgba_.clear();
  parts_.clear();
  for (const Viewport& part : changes) {
    parts_.insert(parts_.end(), {part.x, part.y, part.width, part.height});
    for (int y = part.y; y < part.y + part.height; ++y) {
      const uint32_t* row = &frame_.argb[static_cast<std::size_t>(y) * frame_.width];
      for (int x = part.x; x < part.x + part.width; ++x) {
        const uint32_t pixel = row[x];
        rgba_.insert(rgba_.end(),
                     {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                      static_cast<uint8_t>(pixel), 0xFF});
      }
    }
  }
  const auto border = static_cast<int>(dacColour(vga, 0) & 0xFFFFFFu);
  web_draw(rgba_.data(), parts_.data(), static_cast<int>(changes.size()), frame_.width,
           frame_.height, border);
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
  // Silence is not sent: the audio sleeps through it.
  if (synth_->restingUntil(wanted)) {
    synth_->jumpTo(wanted);
    web_audio_rest();
    return;
  }
  const uint64_t count =
      (wanted - synth_->position()) * static_cast<uint64_t>(sampleRate_) / kPitHz;
  if (count == 0) return;
  samples_.resize(count);
  synth_->render(samples_);
  web_audio_push(samples_.data(), static_cast<int>(samples_.size()));
}

}  // namespace platform
