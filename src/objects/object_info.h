// The object information text: the Japanese sentences that tell an object's powers, built
// from word lists, for the examine screen, character dumps and store descriptions; the
// examine screen itself; the text of an activation with its recharge time; and the melee
// blows a weapon would give the player.
//
// All text goes through the text-output hook (interface/screen_text.h), so the caller
// chooses the screen or a file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "objects/object.h"

// The gatherer the power sentences read the flags with (gather_all_object_flags or
// gather_known_object_flags; known flags when null).
typedef void (*object_flag_gatherer)(const object_record *object, uint32_t flags[3]);
extern object_flag_gatherer object_info_flag_source;
// When set, the next piece of text is preceded by a paragraph break ("\n\n  "), and the flag
// is cleared.
extern bool object_info_paragraph_pending;

// Writes every power sentence of the object; true when anything was written.
bool write_object_powers(const object_record *object);
// The full examine screen: name, descriptions, powers; waits for a key, except for a book of
// the player's realm, whose spell list follows instead.
void show_object_examine_screen(const object_record *object);
// The known powers into a dump (indent 3, wrap column 65), then a newline when anything was
// written; true in that case.
bool dump_object_powers(const object_record *object);
// Appends the object's activation text (with its recharge time) to the buffer of size bytes;
// nothing for an object without ACTIVATE.
void describe_activation(char *buffer, std::size_t size, const object_record *object);
// The melee blows per turn the player would get with this weapon, whose flags are given.
int count_weapon_blows(const object_record *object, const uint32_t flags[3]);
