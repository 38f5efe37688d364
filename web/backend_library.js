// The browser side of the web backend (src/platform/web/web_backend.cpp), kept to what it needs:
// the canvas, a queue of key presses, the game controllers, the tab's visibility, and the audio
// worklet (speaker_worklet.js) that plays the samples the game synthesises. Emscripten links it
// in (--js-library); the page (index.html, page.js) shows the picture and adds its buttons and
// its name field, through the Module hooks called here.
mergeInto(LibraryManager.library, {
  // Finds the canvas, starts listening to the keyboard, the pads and the tab's visibility, and
  // starts the audio at the first click or key (browsers let no page sound before that). A
  // recording file larger than `maxRecordingBytes` is not read. 1 when there is a canvas to draw
  // on.
  web_open_page: function(maxRecordingBytes) {
    const canvas = Module.canvas;
    if (!canvas || !canvas.getContext) return 0;
    // A run after the first (a recording played, or the game after it) finds the page listening
    // already: it starts with no key waiting and no name asked.
    if (Module.quiventaPage) {
      const page = Module.quiventaPage;
      page.keys.length = 0;
      page.waitingForKey = false;
      if (page.nameAsked) {
        page.nameAsked = false;
        page.lineRoom = 0;
        if (Module.onNameAsked) Module.onNameAsked(false, 0);
      }
      return 1;
    }
    const page = Module.quiventaPage = {
      context: canvas.getContext("2d"), keys: [], audio: null, width: 0, height: 0, wake: null,
      recording: null
    };
    // Keys typed on the page or on its on-screen buttons, oldest first. Paced keys (the name
    // field's) wait while the game's key buffer is full, so that none is lost. A key wakes the
    // game from its sleep.
    Module.quiventaPress = (code, key, shift, capsLock, paced) => {
      page.keys.push({code: code || "", key: key || "", shift: !!shift, capsLock: !!capsLock,
                      paced: !!paced});
      if (page.wake) page.wake();
    };
    // A recording file for the game to play (a File): its bytes are read here, unless it is too
    // large to be a recording, which the game then says.
    Module.quiventaRecording = (file) => {
      const came = {name: file.name, size: file.size, bytes: null};
      const hand = () => {
        page.recording = came;
        if (page.wake) page.wake();
      };
      if (file.size > maxRecordingBytes) {
        hand();
        return;
      }
      file.arrayBuffer().then((buffer) => {
        came.bytes = new Uint8Array(buffer);
        came.size = came.bytes.length;
        hand();
      }, () => {
        came.size = -2;
        hand();
      });
    };
    const startAudio = () => {
      const audio = page.audio;
      if (audio) {
        if (audio.context.state !== "running" && !audio.sleeping) audio.context.resume();
        return;
      }
      const AudioContextClass = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextClass || !window.AudioWorkletNode) return;
      // A large buffer at the sound card: the audio thread wakes less often.
      const context = new AudioContextClass({latencyHint: "playback"});
      // Samples wait in the worklet's queue so that the sound never runs dry between two of the
      // game's wake-ups; after running dry it waits until this much is there again.
      const cushion = 1024 + Math.round(context.sampleRate * 0.05);
      const started = page.audio = {context, node: null, peak: 0, sleeping: false,
                                    restingSince: null};
      context.audioWorklet.addModule("speaker_worklet.js").then(() => {
        started.node = new AudioWorkletNode(context, "speaker-feed", {
          numberOfInputs: 0, outputChannelCount: [1], processorOptions: {cushion}
        });
        started.node.connect(context.destination);
      }, (error) => console.info("QUIVENTA plays without sound:", error.message));
      context.resume();
    };
    // A hidden tab pauses the game and its sound; shown again, both go on from where they were.
    document.addEventListener("visibilitychange", () => {
      const audio = page.audio;
      if (document.hidden) {
        if (audio) audio.context.suspend();
        return;
      }
      if (audio && audio.node) audio.node.port.postMessage("clear");
      if (audio && !audio.sleeping) audio.context.resume();
      if (page.wake) page.wake();
    });
    // A pad plugged in before the game started is seen at the page's first look.
    page.padSeen = !!(navigator.getGamepads && [...navigator.getGamepads()].some((pad) => pad));
    window.addEventListener("gamepadconnected", () => {
      page.padSeen = true;
    });
    window.addEventListener("pointerdown", startAudio, true);
    window.addEventListener("keydown", startAudio, true);
    document.addEventListener("keydown", (event) => {
      // The browser keeps its shortcuts (reload with F5, full screen, its tools), and a text
      // field of the page (the name field) keeps its keys.
      if (event.ctrlKey || event.metaKey || event.altKey) return;
      if (event.code === "F5" || event.code === "F11" || event.code === "F12") return;
      // Tab is no key of the game: it moves the focus among the page's controls. A control with
      // the focus (a button, a link) keeps the keys that work it; the game has every other key.
      if (event.code === "Tab") return;
      const focus = document.activeElement;
      if (focus && (focus.tagName === "INPUT" || focus.tagName === "TEXTAREA")) return;
      if (focus && focus.matches("button, a[href]") &&
          (event.code === "Enter" || event.code === "NumpadEnter" || event.code === "Space")) {
        return;
      }
      event.preventDefault();
      Module.quiventaPress(event.code, event.key.length === 1 ? event.key : "", event.shiftKey,
                           event.getModifierState && event.getModifierState("CapsLock"));
    });
    return 1;
  },

  // The oldest key press not taken yet, its code and key written as C strings; `room` is what
  // the game's key buffer still takes. Returns 0 when none is waiting (or a paced one must
  // wait), else 1 + 2 (Shift held) + 4 (Caps Lock on).
  web_take_key: function(code, codeSize, key, keySize, room) {
    const page = Module.quiventaPage;
    if (!page || page.keys.length === 0) return 0;
    if (page.keys[0].paced && room <= 0) return 0;
    const press = page.keys.shift();
    stringToUTF8(press.code, code, codeSize);
    stringToUTF8(press.key, key, keySize);
    return 1 | (press.shift ? 2 : 0) | (press.capsLock ? 4 : 0);
  },

  // Sleeps `ms` milliseconds, handing the thread to the browser, or less when a key comes or
  // the tab is shown again. (ASYNCIFY_IMPORTS names it: the game's stack unwinds through it.)
  web_sleep__deps: ["$Asyncify"],
  web_sleep: function(ms) {
    Asyncify.handleSleep((wakeUp) => {
      const page = Module.quiventaPage;
      const done = () => {
        clearTimeout(timer);
        page.wake = null;
        wakeUp();
      };
      const timer = setTimeout(done, ms);
      page.wake = done;
    });
  },

  web_page_hidden: function() {
    return document.hidden ? 1 : 0;
  },

  // The buttons held on the game controllers the browser knows, in its standard layout: bit i
  // for button i (0 south, 1 east, 2 west, 3 north, 4 and 5 shoulders, 6 and 7 triggers,
  // 8 back, 9 start, 10 and 11 stick clicks, 12 to 15 up, down, left, right, 16 guide). 0 until
  // a pad has been seen.
  web_pad_buttons: function() {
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
  },

  // Puts the parts of a width x height picture that changed on the game's canvas: `count`
  // parts, each x, y, w, h in `parts`, their RGBA pixels one after the other in `rgba`.
  // `border` (0xRRGGBB) is colour 0, shown around the picture. The page then shows those parts.
  web_draw: function(rgba, parts, count, width, height, border) {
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
  },

  // The audio's sample rate once it runs, else 0.
  web_audio_rate: function() {
    const audio = Module.quiventaPage && Module.quiventaPage.audio;
    return audio && audio.node && audio.context.state === "running" ?
        audio.context.sampleRate : 0;
  },

  // Sends `count` 16-bit samples to the audio worklet's queue, waking the audio if it sleeps.
  web_audio_push: function(samples, count) {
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
  },

  // The speaker rests (silent, the cone still): after a quarter of a second of that the audio
  // sleeps, since its thread would otherwise wake hundreds of times a second to play nothing.
  web_audio_rest: function() {
    const audio = Module.quiventaPage.audio;
    const now = performance.now();
    if (audio.restingSince === null) audio.restingSince = now;
    if (audio.sleeping || now - audio.restingSince < 250) return;
    audio.sleeping = true;
    audio.node.port.postMessage("clear");
    audio.context.suspend();
  },

  // Whether the game waits for a key (a menu, a question, the next letter of a name), and how
  // many such waits began: the page and its tests can tell.
  web_show_key_wait: function(beginning) {
    const page = Module.quiventaPage;
    page.waitingForKey = beginning !== 0;
    if (beginning) page.keyWaits = (page.keyWaits || 0) + 1;
  },

  // Whether the game asks for a name, and how many more characters its line takes.
  web_show_name_asked: function(asked, room) {
    const page = Module.quiventaPage;
    page.nameAsked = asked !== 0;
    page.lineRoom = room;
    if (Module.onNameAsked) Module.onNameAsked(asked !== 0, room);
  },

  // A key of the name that did not come from the page's name field (a game controller spells
  // it): the field shows it too.
  web_name_typed: function(ascii) {
    if (Module.onNameTyped) Module.onNameTyped(ascii);
  },

  web_program_ended: function(status) {
    if (Module.onProgramEnded) Module.onProgramEnded(status);
  },

  // The recording file that came to the page, if any: its name written as a C string, and its
  // size in bytes (-1: none came; -2: it could not be read). A file not read (too large, or
  // unreadable) is taken by this call; else web_take_recording takes its bytes.
  web_recording_came: function(name, nameSize) {
    const came = Module.quiventaPage.recording;
    if (!came) return -1;
    stringToUTF8(came.name, name, nameSize);
    if (!came.bytes) Module.quiventaPage.recording = null;
    return came.size;
  },

  // Copies the recording file's bytes to `bytes`, and forgets the file.
  web_take_recording: function(bytes) {
    const page = Module.quiventaPage;
    HEAPU8.set(page.recording.bytes, bytes);
    page.recording = null;
  },

  web_recording_refused: function(message) {
    if (Module.onRecordingRefused) Module.onRecordingRefused(UTF8ToString(message));
  },

  // The page offers `size` bytes of text at `text` as a recording file to download.
  web_offer_recording: function(text, size) {
    const bytes = HEAPU8.slice(text, text + size);
    if (Module.onRecordingOffered) Module.onRecordingOffered(new Blob([bytes], {type: "text/plain"}));
  },

  // The playback stands at the recording's end; the message says why.
  web_playback_stopped: function(message) {
    if (Module.onPlaybackStopped) Module.onPlaybackStopped(UTF8ToString(message));
  },

  // Whether a recording is being played (the page and its tests can tell).
  web_show_playback: function(playing) {
    Module.quiventaPage.playingBack = playing !== 0;
    if (Module.onPlayback) Module.onPlayback(playing !== 0);
  },
});
