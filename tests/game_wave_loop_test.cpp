// The wave loop: spawn countdown and count, waves, passes, the play keys, quitting.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game_test_support.h"
#include "platform/pc/keyboard.h"
#include "screens/play_screen.h"
#include "sound/sounds.h"

namespace {

using gametest::GameFixture;
using gametest::patternFrom;
using gametest::putPiece;

// The name must be one that keyCodeFromName recognises, because its result is dereferenced as it
// stands.
platform::KeyCode key(const char* name) {
  return *platform::keyCodeFromName(name);
}

// Seeding the random generator with 321 keeps the queue contents the same on every run. startGame
// leaves the level at 0 (see the next test), so level and wave are set to 1 afterwards and the
// queue is filled, and every test starts in wave 1 of level 1.
class WaveLoop : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    kit::seedRandom(321);
    startGame();
    gameState.level = 1;
    gameState.wave = 1;
    fillQueue();
  }
  // The rising steps (from 1) at which a spawn attempt was made, over `steps` steps.
  std::vector<int> attemptSteps(int steps) {
    std::vector<int> found;
    for (int step = 1; step <= steps; ++step) {
      // An attempt shows as a change in either value. It normally adds one to spawnCount, but when
      // the count wraps it instead advances the wave and sets the count back to 1, as in count 10,
      // wave 3 becoming count 1, wave 4.
      const int16_t count = waveLoop.spawnCount;
      const int16_t wave = gameState.wave;
      riseAndSpawn();
      if (waveLoop.spawnCount != count || gameState.wave != wave) found.push_back(step);
    }
    return found;
  }
};

// Each value is dirtied first, so that only startGame can have put it back: score 20, level 0,
// well 1, quit 0, countdown 0, count 1 and no well blocked.
TEST_F(WaveLoop, GameStartsAtScoreTwentyInWellOne) {
  wells[4].blocked = 1;
  gameState.score = 999;
  gameState.currentWell = 6;
  waveLoop.quit = 1;
  startGame();
  EXPECT_EQ(gameState.score, 20);
  EXPECT_EQ(gameState.level, 0);
  EXPECT_EQ(gameState.currentWell, 1);
  EXPECT_EQ(waveLoop.quit, 0);
  EXPECT_EQ(waveLoop.spawnCountdown, 0);
  EXPECT_EQ(waveLoop.spawnCount, 1);
  EXPECT_EQ(wells[4].blocked, 0);
}

// After the attempt at step 1, the next comes 16 - (wave + level) steps later, and never fewer
// than 1. For level 3, wave 4 that is 16 - 7 = 9, giving steps 1 and 10. For level 9, wave 8 it is
// 16 - 17 = -1, so the attempt comes every step.
TEST_F(WaveLoop, SpawnAttemptsComeEvery16MinusWaveAndLevelStepsAtLeastOne) {
  struct Case {
    int level;
    int wave;
    std::vector<int> steps;  // the rising steps that make an attempt
  };
  const Case cases[] = {
      {.level = 1, .wave = 1, .steps = {1, 15}},        // 14 steps apart
      {.level = 1, .wave = 10, .steps = {1, 6, 11}},    // 5 apart
      {.level = 3, .wave = 4, .steps = {1, 10}},        // 9 apart
      {.level = 5, .wave = 10, .steps = {1, 2, 3, 4}},  // every step once wave + level reaches 15
      {.level = 9, .wave = 8, .steps = {1, 2, 3, 4}},   // the formula gives less than 1
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << test.level << " wave " << test.wave);
    resetWells();
    gameState.level = static_cast<int16_t>(test.level);
    gameState.wave = static_cast<int16_t>(test.wave);
    // Countdown 0 and count 1 are the values startGame leaves, so the first step attempts at once.
    waveLoop.spawnCountdown = 0;
    waveLoop.spawnCount = 1;
    EXPECT_EQ(attemptSteps(test.steps.back()), test.steps);
  }
}

