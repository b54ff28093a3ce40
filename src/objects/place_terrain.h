// Traps and doors on the level: hidden traps placed by level generation and what one turns
// out to be when it is found, and the doors of rooms and tunnels (open, broken, secret,
// closed, locked and stuck) in their fixed proportions.
//
// Every terrain change goes through set_grid_terrain, so the wall bit and the flow maps stay
// in step with doors.
#pragma once

// A hidden trap (terrain 2) becomes a visible trap 15-31: never a trap door on a quest level
// or on the deepest level, never trap 20 on a themed level. Any other terrain is left alone.
void reveal_hidden_trap(int y, int x);
// An in-bounds floor grid without objects and monsters (the player included) becomes a
// hidden trap; any other grid is left alone.
void place_hidden_trap(int y, int x);
// A secret door (terrain 48).
void place_secret_door(int y, int x);
// A closed door (3 in 4), a locked door of strength 1-7 (almost all the rest) or, 1 in 400,
// a stuck door.
void place_closed_door(int y, int x);
// An open door (3 in 10), a broken door (1 in 10), a secret door (2 in 10) or a closed one.
void place_random_door(int y, int x);
