/*
 * Runs the game headless for the replay tool, from either a key script typed into the backend or a
 * recording played back, and reports the run as text. runReplay installs game observers that count
 * rising steps, can print a trace line for each step, write requested frames at given steps, print
 * the wells at game end and print the high-score table. It clears the observers and player choices
 * after the run. The result is 2 for a bad script, a failed frame write or a frame whose step was
 * never reached, and otherwise the game's own status.
 */
#include "bot/replay.h"

#include <cstring>
#include <ostream>
#include <sstream>
#include <vector>

#include "files/write_file.h"
#include "game/entry.h"
#include "game/wave_loop.h"
#include "platform/backend.h"
#include "platform/pc/keyboard.h"
#include "platform/recording/key_script.h"
#include "platform/recording/recording_backend.h"
#include "platform/video/frame.h"
#include "rules/game_state.h"
#include "rules/wells.h"
#include "screens/high_scores.h"
#include "screens/player_choices.h"

namespace {

// A frame file holds the visible page's pixels followed directly by the DAC bytes, read from the
// global machine that is attached during the run.
bool writeFrame(const std::string& path, std::string& error) {
  const platform::Vga& vga = platform::machine().vga;
  const std::span<const uint8_t> pixels = vga.pagePixels(vga.visualPage());
  const std::span<const uint8_t> dac = vga.dac();
  std::vector<uint8_t> bytes(pixels.begin(), pixels.end());
  bytes.insert(bytes.end(), dac.begin(), dac.end());
  return files::writeFileWhole(path, bytes, error);
}

}  // namespace

// When parsing fails, nothing is queued and the parser's message is left in error. Otherwise each
// key goes either to its numbered poll or to the waiting reads, with its at value.
bool typeKeyScript(std::string_view script, platform::HeadlessBackend& backend,
                   std::string& error) {
  const std::optional<std::vector<platform::ScriptedKey>> keys =
      platform::parseKeyScript(script, error);
  if (!keys) return false;
  for (const platform::ScriptedKey& key : *keys) {
    if (key.when == platform::ScriptedKey::When::kBeforePoll) {
      backend.typeBeforePoll(key.at, key.key);
    } else {
      backend.typeWhenAwaited(key.key, key.at);
    }
  }
  return true;
}

// Puts one character per well, from well 1 upward, for each flag; for example, wells 1 and 4
// active give "1001..." in the active field.
std::string risingStepLine(uint64_t step) {
  std::string active;
  std::string blocked;
  for (int w = 1; w <= kWellCount; ++w) {
    active += wells[w].active != 0 ? '1' : '0';
    blocked += wells[w].blocked != 0 ? '1' : '0';
  }
  std::ostringstream line;
  line << "step " << step << " level " << gameState.level << " wave " << gameState.wave << " score "
       << gameState.score << " active " << active << " blocked " << blocked;
  return line.str();
}

std::string gameEndText() {
  std::ostringstream text;
  text << "game over level " << gameState.level << " score " << gameState.score << '\n';
  for (int w = 1; w <= kWellCount; ++w) {
    text << "well " << w << '\n';
    for (int r = 1; r <= kWellRows; ++r) {
      // Prints one line per row, with the cell values written back to back and no separator.
      for (int c = 1; c <= kWellColumns; ++c) text << wells[w].cells[r][c];
      text << '\n';
    }
  }
  return text.str();
}

std::string highScoresText() {
  std::ostringstream text;
  text << "high scores\n";
  for (int i = 0; i < kHighScoreRowsShown; ++i) {
    const HighScoreEntry& entry = highScoreTable.entries[i];
    // strnlen stops at the end of the field, so a name that fills the field without a terminator
    // still prints only its own bytes.
    const std::string_view name(entry.name, strnlen(entry.name, sizeof entry.name));
    text << "row " << i + 1 << " name \"" << name << "\" score " << entry.score << " level "
         << entry.level << '\n';
  }
  return text.str();
}

int runReplay(const ReplayOptions& options, std::ostream& out, std::string& error) {
  platform::Machine machine;
  // A recording's own seed takes priority over options.seed, so playback starts from the same
  // random state it was recorded with.
  platform::HeadlessBackend backend(options.recording ? options.recording->seed : options.seed);
  if (!options.recording && !typeKeyScript(options.keyScript, backend, error)) return 2;
  std::optional<platform::PlaybackBackend> player;
  if (options.recording) player.emplace(backend, *options.recording, options.recordingStopped);

  uint64_t step = 0;
  bool framesWritten = true;
  gameObservers.risingStepDone = [&] {
    ++step;
    if (options.trace) out << risingStepLine(step) << '\n';
    for (const FrameRequest& frame : options.frames) {
      std::string frameError;
      if (frame.risingStep == step && !writeFrame(frame.path, frameError)) {
        // Only the first write failure's message is kept; later failures still clear
        // framesWritten.
        if (framesWritten) error = "cannot write the frame: " + frameError;
        framesWritten = false;
      }
    }
    if (options.afterRisingStep) options.afterRisingStep(step);
  };
  gameObservers.gameEnded = [&] { out << gameEndText(); };
  // The table is printed only when tracing; the game-end dump is printed always.
  if (options.trace) gameObservers.highScoresShown = [&] { out << highScoresText(); };

  if (options.prepare) options.prepare(backend);
  playerChoices.skippableOpening =
      options.recording ? options.recording->skippableOpening : options.skippableOpening;
  // With a recording, the game runs through the playback wrapper around the backend; otherwise it
  // runs on the backend directly.
  const int status =
      player ? runQuiventaOn(machine, *player).status : runQuiventaOn(machine, backend).status;
  // These observers capture this function's locals by reference, so they have to be cleared before
  // it returns.
  gameObservers = GameObservers{};
  playerChoices = PlayerChoices{};
  if (options.finalFrameHash) {
    out << "final frame " << platform::frameHashText(platform::visibleFrameHash(machine.vga))
        << '\n';
  }
  out.flush();
  if (!framesWritten) return 2;
  for (const FrameRequest& frame : options.frames) {
    // A frame requested for a step past the last one reached means the run ended too early for it,
    // which counts as a failure even though the game ran.
    if (frame.risingStep > step) {
      error = "no frame written to " + frame.path + ": the run ended after rising step " +
              std::to_string(step) + ", before step " + std::to_string(frame.risingStep);
      return 2;
    }
  }
  return status;
}
