#include "platform/web_backend.h"

#include <emscripten.h>

#include <cmath>
#include <ctime>
#include <iterator>
#include <optional>

#include "platform/dom_key.h"
#include "platform/frame_changes.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

// The browser side, kept to what the backend needs: the canvas, a queue of key presses, and an
// audio queue that Web Audio plays from. The page (web/) lays the canvas out and adds its buttons.

// Finds the canvas, starts listening to the keyboard, and starts the audio at the first click or
// key (browsers let no page sound before that). 1 when there is a canvas to draw on.
// clang-format off
EM_JS(int, web_open_page, (), {
  const canvas = Module.canvas;
  if (!canvas || !canvas.getContext) return 0;
  const page = Module.quiventaPage = {
    context: canvas.getContext("2d"), keys: [], audio: null, width: 0, height: 0
  };
  // Keys typed on the page or on its on-screen buttons, oldest first. Paced keys (the name
  // field's) wait while the game's key buffer is full, so that none is lost.
  Module.quiventaPress = (code, key, shift, capsLock, paced) => {
    page.keys.push(
        {code: code || "", key: key || "", shift: !!shift, capsLock: !!capsLock, paced: !!paced});
    if (page.wake) page.wake();
  };
  const startAudio = () => {
    if (page.audio) {
      if (page.audio.context.state !== "running" && !page.audio.sleeping) {
        page.audio.context.resume();
      }
      return;
    }
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass || !window.AudioWorkletNode) return;
    // A large buffer at the sound card: the audio thread wakes less often.
    const context = new AudioContextClass({latencyHint: "playback"});
    // Samples wait in the worklet's queue so that the sound never runs dry between two of the
    // game's wake-ups; after running dry it waits until this much is there again.
    const cushion = 1024 + Math.round(context.sampleRate * 0.05);
    const audio = page.audio = {context, node: null, peak: 0};
    context.audioWorklet.addModule("speaker_worklet.js").then(() => {
      audio.node = new AudioWorkletNode(context, "speaker-feed", {
        numberOfInputs: 0, outputChannelCount: [1], processorOptions: {cushion}
      });
      audio.node.connect(context.destination);
    }, (error) => console.info("QUIVENTA plays without sound:", error.message));
    context.resume();
  };
  // A hidden tab pauses the game and its sound; shown again, both go on from where they were.
  document.addEventListener("visibilitychange", () => {
    const audio = page.audio;
    if (document.hidden) {
      if (audio) audio.context.suspend();
    } else {
      if (audio && audio.node) audio.node.port.postMessage("clear");
      if (audio && !audio.sleeping) audio.context.resume();
      if (page.wake) page.wake();
    }
  });
  // A pad plugged in before the game started is seen at the page's first look.
  page.padSeen = !!(navigator.getGamepads && [...navigator.getGamepads()].some((pad) => pad));
  window.addEventListener("gamepadconnected", () => {
    page.padSeen = true;
  });
  window.addEventListener("pointerdown", startAudio, true);
  window.addEventListener("keydown", startAudio, true);
  document.addEventListener("keydown", (event) => {
    // The browser keeps its shortcuts (reload with F5, full screen, its tools), and a text field
    // of the page (the name field) keeps its keys.
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.code === "F5" || event.code === "F11" || event.code === "F12") return;
    const focus = document.activeElement;
    if (focus && (focus.tagName === "INPUT" || focus.tagName === "TEXTAREA")) return;
    event.preventDefault();
    Module.quiventaPress(event.code, event.key.length === 1 ? event.key : "", event.shiftKey,
                         event.getModifierState && event.getModifierState("CapsLock"));
  });
  return 1;
});

// The oldest key press not taken yet, its code and key written as C strings; `room` is what the
// game's key buffer still takes. Returns 0 when none is waiting (or a paced one must wait), else
// 1 + 2 (Shift held) + 4 (Caps Lock on).
EM_JS(int, web_take_key, (char* code, int codeSize, char* key, int keySize, int room), {
  const page = Module.quiventaPage;
  if (!page || page.keys.length === 0) return 0;
  if (page.keys[0].paced && room <= 0) return 0;
  const press = page.keys.shift();
  stringToUTF8(press.code, code, codeSize);
  stringToUTF8(press.key, key, keySize);
  return 1 | (press.shift ? 2 : 0) | (press.capsLock ? 4 : 0);
});

