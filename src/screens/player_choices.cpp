/*
 * Defines the one shared PlayerChoices object; every choice starts off.
 */
#include "screens/player_choices.h"

PlayerChoices playerChoices;