TEST_F(WaveLoop, WithNoPieceRisingTheAttemptComesAtOnce) {
  riseAndSpawn();  // the first step of a game spawns at once
  EXPECT_EQ(countActivePieces(), 1);
  // The countdown of 14 is 16 - (1 + 1), yet the next attempt still comes at once, because no
  // piece is rising. Count 3 means two attempts were made.
  EXPECT_EQ(waveLoop.spawnCountdown, 14);
  for (int w = 1; w <= 8; ++w) wells[w].active = 0;
  riseAndSpawn();
  EXPECT_EQ(countActivePieces(), 1);
  EXPECT_EQ(waveLoop.spawnCount, 3);
}

// Well 5 is busy and every other well is blocked, so no piece can spawn. The attempt still scores
// 30 x level 3 = 90, counts, and resets the countdown to 16 - (1 + 3) = 12.
TEST_F(WaveLoop, AnAttemptWithNoFreeWellStillScoresAndCounts) {
  gameState.level = 3;
  for (int w = 1; w <= 8; ++w) wells[w].blocked = 1;
  wells[5].blocked = 0;
  putPiece(5, patternFrom(".X.", ".X.", ".X."), 2, 10);
  const int16_t head = nextQueue[12];
  waveLoop.spawnCountdown = 1;
  waveLoop.spawnCount = 4;
  riseAndSpawn();
  EXPECT_EQ(gameState.score, 20 + 90);
  EXPECT_EQ(waveLoop.spawnCount, 5);
  EXPECT_EQ(nextQueue[12], head);  // nothing was taken from the queue
  EXPECT_EQ(waveLoop.spawnCountdown, 16 - (1 + 3));
}

// Count 10 is the last of the wave here: the wave goes from 3 to 4 and the count wraps to 1. The
// countdown is 16 - (3 + 1) = 12, not 16 - (4 + 1) = 11.
TEST_F(WaveLoop, TheCountdownIsSetFromTheWaveBeforeItAdvances) {
  putPiece(5, patternFrom(".X.", ".X.", ".X."), 2, 10);
  gameState.wave = 3;
  waveLoop.spawnCount = 10;
  waveLoop.spawnCountdown = 1;
  riseAndSpawn();
  EXPECT_EQ(gameState.wave, 4);
  EXPECT_EQ(waveLoop.spawnCount, 1);
  EXPECT_EQ(waveLoop.spawnCountdown, 16 - (3 + 1));
}

// In wave 11 the countdown stays at -3 and no attempt scores. levelDone is set only once the last
// rising piece has stopped.
TEST_F(WaveLoop, WaveElevenMakesNoAttemptsAndEndsTheLevelWhenNothingRises) {
  gameState.wave = 11;
  waveLoop.spawnCountdown = -3;
  putPiece(2, patternFrom(".X.", ".X.", ".X."), 2, 3);
  riseAndSpawn();
  EXPECT_EQ(waveLoop.spawnCountdown, -3);
  EXPECT_EQ(gameState.score, 20);
  EXPECT_EQ(waveLoop.levelDone, 0);
  for (int i = 0; i < 3; ++i) riseAndSpawn();  // the piece reaches row 1 and stops
  EXPECT_EQ(countActivePieces(), 0);
  EXPECT_EQ(waveLoop.levelDone, 1);
  EXPECT_EQ(gameState.wave, 11);
}

// Each pass is one poll. The count is 18 - 2 x level with a floor of 1: level 1 gives 16, level 4
// gives 10, level 8 gives 2, and level 9 gives 0, raised to 1.
TEST_F(WaveLoop, PassesPerRisingStepShrinkWithTheLevelToAtLeastOne) {
  const std::pair<int, uint64_t> cases[] = {{1, 16}, {4, 10}, {8, 2}, {9, 1}, {10, 1}, {25, 1}};
  for (auto [level, passes] : cases) {
    gameState.level = static_cast<int16_t>(level);
    const uint64_t before = platform::machine().polls;
    makePasses();
    EXPECT_EQ(platform::machine().polls - before, passes) << "level " << level;
  }
}

// Z moves one well left and X one well right, in either case, and the choice wraps between 1 and
// 8.
TEST_F(WaveLoop, WellChoiceWrapsAround) {
  const std::tuple<const char*, int, int> cases[] = {
      {"Z", 1, 8}, {"z", 5, 4}, {"X", 8, 1}, {"x", 3, 4}, {"Z", 8, 7}};
  for (auto [name, from, to] : cases) {
    gameState.currentWell = static_cast<int16_t>(from);
    actOnKey(key(name));
    EXPECT_EQ(gameState.currentWell, to) << name << " from " << from;
  }
}

