#pragma once

#include <cstdint>

#include "platform/pc/key_code.h"
#include "rules/game_observers.h"

// One game: levels of ten waves of ten spawn attempts, rising steps, keyboard passes, score.

// What the wave loop keeps for the length of one game.
struct WaveLoopState {
  int16_t spawnCountdown = 0;  // rising steps left until the next spawn attempt
  int16_t spawnCount = 0;      // spawn attempts of the current wave, from 1; past 10 the wave ends
  int16_t levelDone = 0;       // the rising steps of this level are to end
  int16_t quit = 0;            // the game is over: the player quit or all wells are blocked
  int16_t passesLeft = 0;      // keyboard passes left in the current rising step
};

extern WaveLoopState waveLoop;

// Called by the main menu on S; returns after the high-score table.
void playGame();

// The steps of a game, in the order playGame makes them.
void startGame();     // wells emptied, score 20, level 0
void startLevel();    // intro, play screen, get-ready box
void riseAndSpawn();  // the wells rise, the spawn countdown runs, the wave advances
void makePasses();    // 18 - 2 x level keyboard passes, at least one
void makePass();      // poll, act on the key, blocked test, redraw
void actOnKey(platform::KeyCode key);
void endLevel();  // bonus, level-complete box and tones
void endGame();   // game over, high scores

// 18 - 2 x level; the passes loop makes at least one whatever this gives.
int16_t passesPerRisingStep();
