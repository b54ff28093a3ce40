// Detection over the map panel: traps, doors, stairs, buried treasure, gold, objects, magical
// objects and monsters within the part of the level the map shows (not a radius round the
// player). Each returns true when it found something, and then says so. Detected monsters
// stay shown until the player's turn hides them again. Also the creation of stairs.
#pragma once

bool detect_traps_in_panel();
bool detect_doors_in_panel();
bool detect_stairs_in_panel();
bool detect_buried_gold_in_panel();
bool detect_gold_in_panel();
bool detect_objects_in_panel();
bool detect_magic_objects_in_panel();
bool detect_monsters_in_panel();
bool detect_invisible_monsters_in_panel();
bool detect_evil_monsters_in_panel();
// Traps, doors, stairs, buried gold, gold, objects, invisible monsters and monsters, each
// with its own message; true when any found something.
bool detect_everything_in_panel();
// A random staircase under the player, unless the grid may not be altered.
void create_stairs_under_player();