// Puts width x height RGBA pixels on the canvas; `border` (0xRRGGBB) is colour 0, shown around it.
// Puts the parts of a width x height picture that changed on the game's canvas: `count` parts,
// each x, y, w, h in `parts`, their RGBA pixels one after the other in `rgba`. `border`
// (0xRRGGBB) is colour 0, shown around the picture. The page then shows those parts.
EM_JS(void, web_draw, (const uint8_t* rgba, const int* parts, int count, int width, int height,
                       int border), {
  const page = Module.quiventaPage;
  const canvas = Module.canvas;
  if (page.width !== width || page.height !== height) {
    canvas.width = page.width = width;
    canvas.height = page.height = height;
  }
  const shown = [];
  let offset = rgba;
  for (let i = 0; i < count; ++i) {
    const [x, y, w, h] = HEAP32.subarray((parts >> 2) + 4 * i, (parts >> 2) + 4 * i + 4);
    const pixels = new Uint8ClampedArray(HEAPU8.subarray(offset, offset + w * h * 4));
    page.context.putImageData(new ImageData(pixels, w, h), x, y);
    offset += w * h * 4;
    shown.push({x, y, width: w, height: h});
  }
  const colour = "#" + border.toString(16).padStart(6, "0");
  if (page.border !== colour) {
    page.border = colour;
    if (Module.onBorderColour) Module.onBorderColour(colour);
  }
  if (!page.shownFirstFrame) {
    page.shownFirstFrame = true;
    if (Module.onFirstFrame) Module.onFirstFrame();
  }
  if (Module.onPicture) Module.onPicture(shown);
});

// The audio's sample rate once it runs, else 0.
EM_JS(int, web_audio_rate, (), {
  const audio = Module.quiventaPage && Module.quiventaPage.audio;
  return audio && audio.node && audio.context.state === "running" ? audio.context.sampleRate : 0;
});

// Sends `count` 16-bit samples to the audio worklet's queue, waking the audio if it sleeps.
EM_JS(void, web_audio_push, (const int16_t* samples, int count), {
  const audio = Module.quiventaPage.audio;
  const chunk = new Float32Array(count);
  const source = HEAP16.subarray(samples >> 1, (samples >> 1) + count);
  for (let i = 0; i < count; ++i) {
    chunk[i] = source[i] / 32768;
    audio.peak = Math.max(audio.peak, Math.abs(source[i]));
  }
  audio.restingSince = null;
  if (audio.sleeping) {
    audio.sleeping = false;
    if (!document.hidden) audio.context.resume();
  }
  audio.node.port.postMessage(chunk, [chunk.buffer]);
});

// The speaker rests (silent, the cone still): after a quarter of a second of that the audio
// sleeps, since its thread would otherwise wake hundreds of times a second to play nothing.
EM_JS(void, web_audio_rest, (), {
  const audio = Module.quiventaPage.audio;
  const now = performance.now();
  if (audio.restingSince === null || audio.restingSince === undefined) audio.restingSince = now;
  if (audio.sleeping || now - audio.restingSince < 250) return;
  audio.sleeping = true;
  audio.node.port.postMessage("clear");
  audio.context.suspend();
});

// Whether the game waits for a key (a menu, a question, the next letter of a name), and how many
// such waits began: the page and its tests can tell.
EM_JS(void, web_show_key_wait, (int beginning), {
  const page = Module.quiventaPage;
  page.waitingForKey = beginning !== 0;
  if (beginning) page.keyWaits = (page.keyWaits || 0) + 1;
});

// Sleeps `ms` milliseconds, handing the thread to the browser, or less when a key comes.
EM_ASYNC_JS(void, web_sleep, (double ms), {
  const page = Module.quiventaPage;
  await new Promise((resolve) => {
    const done = () => {
      clearTimeout(timer);
      page.wake = null;
      resolve();
    };
    const timer = setTimeout(done, ms);
    page.wake = done;
  });
});

EM_JS(int, web_page_hidden, (), { return document.hidden ? 1 : 0; });

// The buttons held on the game controllers the browser knows, in its standard layout: bit i for
// button i (0 south, 1 east, 2 west, 3 north, 4 and 5 shoulders, 6 and 7 triggers, 8 back,
// 9 start, 10 and 11 stick clicks, 12 to 15 up, down, left, right, 16 guide). 0 until a pad has
// been seen.
EM_JS(int, web_pad_buttons, (), {
  const page = Module.quiventaPage;
  if (!page.padSeen || !navigator.getGamepads) return 0;
  let held = 0;
  for (const pad of navigator.getGamepads()) {
    if (!pad || pad.mapping !== "standard") continue;
    pad.buttons.forEach((button, i) => {
      if (i < 17 && (button.pressed || button.value > 0.5)) held |= 1 << i;
    });
  }
  return held;
});

