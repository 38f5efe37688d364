#pragma once

// The maker's splash, the title and the credits, each in the mode set just before. Not built
// yet: they return at once.
void showMakerSplash();
void showTitle();
void showCredits();
void fadeToBlack();
