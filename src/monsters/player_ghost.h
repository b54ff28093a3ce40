// Player ghosts: a dead character comes back as a ghost. The monster data holds player-ghost
// races (PLAYER_GHOST), templates of a fixed level; when one is about to appear, a bones file
// (written at a character's death, or shipped as a template) names the race after the dead
// character and reshapes it by the character's sex, race and class. The template's own race
// record is changed in place; a sex flag set on it shows that it has been loaded. Only one
// ghost is on a level at a time.
//
// Bones files "bone.%03d" in the bone directory hold four lines (name, sex, race, class) and
// an empty one; numbers 1-127 are dead characters, from 128 up the shipped templates.
#pragma once

#include <cstdint>

struct monster_race;

constexpr int BONES_NAME_SIZE = 81;
// Bones numbers of dead characters are below this; the shipped templates start here.
constexpr int GHOST_TEMPLATE_FIRST_BONES = 128;

// What a bones file holds.
struct bones_record {
  char name[BONES_NAME_SIZE];
  int sex, race, player_class;
};

// Reads a bones file: the name (its first 40 bytes, a carriage return dropped) and the three
// numbers; false when the file cannot be read or holds fewer than the four values.
bool read_bones_file(int number, bones_record *bones);
// Writes a bones file that does not exist yet (an exclusive create); false when it exists or
// cannot be made.
bool create_bones_file(int number, const bones_record &bones);

// Whether the race may appear now as a ghost: the race is reshaped from a bones file (the one
// the level remembers first when from_saved_level is set).
bool load_player_ghost(int race, bool from_saved_level);
// The same from a bones record at hand, as the savefile keeps it: the race is reshaped from
// it; false for a race that is no ghost or when ghosts are off.
bool load_player_ghost_from_bones(int race, int bones_number, const bones_record &bones);

// The bones record the level's ghost was made from; false when there is no ghost on the
// level.
bool current_ghost_bones(bones_record *bones);

// The reshaping by the player race (hit dice, vision, resistances, melee and missiles) and by
// the player class (hit dice, spells, fear, theft, missiles).
void apply_ghost_race(int player_race, monster_race *race);
void apply_ghost_class(monster_race *race, int player_class);

// The ghost of the level as the start of a level announces it: its name (null when the level
// has none) and its race's name.
const char *level_ghost_name();
const char *level_ghost_race_name(bool english);
// Forgets the ghost's name: the level has no ghost to announce.
void clear_level_ghost();