// A key of the name that did not come from the page's name field (a game controller spells it):
// the field shows it too.
EM_JS(void, web_name_typed, (int ascii), {
  if (Module.onNameTyped) Module.onNameTyped(ascii);
});

// Whether the game asks for a name, and how many more characters its line takes.
EM_JS(void, web_show_name_asked, (int asked, int room), {
  const page = Module.quiventaPage;
  page.nameAsked = asked !== 0;
  page.lineRoom = room;
  if (Module.onNameAsked) Module.onNameAsked(asked !== 0, room);
});

EM_JS(void, web_program_ended, (int status), {
  if (Module.onProgramEnded) Module.onProgramEnded(status);
});
// clang-format on

namespace platform {

namespace {

// The sound is drawn this far behind the game's clock: an edge of the wave reaches a few samples
// before its time, so the game's speaker events must be known that much ahead.
constexpr uint64_t kAudioLagCycles = kPitHz * 5 / 1000;
// A game that falls further behind the browser's clock than this (a stall, a hidden tab) is not
// made to catch up, and its sound skips ahead.
constexpr double kMaxLagMs = 100;
constexpr uint64_t kMaxLagCycles = kPitHz / 10;
constexpr double kAheadMs = 30;

}  // namespace

WebBackend::WebBackend() = default;
WebBackend::~WebBackend() = default;

bool WebBackend::openDisplay(Machine& machine) {
  if (!displayOpen_) {
    displayOpen_ = web_open_page() != 0;
    originMs_ = emscripten_get_now();
    originCycles_ = machine.clock.now();
  }
  return displayOpen_;
}

int64_t WebBackend::calendarSeconds() {
  return static_cast<int64_t>(std::time(nullptr));
}

double WebBackend::wallMsOf(uint64_t cycles) const {
  return originMs_ + static_cast<double>(cycles - originCycles_) * 1000.0 / kPitHz;
}

void WebBackend::passTime(Machine& machine, uint64_t cycles) {
  feedSpeaker(machine);
  if (!displayOpen_) return;
  if (!awaitingKey_ && waitShown_) {
    waitShown_ = false;
    web_show_key_wait(0);
  }
  // A hidden tab sleeps until it is shown again; the clock then goes on from there.
  while (web_page_hidden() != 0) web_sleep(60000);
  const double target = wallMsOf(cycles);
  pumpKeys(machine);
  double now = emscripten_get_now();
  // The game runs up to kAheadMs ahead of the browser's clock, then sleeps back to it (or until a
  // key comes): the browser wakes a few times less often than the game's 70 retraces a second.
  if (target - now > kAheadMs) {
    web_sleep(target - now);
    pumpKeys(machine);
    now = emscripten_get_now();
  }
  if (now - target > kMaxLagMs) {
    originCycles_ = cycles;
    originMs_ = now;
  }
}

void WebBackend::retrace(Machine& machine) {
  feedSpeaker(machine);
  if (!displayOpen_) return;
  pumpKeys(machine);
  present(machine);
}

void WebBackend::awaitKey(Machine& machine) {
  // A read that finds the buffer empty again after a key came is a new wait.
  if (!waitShown_ || keyCame_) {
    waitShown_ = true;
    keyCame_ = false;
    web_show_key_wait(1);
  }
  awaitingKey_ = true;
  advanceToNextRetrace(machine, *this);
  awaitingKey_ = false;
}

void WebBackend::programEnded(int status) {
  web_program_ended(status);
}

void WebBackend::showNameAsked(const Machine& machine) {
  // A full line takes no more characters but is still being read, until the text screen goes.
  const bool asked = machine.lineRoom > 0 || (nameAsked_ && machine.vga.mode().text);
  if (asked == nameAsked_ && machine.lineRoom == shownLineRoom_) return;
  nameAsked_ = asked;
  shownLineRoom_ = machine.lineRoom;
  web_show_name_asked(asked ? 1 : 0, machine.lineRoom);
}

void WebBackend::pumpKeys(Machine& machine) {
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

void WebBackend::present(const Machine& machine) {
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
  if (showing_ == shown_) return;
  shown_.swap(showing_);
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

void WebBackend::feedSpeaker(Machine& machine) {
  const std::vector<SpeakerEvent> events = machine.speaker.takeEvents();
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
