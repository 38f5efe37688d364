#pragma once

#include <cstdint>

// Every sound the game makes, on the PC speaker.

// (Hz, sequence units) pairs ended by a 0 frequency; room for 83 words each. Built once at
// start-up and read-only afterwards.
inline constexpr int kSequenceWords = 83;
extern int16_t rowClearedSequence[kSequenceWords];
extern int16_t levelStartSequence[kSequenceWords];

void buildSoundSequences();
// Start a sequence in the background; dropped while another one plays.
void startRowClearedSequence();
void startLevelStartSequence();

// Tones the caller waits through; silent and without delay while a sequence plays.
void playStartJingle();         // before every game, whatever the sound switch says
void playSpawnTone();           // 600 Hz, 2 ticks
void playLevelCompleteTones();  // 880, 440, 220, 440, 880 Hz, 2 ticks each
