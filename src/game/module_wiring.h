// The start-up wiring of the game's modules: every link record that one module keeps for
// state and routines of another is pointed at the modules that are in the program. Called
// once at start-up, before the game data is loaded (the pref files read then already need the
// options and the player record); later calls change nothing.
#pragma once

void link_game_modules();
