// The player's step and what it meets: melee with a monster in the way, easy_alter on doors
// and traps, walls, the move itself, searching, the floor objects and the traps under foot.
// Also the pickup command and the floor-trap effects.
#pragma once

struct object_record;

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
// The floor objects of the player's grid after a move or a stay: gold is taken, squelched
// objects are passed over, others are picked up or told of (with pickup, the player asked to
// pick things up).
void handle_floor_items_on_arrival(bool pickup);
// Whether an object is picked up without asking: room in the pack, and its kind set to always
// pick up or its inscription holding "=g".
bool should_auto_pickup_object(const object_record *object);
// Carries a floor object into the pack with its messages; false (and it stays) when the pack
// has no room for it.
bool pickup_one_floor_item(int index);
// Command ']'.
void cmd_pickup();
// Whether a dart of the given power hits the player.
bool trap_dart_hits(int power);
// Sets off the visible trap at a grid (the player stands on it).
void trigger_floor_trap(int row, int col);
// Turns a hidden trap into a visible one for the level.
void reveal_trap_at(int y, int x);
