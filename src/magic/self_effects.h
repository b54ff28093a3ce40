// Effects applied to the player directly by spells, items and store services: healing,
// restoring and raising a stat, lifting curses and restoring experience. Each reports whether
// it did something.
#pragma once

#include "objects/object.h"

// Heals n hit points with a message graded by n; false at full hit points.
bool heal_player(int n);
// Restores a drained stat ("元通りに%sなった気がする。"); false when it was not drained.
bool restore_player_stat(int stat);
// Restores the stat and raises it; true when either happened.
bool raise_and_restore_player_stat(int stat);
// Uncurses one object: the cursed bit goes, a pseudo-identification mark (or none) becomes
// "uncursed" and the object counts as sensed.
void lift_curse_from_object(object_record *object);
// Uncurses every worn object whose curse is light (or heavy too); never a permanent curse.
// The number uncursed.
int lift_equipment_curses(bool heavy_too);
// Brings experience back to its maximum ("生命力が戻ってきた気がする。"); false when nothing
// was lost.
bool restore_player_experience();
