// The player's step and what it meets: melee with a monster in the way, easy_alter on doors
// and traps, walls, the move itself, searching, the floor objects and the traps under foot.
// Also the pickup command and the floor-trap effects.
#pragma once

// The step that walking, running and the alter command end in. direction is a keypad
// digit; jump (the jump command) reverses the pickup sense and skips easy_alter.
void move_player_one_step(int direction, bool jump);
// Moves the player from its grid onto an empty grid (no monster there).
void move_player_to_grid(int y, int x);
// One search of the eight neighbours and the player's grid.
void search_adjacent_grids();
// The search that comes with a step or a stay: when the perception skill allows, and once
// more in search mode.
void search_on_arrival();
// The floor objects of the player's grid after a move or a stay.
void handle_floor_items_on_arrival(bool pickup);
// Command ']'.
void cmd_pickup();
// Whether a dart of the given power hits the player.
bool trap_dart_hits(int power);
// Sets off the visible trap at a grid (the player stands on it).
void trigger_floor_trap(int row, int col);
// Turns a hidden trap into a visible one for the level.
void reveal_trap_at(int y, int x);
