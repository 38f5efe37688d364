#pragma once

#include "platform/backend.h"

// How a run ended: its exit status, and whether it ended by ProgramExit (the window closed, or a
// scripted run had no more keys) rather than by the program returning.
struct ProgramEnd {
  int status = 0;
  bool byExit = false;
};

// The whole program, from the display test to the exit status, on `machine` and `backend`: they
// are attached for the run, the program's records start from their program-start values, and
// whatever the run leaves open is closed however it ends. Every run of the program goes through
// here, so any number of runs can follow each other in one process.
ProgramEnd runQuiventaOn(platform::Machine& machine, platform::Backend& backend);
