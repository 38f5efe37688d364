#include "rules/game_state.h"

GameState gameState;