// R toggles the tile set between 0 and 64 and T toggles the sound, whatever the letter's case.
TEST_F(WaveLoop, SwitchesToggleTheSoundAndTheTileSet) {
  actOnKey(key("R"));
  EXPECT_EQ(gameState.tileSet, 64);
  actOnKey(key("r"));
  EXPECT_EQ(gameState.tileSet, 0);
  actOnKey(key("t"));
  EXPECT_EQ(gameState.soundOn, 0);
  actOnKey(key("T"));
  EXPECT_EQ(gameState.soundOn, 1);
}

// 8 and Up raise the piece one row. 4 and Left, and 6 and Right, shift it one column. 5, 2 and
// Down turn it. Well 4 holds the same piece at the same place, to show that only the current
// well's piece is touched.
TEST_F(WaveLoop, KeysActOnTheCurrentWellsPiece) {
  struct Case {
    const char* name;
    int x, y;
    const char* pattern;
  };
  // The piece starts at x 2, y 10 as ".X./.XX/.X." in well 3.
  const Case cases[] = {
      {"8", 2, 9, ".X./.XX/.X."},
      {"Up", 2, 9, ".X./.XX/.X."},
      {"4", 1, 10, ".X./.XX/.X."},
      {"Left", 1, 10, ".X./.XX/.X."},
      {"6", 3, 10, ".X./.XX/.X."},
      {"Right", 3, 10, ".X./.XX/.X."},
      {"5", 2, 10, ".../XXX/.X."},
      {"2", 2, 10, ".../XXX/.X."},
      {"Down", 2, 10, ".../XXX/.X."},
      // Letters whose codes equal the scan codes of the cursor keys do nothing.
      {"H", 2, 10, ".X./.XX/.X."},
      {"K", 2, 10, ".X./.XX/.X."},
      {"P", 2, 10, ".X./.XX/.X."},
      {"M", 2, 10, ".X./.XX/.X."},
      {"q", 2, 10, ".X./.XX/.X."},
      {"F2", 2, 10, ".X./.XX/.X."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Resetting the wells in every case keeps a move made in one case from carrying into the next.
    resetWells();
    gameState.currentWell = 3;
    putPiece(3, patternFrom(".X.", ".XX", ".X."), 2, 10);
    putPiece(4, patternFrom(".X.", ".XX", ".X."), 2, 10);
    actOnKey(key(test.name));
    EXPECT_EQ(wells[3].x, test.x);
    EXPECT_EQ(wells[3].y, test.y);
    EXPECT_EQ(gametest::patternText(patterns[3]), test.pattern);
    EXPECT_EQ(wells[4].y, 10);
    EXPECT_EQ(wells[4].x, 2);
  }
}

// Up and 8 each take 1 off the countdown, whether or not a piece is rising.
TEST_F(WaveLoop, UpShortensTheCountdownEvenWithNoPiece) {
  waveLoop.spawnCountdown = 7;
  actOnKey(key("Up"));
  EXPECT_EQ(waveLoop.spawnCountdown, 6);
  for (int w = 1; w <= 8; ++w) EXPECT_EQ(wells[w].active, 0);
  actOnKey(key("8"));
  EXPECT_EQ(waveLoop.spawnCountdown, 5);
}

// The bar in columns 3..5 has its tiles in the middle column, 4. It settles in rows 1..3 of that
// column, and the countdown drops to 1 so that the next step attempts a spawn.
TEST_F(WaveLoop, SpaceSendsThePieceToTheTopAndAsksForASpawnNextStep) {
  gameState.currentWell = 6;
  putPiece(6, patternFrom(".X.", ".X.", ".X."), 3, 15);
  waveLoop.spawnCountdown = 9;
  actOnKey(key("Space"));
  EXPECT_EQ(wells[6].active, 0);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(gametest::rowText(6, r), "...1..") << "row " << r;
  EXPECT_EQ(waveLoop.spawnCountdown, 1);

  // Without a rising piece it still sets the countdown.
  waveLoop.spawnCountdown = 9;
  actOnKey(key("Space"));
  EXPECT_EQ(waveLoop.spawnCountdown, 1);
  // With a piece rising in well 1, the attempt checked next comes from the countdown of 1, not
  // from the no-piece rule seen earlier.
  putPiece(1, patternFrom(".X.", ".X.", ".X."), 2, 5);  // keep a piece rising elsewhere
  const int16_t count = waveLoop.spawnCount;
  riseAndSpawn();
  EXPECT_EQ(waveLoop.spawnCount, count + 1);
}

// Copies the wells and patterns byte for byte, together with score and loop fields, so that
// sameAsNow can tell whether anything in the game changed. The arrays are kWellCount + 1 long,
// matching the globals they copy.
struct Snapshot {
  Well wellsCopy[kWellCount + 1];
  PiecePattern patternsCopy[kWellCount + 1];
  int32_t score;
  int16_t countdown, count, quit, levelDone, currentWell;
  void take() {
    std::memcpy(wellsCopy, wells, sizeof wells);
    std::memcpy(patternsCopy, patterns, sizeof patterns);
    score = gameState.score;
    countdown = waveLoop.spawnCountdown;
    count = waveLoop.spawnCount;
    quit = waveLoop.quit;
    levelDone = waveLoop.levelDone;
    currentWell = gameState.currentWell;
  }
  bool sameAsNow() const {
    return std::memcmp(wellsCopy, wells, sizeof wells) == 0 &&
           std::memcmp(patternsCopy, patterns, sizeof patterns) == 0 && score == gameState.score &&
           countdown == waveLoop.spawnCountdown && count == waveLoop.spawnCount &&
           quit == waveLoop.quit && levelDone == waveLoop.levelDone &&
           currentWell == gameState.currentWell;
  }
};

TEST_F(WaveLoop, EscThenNResumesWithNothingChanged) {
  putPiece(2, patternFrom(".X.", ".XX", ".X."), 2, 10);
  waveLoop.spawnCountdown = 5;
  Snapshot before;
  before.take();
  // Keys other than Y and N are read and ignored by the quit box.
  for (const char* name : {"q", "Esc", "Space", "F1", "Enter", "n"}) {
    backend_.typeWhenAwaited(key(name));
  }
  actOnKey(key("Esc"));
  EXPECT_TRUE(before.sameAsNow());
  EXPECT_TRUE(platform::machine().keys.empty());
}

TEST_F(WaveLoop, EscThenYEndsTheGameAfterTheStepsPasses) {
  // Polls are counted from the fresh fixture. Once quit is set, all 16 passes of level 1 still
  // run, and the later Esc answered N leaves quit at 1.
  backend_.typeBeforePoll(3, key("Esc"));
  backend_.typeWhenAwaited(key("Y"));
  // An Esc answered N later in the same step does not take the quit back.
  backend_.typeBeforePoll(5, key("Esc"));
  backend_.typeWhenAwaited(key("N"));
  const uint64_t before = platform::machine().polls;
  makePasses();
  EXPECT_EQ(platform::machine().polls - before, 16u);
  EXPECT_EQ(waveLoop.quit, 1);
  EXPECT_EQ(waveLoop.levelDone, 1);
}

// With every well blocked, makePasses stops after its first poll, with both quit and levelDone
// set.
TEST_F(WaveLoop, AllWellsBlockedEndsTheGameAtThisPass) {
  for (int w = 1; w <= 8; ++w) wells[w].blocked = 1;
  const uint64_t before = platform::machine().polls;
  makePasses();
  EXPECT_EQ(platform::machine().polls - before, 1u);
  EXPECT_EQ(waveLoop.quit, 1);
  EXPECT_EQ(waveLoop.levelDone, 1);
}

// Well 8 has a settled tile at row 17, column 3, just above its piece. The Up typed before the
// second poll is expected to block that last free well and end the passes after 2 polls rather
// than 16.
TEST_F(WaveLoop, UpThatBlocksTheLastWellEndsTheGameInTheSamePass) {
  for (int w = 1; w <= 7; ++w) wells[w].blocked = 1;
  gameState.currentWell = 8;
  putPiece(8, patternFrom(".X.", ".X.", ".X."), 2, 18);
  wells[8].cells[17][3] = 1;
  backend_.typeBeforePoll(platform::machine().polls + 2, key("Up"));
  const uint64_t before = platform::machine().polls;
  makePasses();
  EXPECT_EQ(platform::machine().polls - before, 2u);
  EXPECT_EQ(waveLoop.quit, 1);
}

// endLevel adds 1000 in either case. With the sound on it plays five tones, 880, 440, 220, 440 and
// 880 Hz, over 10 extra ticks, on top of the 15-tick wait that both cases share.
TEST_F(WaveLoop, LevelEndAddsTheBonusAndSoundsTheTonesWhenTheSoundIsOn) {
  for (int16_t sound : {1, 0}) {
    gameState.soundOn = sound;
    gameState.score = 500;
    backend_.clearSpeakerLog();
    const uint32_t ticks = kit::tickCount();
    endLevel();
    passCycles(1);
    EXPECT_EQ(gameState.score, 1500);
    std::vector<uint16_t> tones;
    for (const platform::SpeakerEvent& event : backend_.speakerLog()) {
      if (event.on) tones.push_back(event.divisor);
    }
    if (sound == 1) {
      const std::vector<uint16_t> expected = {
          platform::speakerDivisor(880), platform::speakerDivisor(440),
          platform::speakerDivisor(220), platform::speakerDivisor(440),
          platform::speakerDivisor(880)};
      EXPECT_EQ(tones, expected);
      EXPECT_EQ(kit::tickCount() - ticks, 10u + 15u);
    } else {
      EXPECT_TRUE(tones.empty());
      EXPECT_EQ(kit::tickCount() - ticks, 15u);
    }
  }
}

}  // namespace

