// The browser side of the web backend (src/platform/web/web_backend.cpp), kept to what it needs:
// the canvas, a queue of key presses, and an audio queue that Web Audio plays from. Emscripten
// links it in (--js-library); the page (index.html, page.js) lays the canvas out and adds its
// buttons.
mergeInto(LibraryManager.library, {
  // Finds the canvas, starts listening to the keyboard, and starts the audio at the first click
  // or key (browsers let no page sound before that). 1 when there is a canvas to draw on.
  web_open_page: function() {
    const canvas = Module.canvas;
    if (!canvas || !canvas.getContext) return 0;
    const page = Module.quiventaPage = {
      context: canvas.getContext("2d"), keys: [], audio: null, width: 0, height: 0
    };
    // Keys typed on the page or on its on-screen buttons, oldest first.
    Module.quiventaPress = (code, key, shift, capsLock) => {
      page.keys.push({code: code || "", key: key || "", shift: !!shift, capsLock: !!capsLock});
    };
    const startAudio = () => {
      if (page.audio) {
        if (page.audio.context.state !== "running") page.audio.context.resume();
        return;
      }
      const AudioContextClass = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextClass) return;
      const context = new AudioContextClass();
      const bufferSize = 1024;
      // Samples wait in the queue so that the sound never runs dry between two of the game's
      // retraces; after running dry it waits until this much is there again.
      const cushion = bufferSize + Math.round(context.sampleRate * 0.05);
      const audio = page.audio =
          {context, chunks: [], offset: 0, queued: 0, cushion, priming: true, peak: 0};
      const node = context.createScriptProcessor(bufferSize, 0, 1);
      node.onaudioprocess = (event) => {
        const out = event.outputBuffer.getChannelData(0);
        let filled = 0;
        if (!audio.priming || audio.queued >= audio.cushion) {
          audio.priming = false;
          while (filled < out.length && audio.chunks.length > 0) {
            const chunk = audio.chunks[0];
            const count = Math.min(chunk.length - audio.offset, out.length - filled);
            out.set(chunk.subarray(audio.offset, audio.offset + count), filled);
            filled += count;
            audio.offset += count;
            audio.queued -= count;
            if (audio.offset === chunk.length) {
              audio.chunks.shift();
              audio.offset = 0;
            }
          }
        }
        if (filled < out.length) {
          out.fill(0, filled);
          audio.priming = true;
        }
      };
      node.connect(context.destination);
      audio.node = node;
      context.resume();
    };
    window.addEventListener("pointerdown", startAudio, true);
    window.addEventListener("keydown", startAudio, true);
    document.addEventListener("keydown", (event) => {
      // The browser keeps its shortcuts, and a text field of the page (the name field on a touch
      // screen) keeps its keys.
      if (event.ctrlKey || event.metaKey || event.altKey) return;
      if (event.code === "F11" || event.code === "F12") return;
      const focus = document.activeElement;
      if (focus && (focus.tagName === "INPUT" || focus.tagName === "TEXTAREA")) return;
      event.preventDefault();
      Module.quiventaPress(event.code, event.key.length === 1 ? event.key : "", event.shiftKey,
                           event.getModifierState && event.getModifierState("CapsLock"));
    });
    return 1;
  },

  // The oldest key press not taken yet, its code and key written as C strings. Returns 0 when
  // none is waiting, else 1 + 2 (Shift held) + 4 (Caps Lock on).
  web_take_key: function(code, codeSize, key, keySize) {
    const page = Module.quiventaPage;
    if (!page || page.keys.length === 0) return 0;
    const press = page.keys.shift();
    stringToUTF8(press.code, code, codeSize);
    stringToUTF8(press.key, key, keySize);
    return 1 | (press.shift ? 2 : 0) | (press.capsLock ? 4 : 0);
  },

  // Puts width x height RGBA pixels on the canvas; `border` (0xRRGGBB) is colour 0, shown around
  // it.
  web_draw: function(rgba, width, height, border) {
    const page = Module.quiventaPage;
    const canvas = Module.canvas;
    if (page.width !== width || page.height !== height) {
      canvas.width = page.width = width;
      canvas.height = page.height = height;
    }
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    page.context.putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
    const colour = "#" + border.toString(16).padStart(6, "0");
    if (page.border !== colour) {
      page.border = colour;
      if (Module.onBorderColour) Module.onBorderColour(colour);
    }
    if (!page.shownFirstFrame) {
      page.shownFirstFrame = true;
      if (Module.onFirstFrame) Module.onFirstFrame();
    }
    if (Module.onFrameShape) Module.onFrameShape(width, height);
  },

  // The audio's sample rate once it runs, else 0.
  web_audio_rate: function() {
    const audio = Module.quiventaPage && Module.quiventaPage.audio;
    return audio && audio.context.state === "running" ? audio.context.sampleRate : 0;
  },

  // Queues `count` 16-bit samples for the audio; a queue grown far past its cushion (the tab was
  // hidden, the audio stalled) loses its oldest samples rather than play them late.
  web_audio_push: function(samples, count) {
    const audio = Module.quiventaPage.audio;
    const chunk = new Float32Array(count);
    const source = HEAP16.subarray(samples >> 1, (samples >> 1) + count);
    for (let i = 0; i < count; ++i) {
      chunk[i] = source[i] / 32768;
      audio.peak = Math.max(audio.peak, Math.abs(source[i]));
    }
    audio.chunks.push(chunk);
    audio.queued += count;
    while (audio.queued > 4 * audio.cushion && audio.chunks.length > 1) {
      audio.queued -= audio.chunks[0].length - audio.offset;
      audio.chunks.shift();
      audio.offset = 0;
    }
  },

  // Whether the game waits for a key (a menu, a question, the next letter of a name), and how
  // many such waits began: the page and its tests can tell.
  web_show_key_wait: function(beginning) {
    const page = Module.quiventaPage;
    page.waitingForKey = beginning !== 0;
    if (beginning) page.keyWaits = (page.keyWaits || 0) + 1;
  },

  web_program_ended: function(status) {
    if (Module.onProgramEnded) Module.onProgramEnded(status);
  },
});
