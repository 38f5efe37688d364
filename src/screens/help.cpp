#include "screens/help.h"

void showHelp() {}