namespace {

class LevelStart : public WaveLoop {
 protected:
  gametest::LibraryDirectory library_;
};

// startLevel moves level 5 on to 6, sets the wave back to 1 and clears levelDone. It keeps blocked
// wells and settled tiles, shows the get-ready box, and plays the sound sequence only when the
// sound is on.
TEST_F(LevelStart, IntroPauseGetReadyBoxAndTheWellsCarryOver) {
  buildSoundSequences();
  for (int16_t sound : {1, 0}) {
    SCOPED_TRACE(sound);
    gameState.soundOn = sound;
    gameState.level = 5;
    gameState.wave = 11;
    gameState.drawPage = 1;
    wells[6].blocked = 1;
    wells[2].cells[4][4] = 3;
    // Zeroing the queue first means any shape from 1 to 9 afterwards proves that the queue was
    // refilled.
    for (int16_t& shape : nextQueue) shape = 0;
    // The fresh machine is in text mode at time 0, so the mode check below shows that startLevel
    // sets the play mode itself.
    freshMachine();
    const uint32_t ticks = kit::tickCount();
    startLevel();
    EXPECT_EQ(gameState.level, 6);
    EXPECT_EQ(gameState.wave, 1);
    EXPECT_EQ(waveLoop.levelDone, 0);
    EXPECT_EQ(kit::getVideoMode(), platform::kMode320x200x256);
    // 14 ticks after the intro, 30 after the get-ready box, and a few retraces.
    EXPECT_GE(kit::tickCount() - ticks, 44u);
    EXPECT_LE(kit::tickCount() - ticks, 45u);
    // The queue is filled afresh.
    for (int i = 1; i <= kQueueLength; ++i) {
      EXPECT_GE(nextQueue[i], 1);
      EXPECT_LE(nextQueue[i], 9);
    }
    const int visible = platform::machine().vga.visualPage();
    EXPECT_EQ(visible, gameState.visiblePage());
    EXPECT_TRUE(gametest::boxShown(visible, kGetReadyBox));
    EXPECT_TRUE(gametest::textShown(visible, 113, 11, "WAVE: 1", 36, 2));
    EXPECT_EQ(wells[6].blocked, 1);
    EXPECT_EQ(wells[2].cells[4][4], 3);
    EXPECT_EQ(kit::soundSequencePlaying(), sound == 1);
  }
}

}  // namespace
