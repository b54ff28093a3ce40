// The map on screen: the map panel of the main terminal (rows 1 to height - 2, columns from
// 13 on, two columns per grid with bigtile mode), remembering grids, redrawing one grid or
// the whole panel, and the whole level drawn scaled into a terminal (the reduced map).
#pragma once

#include <cstdint>

// The terminal cell of a grid of the panel; false when the grid lies outside the panel.
bool grid_to_panel_cell(int y, int x, int *column, int *row);
// Moves the terminal's cursor to the grid's cell; nothing outside the panel.
void move_cursor_to_grid(int y, int x);
// Draws a given glyph at a grid's cell (projections and detections flash things with it).
void draw_glyph_at_grid(char ch, uint8_t attr, int y, int x);
// Marks a seen grid's objects and remembers its terrain.
void remember_grid(int y, int x);
// Draws a grid's glyph when it lies inside the panel.
void redraw_grid(int y, int x);
// Draws every panel cell that lies inside the level.
void redraw_map_panel();
// Draws the whole level into the current terminal; gives the player's cell.
void draw_reduced_level_map(int *player_row, int *player_col);
// The command that shows the reduced map until a key is pressed.
void cmd_show_reduced_map();
