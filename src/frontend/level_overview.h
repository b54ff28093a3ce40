// The level overview: the whole level (198 x 66 grids) shrunk into the main window, tiles
// only, shown from the Map menu until a key is pressed.
#pragma once

constexpr int OVERVIEW_LEVEL_WIDTH = 198;
constexpr int OVERVIEW_LEVEL_HEIGHT = 66;

// Draws every tile grid of the level in overview cells and frames the player's grid.
void draw_level_overview();
// Shows the overview in the main window until a key is pressed (only with a graphics mode in
// effect), then draws the terminal again. The menu refuses its commands meanwhile.
void show_level_overview();
