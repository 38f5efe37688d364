#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless_backend.h"
#include "platform/recording/recording.h"

// Runs the whole program headless from a 16-bit seed and a key script, and reports what happened
// as plain text: the engine of quiventa-replay and of the recorded-game tests.

struct FrameRequest {
  uint64_t risingStep = 0;  // written after this rising step's keyboard passes (from 1)
  std::string path;         // 64,000 palette indices, top row first, then the 768 DAC bytes
};

struct ReplayOptions {
  uint16_t seed = 0;
  std::string keyScript;
  // In place of the seed and the key script: a recording, played as the window plays it back, to
  // its end and never past it. `recordingStopped` hears why when the program would have gone on.
  std::optional<platform::Recording> recording;
  std::function<void(const std::string& note)> recordingStopped;
  bool trace = false;  // one line per rising step, and the high-score table each time it is shown
  std::vector<FrameRequest> frames;
  bool skippableOpening = false;  // the player's choice of opening, as recordings keep it
  bool finalFrameHash = false;    // "final frame H" once the program ends, H as the state report's
  // For tests: called once the script is typed, before the program starts, and after every
  // rising step's passes (with the step number, after the trace line and the frames).
  std::function<void(platform::HeadlessBackend&)> prepare;
  std::function<void(uint64_t step)> afterRisingStep;
};

// Types the script's keys on `backend`. Tokens are whitespace-separated: "@N:KEY" is typed just
// before keyboard poll N (from 1), a plain "KEY" goes, in order, to the next blocking key read,
// and "~F:KEY" too, once F retraces have passed (as recordings keep a waiting read's moment).
// KEY is one character or Esc, Space, Enter, Backspace, Tab, Up, Down, Left, Right, PgUp, PgDn,
// Home, End, Ins, Del, F1..F10. False, with a message in `error`, for a token it cannot read.
bool typeKeyScript(std::string_view script, platform::HeadlessBackend& backend, std::string& error);

// "step N level L wave W score S active A blocked B" for the game as it stands.
std::string risingStepLine(uint64_t step);
// "game over level L score S", then "well W" and its 20 rows of six digits for each well.
std::string gameEndText();
// "high scores", then for each shown row I (from 1) `row I name "NAME" score S level L`, NAME as
// stored up to its zero byte.
std::string highScoresText();

// Runs the program from a fresh machine and fresh globals until it exits or waits for a key the
// script does not have; writes the report to `out`. The program's exit status, or 2 with a
// message in `error` when the script is unusable, a frame file cannot be written or a frame's
// rising step never comes.
int runReplay(const ReplayOptions& options, std::ostream& out, std::string& error);
