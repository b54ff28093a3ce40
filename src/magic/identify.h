// Identifying one object: its kind becomes aware, the object known, and the squelch settings
// give their verdict on it.
#pragma once

struct object_record;

// The squelch verdict that asks for the object to be destroyed.
constexpr int SQUELCH_VERDICT_DESTROY = 1;

// Identifies the object an item names (a pack or equipment slot, or -index for a floor
// object) with its message; the squelch verdict (pack and floor objects only, 0 otherwise).
int identify_single_object(int item, object_record *object);
