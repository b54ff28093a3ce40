// Places filled with one kind of monster: the monster room, the nest with its fixed rings of
// stronger and stronger races, and the themed level whose whole population follows one
// theme. A guild quest of the level (a room, a nest or a stronghold) gives its theme and has
// every monster of the place marked as its own.
#pragma once

// A monster room (room type 5) centred on the grid: 11 x 25 grids of room around a walled
// inner room of 5 x 19 monsters, awake.
void build_monster_room(int y, int x);
// A nest (room type 6) of the same shape, its eight races laid out by strength.
void build_monster_nest(int y, int x);
// A whole themed level of 55 x 110 grids; false when it failed and must be built again.
bool build_themed_level();
