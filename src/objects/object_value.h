// What an object is worth and whether two objects may share a stack: the value as the player
// knows it (which orders the pack and the home and underlies store prices), the true value
// of an identified object and the value of an object whose kind the player does not yet
// recognise; the stacking test and the merge of two stacks; the aware and tried marks of
// kinds, the blessed test and finding a kind by tval and sval.
#pragma once

#include <cstdint>

#include "objects/object.h"

// Identifies the object: drops a pseudo-identification mark, the sensed and empty bits.
void mark_object_known(object_record *object);
// The player recognises the object's kind. When a kind set to squelch becomes aware, every
// pile of the level is re-sorted so that squelched objects come last.
void mark_kind_aware(object_record *object);
// The player has tried an object of this kind.
void mark_kind_tried(object_record *object);
// True when the object's flags include BLESSED.
bool object_is_blessed(const object_record *object);

// The value of an object of a kind that is not aware (by tval only).
int32_t object_base_value(const object_record *object);
// The value from the object's real properties.
int32_t object_true_value(const object_record *object);
// The value the player sees and is paid by.
int32_t object_value_as_known(const object_record *object);

// True when the two objects may be merged into one stack.
bool objects_can_stack(const object_record *first, const object_record *second);
// Absorbs the source into the target (the caller has checked objects_can_stack).
void merge_stacks(object_record *target, const object_record *source);

// The first kind (from 1 up) of the tval and sval; 0 with "アイテムがない (%d,%d)" when none.
int find_kind_by_tval_sval(int tval, int sval);
// The same without the message (0 also when no data are loaded).
int find_kind_quietly(int tval, int sval);
