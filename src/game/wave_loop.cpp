#include "game/wave_loop.h"

#include "platform/pc/kit.h"
#include "rules/game_state.h"
#include "rules/wells.h"
#include "screens/boxes.h"
#include "screens/game_over.h"
#include "screens/help.h"
#include "screens/high_scores.h"
#include "screens/play_screen.h"
#include "sound/sounds.h"

WaveLoopState waveLoop;

namespace {
constexpr int32_t kStartScore = 20;  // a game starts with 20 points, not 0
constexpr int16_t kLastWave = 10;
constexpr int16_t kSpawnAttemptsPerWave = 10;
constexpr int32_t kLevelBonus = 1000;
constexpr int16_t kIntroPauseTicks = 14;
constexpr int16_t kGetReadyPauseTicks = 30;
constexpr int16_t kLevelCompletePauseTicks = 15;
}  // namespace

int16_t passesPerRisingStep() {
  return static_cast<int16_t>(18 - 2 * gameState.level);
}

void startGame() {
  resetWells();
  gameState.level = 0;
  gameState.currentWell = 1;
  waveLoop.quit = 0;
  waveLoop.spawnCountdown = 0;
  gameState.score = kStartScore;
  waveLoop.spawnCount = 1;
}

void startLevel() {
  ++gameState.level;
  kit::erasePage();
  kit::setVideoMode(platform::kMode320x400x256);
  fillQueue();
  if (gameState.level <= 10) showLevelIntro(gameState.drawPage, gameState.level);
  flipPages();
  if (gameState.soundOn == 1) startLevelStartSequence();
  kit::waitTicks(kIntroPauseTicks);
  kit::setVideoMode(platform::kMode320x200x256);
  loadPlayScreen();
  gameState.wave = 1;
  redrawPlayScreen();
  showGetReadyBox(gameState.visiblePage());
  kit::waitTicks(kGetReadyPauseTicks);
  waveLoop.levelDone = 0;
}

void riseAndSpawn() {
  for (int16_t w = 1; w <= kWellCount; ++w) riseStep(w);
  if (gameState.wave < kLastWave + 1) {
    // With no piece rising the attempt comes at once, whatever the countdown held.
    if (countActivePieces() < 1) waveLoop.spawnCountdown = 0;
    --waveLoop.spawnCountdown;
    if (waveLoop.spawnCountdown <= 0) {
      waveLoop.spawnCountdown = static_cast<int16_t>(16 - (gameState.wave + gameState.level));
      if (allWellsBusy() == 0) spawnPiece();
      // The attempt scores and counts even when no well was free.
      addToScore(static_cast<int32_t>(gameState.level) * 30);
      ++waveLoop.spawnCount;
    }
  }
  if (gameState.wave < kLastWave + 1 && waveLoop.spawnCount > kSpawnAttemptsPerWave) {
    ++gameState.wave;
    waveLoop.spawnCount = 1;
  }
  if (gameState.wave == kLastWave + 1 && countActivePieces() == 0) waveLoop.levelDone = 1;
}

void makePasses() {
  waveLoop.passesLeft = passesPerRisingStep();
  // At least one pass, also when the count is 0 or less (from level 9 on).
  do {
    makePass();
    --waveLoop.passesLeft;
    // Until the next rising step a pass that finds no key draws the same picture again.
    kit::expectQuietRetraces(waveLoop.passesLeft);
  } while (waveLoop.passesLeft > 0);
}

void makePass() {
  actOnKey(kit::pollKey());
  if (allWellsBlocked() == 1) {
    waveLoop.levelDone = 1;
    waveLoop.quit = 1;
    waveLoop.passesLeft = 0;  // this pass is the last
  }
  redrawPlayScreen();
}

void actOnKey(platform::KeyCode key) {
  const uint8_t a = key.ascii;
  const uint8_t s = key.scan;
  if (s == platform::scan::kF1) {
    showHelp();
  } else if (a == 'R' || a == 'r') {
    gameState.tileSet = gameState.tileSet == 0 ? 64 : 0;
  } else if (a == 'Z' || a == 'z') {
    if (--gameState.currentWell < 1) gameState.currentWell = 8;
  } else if (a == 'X' || a == 'x') {
    if (++gameState.currentWell > 8) gameState.currentWell = 1;
  } else if (a == '8' || s == platform::scan::kUp) {
    riseStep(gameState.currentWell);
    // The countdown shortens even when the well has no rising piece.
    --waveLoop.spawnCountdown;
  } else if (a == '4' || s == platform::scan::kLeft) {
    movePieceLeft();
  } else if (a == '5' || a == '2' || s == platform::scan::kDown) {
    turnPiece();
  } else if (a == '6' || s == platform::scan::kRight) {
    movePieceRight();
  } else if (a == platform::ascii::kSpace) {
    while (wells[gameState.currentWell].active == 1) riseStep(gameState.currentWell);
    // The next rising step makes a spawn attempt, also when the well had no rising piece.
    waveLoop.spawnCountdown = 1;
  } else if (a == 'T' || a == 't') {
    gameState.soundOn = gameState.soundOn == 1 ? 0 : 1;
  } else if (a == platform::ascii::kEscape) {
    if (confirmQuit(gameState.visiblePage()) == 1) {
      // The remaining passes of this rising step are still made.
      waveLoop.quit = 1;
      waveLoop.levelDone = 1;
    }
  }
}

void endLevel() {
  addToScore(kLevelBonus);
  showLevelCompleteBox(gameState.visiblePage());
  if (gameState.soundOn == 1) playLevelCompleteTones();
  kit::waitTicks(kLevelCompletePauseTicks);
}

void endGame() {
  if (gameObservers.gameEnded) gameObservers.gameEnded();
  showGameOver(gameState.visiblePage(), gameState.level, gameState.score);
  kit::setActivePage(0);
  kit::setVisualPage(0);
  if (qualifiesForHighScores(gameState.score) != 0) {
    enterHighScoreName();
    sortHighScores();
    keepHighScores();
  }
  showHighScores();
}

void playGame() {
  ruleHooks.redrawPlayScreen = redrawPlayScreen;
  startGame();
  for (;;) {
    startLevel();
    while (waveLoop.levelDone == 0) {
      riseAndSpawn();
      makePasses();
      if (gameObservers.risingStepDone) gameObservers.risingStepDone();
    }
    if (waveLoop.quit != 0) break;
    endLevel();
  }
  endGame();
}
