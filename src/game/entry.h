#pragma once

// The whole program, from the display test to the exit status, on whichever backend is attached.
int runQuiventa();
