/*
 * Defines the one global record of observer hooks; its hooks start empty.
 */
#include "rules/game_observers.h"

GameObservers gameObservers;
