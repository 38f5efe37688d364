#include "screens/opening.h"

void showMakerSplash() {}
void showTitle() {}
void showCredits() {}
void fadeToBlack() {}
