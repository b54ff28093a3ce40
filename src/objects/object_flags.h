// Object flags: the three flag words of an object's powers (the bits of the flag-name table,
// TR1_*, TR2_*, TR3_*), gathered from its kind, its artifact or ego and the random extra
// powers an ego item rolled, either in full or as far as the player knows them.
//
// The extra powers: an ego item's extra type (1-9) names a list of powers, and bit i of its
// extra-power bits gives power i of that list. Types 1-4 (sustains, high resistances,
// abilities, immunities) stay hidden from the player until the object is fully known.
#pragma once

#include <cstdint>

#include "objects/object.h"

// The two ways of gathering.
enum object_flag_mode : int {
  OBJECT_FLAGS_ALL = 1,    // every power the object has
  OBJECT_FLAGS_KNOWN = 2,  // only what the player knows of them
};

// The three words in flags, in the given mode.
void gather_object_flags_by_mode(const object_record *object, int mode, uint32_t flags[3]);
void gather_all_object_flags(const object_record *object, uint32_t flags[3]);
void gather_known_object_flags(const object_record *object, uint32_t flags[3]);

// The extra powers the table gives for an extra type and its bits, ORed into flags.
void add_extra_power_flags(int extra_type, uint32_t bits, uint32_t flags[3]);

// Whether the extra type of the object is a power list of its ego (only a non-artifact ego
// item has one: an artifact keeps the level it was made on in the same field, a chest its
// drop theme).
bool object_has_extra_power_type(const object_record *object);

// True when the object is not fully known, is not a chest and its ego rolled powers of a
// hidden type (1-4).
bool object_has_hidden_powers(const object_record *object);
