// The audio worklet that plays the game's speaker: the game synthesises the samples (the same
// synthesis as on the desktop) and posts them here in chunks; this only plays them in order.
// Samples wait in a cushion so that the sound never runs dry between two of the game's retraces;
// after running dry it waits until the cushion is there again. A queue grown far past the cushion
// (the audio stalled) loses its oldest samples rather than play them late.
"use strict";

class SpeakerFeed extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.cushion = options.processorOptions.cushion;
    this.chunks = [];
    this.offset = 0;
    this.queued = 0;
    this.priming = true;
    this.port.onmessage = (event) => {
      if (event.data === "clear") {
        this.chunks = [];
        this.offset = 0;
        this.queued = 0;
        this.priming = true;
        return;
      }
      this.chunks.push(event.data);
      this.queued += event.data.length;
      while (this.queued > 4 * this.cushion && this.chunks.length > 1) {
        this.queued -= this.chunks[0].length - this.offset;
        this.chunks.shift();
        this.offset = 0;
      }
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let filled = 0;
    if (!this.priming || this.queued >= this.cushion) {
      this.priming = false;
      while (filled < out.length && this.chunks.length > 0) {
        const chunk = this.chunks[0];
        const count = Math.min(chunk.length - this.offset, out.length - filled);
        out.set(chunk.subarray(this.offset, this.offset + count), filled);
        filled += count;
        this.offset += count;
        this.queued -= count;
        if (this.offset === chunk.length) {
          this.chunks.shift();
          this.offset = 0;
        }
      }
    }
    if (filled < out.length) {
      out.fill(0, filled);
      this.priming = true;
    }
    return true;
  }
}

registerProcessor("speaker-feed", SpeakerFeed);
