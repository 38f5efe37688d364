/*
 * Builds the two background sound sequences as (Hz, units) word pairs, hands them to the kit's
 * sequence player, and plays the short tone patterns the caller waits through. buildSoundSequences
 * must run first: the arrays start zero-filled, and a zero first word ends a sequence at once.
 */
#include "sound/sounds.h"

#include "platform/pc/kit.h"

int16_t rowClearedSequence[kSequenceWords];
int16_t levelStartSequence[kSequenceWords];

void buildSoundSequences() {
  int n = 0;
  // Nine falling notes, 500 down to 100 Hz: 18 words, with the terminator at index 18.
  for (int16_t f = 500; f >= 100; f = static_cast<int16_t>(f - 50)) {
    rowClearedSequence[n++] = f;
    rowClearedSequence[n++] = 8;
  }
  rowClearedSequence[n] = 0;

  n = 0;
  // Nine groups of three falling notes (f, f-50, f-100): 54 words, with the terminator at index
  // 54.
  for (int16_t f = 300; f <= 700; f = static_cast<int16_t>(f + 50)) {
    levelStartSequence[n++] = f;
    levelStartSequence[n++] = 8;
    levelStartSequence[n++] = static_cast<int16_t>(f - 50);
    levelStartSequence[n++] = 8;
    levelStartSequence[n++] = static_cast<int16_t>(f - 100);
    levelStartSequence[n++] = 8;
  }
  levelStartSequence[n] = 0;
}

void startRowClearedSequence() {
  kit::playSoundSequence(rowClearedSequence, 1);
}

void startLevelStartSequence() {
  kit::playSoundSequence(levelStartSequence, 1);
}

void playStartJingle() {
  kit::soundTone(440, 2);
  kit::waitTicks(1);
  kit::soundTone(440, 1);
  kit::waitTicks(1);
  kit::soundTone(440, 1);
  kit::waitTicks(1);
  kit::soundTone(440, 4);
}

void playSpawnTone() {
  kit::soundTone(600, 2);
}

void playLevelCompleteTones() {
  for (int16_t hz : {880, 440, 220, 440, 880}) kit::soundTone(hz, 2);
}
