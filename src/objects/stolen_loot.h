// What the player's theft from a monster yields: gold or an object made for the victim's
// race and level, carried into the pack (or dropped on the victim's grid when it is full).
#pragma once

struct object_record;

// The theft reward of the monster on (row, col).
void generate_stolen_loot(int row, int col);
// Takes a stolen object: one of a kind set to squelch is destroyed at once, unless it is an
// artifact, which is marked indestructible and kept; the rest goes into the pack, or onto the
// victim's grid (row, col) when the pack has no room.
void take_stolen_object(object_record *loot, int row, int col);
