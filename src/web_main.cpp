#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/entry.h"
#include "platform/recording/recording_backend.h"
#include "platform/web/web_backend.h"
#include "rules/game_observers.h"
#include "screens/player_choices.h"

namespace {

// A run played on the page, recorded as the desktop game records it. When a game ends the page
// offers the recording so far (a recording plays from the program's start), and again once that
// game's high-score table is shown, so that the file holds the name entered too and plays back
// to that table.
ProgramEnd playRecorded(platform::WebBackend& page) {
  const auto machine = std::make_unique<platform::Machine>();
  platform::RecordingBackend recorder(page, std::nullopt, playerChoices.skippableOpening);
  bool tableToCome = false;
  const auto soFar = [&] {
    return recorder.recordingUntil(*machine, platform::RecordingEnd::How::kCut);
  };
  gameObservers.gameEnded = [&] {
    page.offerRecording(soFar());
    tableToCome = true;
  };
  gameObservers.highScoresShown = [&] {
    if (!tableToCome) return;
    tableToCome = false;
    page.offerRecording(soFar());
  };
  const ProgramEnd end = runQuiventaOn(*machine, recorder);
  gameObservers = GameObservers{};
  return end;
}

// A recording played on the page, at the game's own pace; Esc stops it.
ProgramEnd playBack(platform::WebBackend& page, platform::Recording recording) {
  const PlayerChoices live = playerChoices;
  playerChoices.skippableOpening = recording.skippableOpening;
  const auto machine = std::make_unique<platform::Machine>();
  platform::PlaybackBackend player(
      page, std::move(recording), [&page](const std::string& note) { page.playbackStopped(note); });
  page.showPlayback(true);
  const ProgramEnd end = runQuiventaOn(*machine, player);
  page.showPlayback(false);
  playerChoices = live;
  return end;
}

}  // namespace

// The program in a web page: the same game on the browser's backend. A recording dropped on the
// page ends the run and is played; after a playback the game starts again.
int main(int, char**) {
  std::optional<platform::Recording> playback;
  for (;;) {
    platform::WebBackend page;
    const bool playingBack = playback.has_value();
    const ProgramEnd end =
        playingBack ? playBack(page, *std::exchange(playback, std::nullopt)) : playRecorded(page);
    playback = page.takeAskedPlayback();
    if (playback || playingBack) continue;
    page.programEnded(end.status);
    return end.status;
  }
}
