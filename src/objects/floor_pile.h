// Objects joining a grid's pile on the floor: an object that stacks with one already there
// merges into it; otherwise it becomes the pile's first object, within the limit of a pile
// (23 objects, or a single stack with the option adult_no_stacking), and the pile is kept
// with the objects of kinds set to squelch last. A dropped or thrown object looks for a grid
// near where it fell, or breaks; an artifact is never lost while the level has room.
#pragma once

#include <cstdint>

#include "objects/object.h"

constexpr int FLOOR_PILE_LIMIT = 23;

// Adds a copy of the object to the pile of grid (y, x): the index of the object that now
// holds it, or 0 when the pile or the object list refused it.
int16_t add_to_floor_pile(int y, int x, const object_record *object);

// Drops the object near grid (y, x): with break_chance in percent a non-artifact breaks
// (-1 never); otherwise it lands on the best floor grid within reach and in line of sight of
// the drop point (fewest stacks, then nearest, ties at random). When no grid is fit, an
// artifact is still placed on some empty floor grid; anything else is lost.
void drop_object_nearby(const object_record *object, int break_chance, int y, int x);
// Makes count good objects (great ones when asked) ten levels above the generation level
// and drops each near grid (y, x), never breaking them.
void drop_acquired_objects(int y, int x, int count, bool great);
