// Applying magic to a new object: whether it turns out plain, good, great or cursed for the
// level it is made at, the artifact attempts, the choice of an ego item, the bonuses of
// weapons, armor and jewelry, the charges of devices, the fuel of lights, the level and
// contents of chests, and the extra powers of egos.
#pragma once

#include <cstdint>

#include "objects/object.h"

// Applies magic to a new object made at the level: okay allows artifacts, good and great ask
// for a good or great object.
void give_object_magic(object_record *object, int level, bool okay, bool good, bool great);

// A random bonus from 0 to max, larger on deeper levels (the level is capped at 127).
int roll_level_bonus(int max, int level);

// Chooses an ego for the object from the ego allocation table: 0 when none (or when the
// object already is an artifact or an ego), 2, or -2 for a cursed ego.
int pick_ego_for_object(object_record *object, bool good);

// Makes one of the special artifacts (those needing no base object) into the empty object;
// true on success.
bool try_instant_artifact(object_record *object);
// Makes the object a random artifact, or gives it the index of a matching standard artifact;
// true on success.
bool try_standard_artifact(object_record *object);
// Gives the object the artifact's values and marks where it was made.
void copy_artifact_to_object(object_record *object, int artifact);
// Gives the object the artifact's index and its own numbers: pval, armor, dice, bonuses and
// weight.
void give_artifact_numbers(object_record *object, int artifact);
// The artifact as its record describes it (for the knowledge screens, the spoilers and the
// debug command): a fresh object of its kind with its numbers, nothing more marked on it;
// false, the object cleared, when there is no such artifact or no kind of its tval and sval.
bool make_artifact_as_recorded(int artifact, object_record *object);

// Bonuses by power (-2 to 2).
void enchant_new_weapon(int level, object_record *object, int power);
void enchant_new_armor(object_record *object, int power, int level);
void enchant_new_jewelry(int level, object_record *object, int power);
// Chests, lights, staffs, wands and rods.
void charge_new_object(object_record *object, bool good, bool great);
void roll_wand_charges(object_record *object);
void roll_staff_charges(object_record *object);
// The drop theme of a new chest's contents for object_generation_level.
int pick_chest_drop_theme();

// Under cheat_peek: "アーティファクト (%s)", "エゴアイテム (%s)" or "アイテム (%s)".
void report_created_object(const object_record *object);
