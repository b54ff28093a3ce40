// Small pieces the item use effects share.
#pragma once

struct object_record;

// The level that a device roll measures the object by: its artifact's for an artifact, else
// its kind's.
int use_level_of_object(const object_record *object);
// Haste: an already hasted player gets 5 more turns (not noticed); any other starts at turns.
bool haste_player(int turns);
// The five base resistances (acid, electricity, fire, cold, poison) each turns longer.
bool resist_five_elements(int turns);
// The direction to aim in; false when the player escaped.
bool ask_aim_direction(int *direction);
// Summons of a kind at the player's grid at the level's depth, repeated while a bound drawn
// anew each time (1 + rand(bound)) allows; true when any appeared.
bool summon_around_player(int kind, int bound);
