/*
 * Runs a replay and turns its play screens into an animated GIF. The step range is checked first,
 * and when either end is 0 the rising steps are counted in a separate run. During the real run,
 * the rising-step hook opens the writer at fromStep and finishes it at toStep. In between, a
 * retrace hook feeds each changed picture to the writer, and the GIF reaches its file only if
 * nothing failed.
 */
#include "gif_capture.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <vector>

#include "files/write_file.h"
#include "gif_writer.h"
#include "platform/backend.h"

namespace {

// How many rising steps the replay makes.
uint64_t countRisingSteps(const ReplayOptions& options) {
  // Only the replay's inputs are copied; the other hooks stay unset, and the output and error of
  // this run are discarded.
  ReplayOptions counting;
  counting.seed = options.seed;
  counting.keyScript = options.keyScript;
  counting.skippableOpening = options.skippableOpening;
  counting.recording = options.recording;
  uint64_t steps = 0;
  // Keeps the last step number seen, which stays 0 if the replay never makes a rising step.
  counting.afterRisingStep = [&](uint64_t step) { steps = step; };
  std::ostringstream ignored;
  std::string error;
  runReplay(counting, ignored, error);
  return steps;
}

// The visible page as the GIF takes it, and whether it is what was taken last.
struct Capture {
  std::vector<uint8_t> indices;
  std::vector<uint8_t> dac;

  bool take(const platform::Vga& vga) {
    const std::span<const uint8_t> page = vga.pagePixels(vga.visualPage());
    const std::span<const uint8_t> levels = vga.dac();
    // The DAC is compared as well, so a palette change on an unchanged page still counts as a new
    // picture; on the first call the stored vectors are empty, so any non-empty page counts as
    // changed.
    if (std::equal(page.begin(), page.end(), indices.begin(), indices.end()) &&
        std::equal(levels.begin(), levels.end(), dac.begin(), dac.end())) {
      return false;
    }
    indices.assign(page.begin(), page.end());
    dac.assign(levels.begin(), levels.end());
    return true;
  }
};

}  // namespace

int runReplayWithGif(ReplayOptions options, const GifRequest& gif, std::ostream& out,
                     std::string& error, int* framesWritten) {
  uint64_t toStep = gif.toStep;
  // The extra counting run is made only when an end is 0.
  if (toStep == 0 || gif.fromStep == 0) {
    const uint64_t steps = countRisingSteps(options);
    if (toStep == 0) toStep = steps;
    // For example, fromStep 5 with a 3-step replay fails here; a nonzero toStep past the end is
    // caught only after the run.
    if (steps < gif.fromStep || steps == 0) {
      error = "the replay has " + std::to_string(steps) +
              " rising steps: no play screens from step " + std::to_string(gif.fromStep);
      return 2;
    }
  }
  // This also rejects an explicit toStep below fromStep.
  if (gif.fromStep == 0 || gif.fromStep > toStep) {
    error = "--from must be a rising step from 1 up to --to";
    return 2;
  }

  GifWriter writer;
  Capture capture;
  bool capturing = false;
  bool finished = false;
  int16_t modeNumber = 0;
  std::string gifError;
  // After any GIF error no further frames are added, so gifError keeps the first message.
  const auto failed = [&] { return !gifError.empty(); };
  const auto previousPrepare = options.prepare;
  options.prepare = [&](platform::HeadlessBackend& backend) {
    backend.onRetrace([&](const platform::Machine& machine, uint64_t) {
      // Pictures in a video mode other than the one at fromStep are skipped.
      if (!capturing || failed() || machine.vga.mode().number != modeNumber) return;
      if (capture.take(machine.vga)) {
        writer.add(capture.indices, capture.dac, machine.clock.now(), gifError);
      }
    });
    // An existing prepare hook still runs, after the retrace hook is installed.
    if (previousPrepare) previousPrepare(backend);
  };
  const auto previousAfter = options.afterRisingStep;
  options.afterRisingStep = [&](uint64_t step) {
    const platform::Machine& machine = platform::machine();
    if (step == gif.fromStep && !failed()) {
      const platform::VideoModeInfo& mode = machine.vga.mode();
      modeNumber = mode.number;
      if (writer.open(mode.width, mode.height, gif.scale, gif.aspect, gifError)) {
        // The first picture is added even when take reports no change.
        capture.take(machine.vga);
        writer.add(capture.indices, capture.dac, machine.clock.now(), gifError);
        capturing = true;
      }
    }
    // When fromStep equals toStep, the GIF is opened and finished in the same call.
    if (step == toStep && capturing && !failed()) {
      writer.finish(machine.clock.now(), gifError);
      capturing = false;
      finished = true;
    }
    if (previousAfter) previousAfter(step);
  };
  const int status = runReplay(options, out, error);
  // A replay that stopped before toStep leaves the GIF unfinished.
  if (!failed() && !finished) {
    gifError = "the replay ended before rising step " + std::to_string(toStep);
  }
  // The file is written only here, once the whole GIF is in memory.
  if (!failed()) files::writeFileWhole(gif.path, writer.bytes(), gifError);
  // A GIF failure returns 2, whatever the replay's own status was.
  if (failed()) {
    error = gifError;
    return 2;
  }
  // The frame count is reported only on success.
  if (framesWritten != nullptr) *framesWritten = writer.framesWritten();
  return status;
}
