#pragma once

// Puts every record of the program (state, wells, patterns, queue, the rules' hooks, the wave
// loop, high scores, sound sequences) back to its program-start value, so that one process can run
// many programs. Each run starts with it.
void resetProgramRecords();
// The records and the observers as well: for tests and tools that work on the records directly.
void resetGameGlobals();
