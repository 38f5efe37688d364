#pragma once

// Pages through the three help pictures until Esc. Not built yet: returns at once.
void showHelp();
