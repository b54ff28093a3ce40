// The map viewport: which part of the level the main terminal's map shows. Its size always
// comes from the main terminal (rows 1 to height - 2, columns from 13 on, two per grid with
// bigtile mode); its origin is the player record's panel row and column.
#pragma once

// The panel's size in grids (at least 1 each).
int map_panel_height();
int map_panel_width();

// Moves the origin (clamped to the level); false when it did not change.
bool set_map_panel(int row, int col);
// Moves the origin by whole panels until the grid is on it.
bool adjust_map_panel_to_grid(int row, int col);
// Moves the origin one step (11 rows, 33 or 16 columns) in a direction.
bool change_map_panel(int direction);
// Keeps the player in view: centered with center_player, else scrolled when the player comes
// near an edge of the panel.
void verify_map_panel();

// The locate command ('L'): the viewport moves a panel at a time in the directions typed, the
// prompt telling where it stands, until Escape brings the player back into view.
void cmd_locate_map();
