// Identification: one object (its kind becomes aware, the object known, and the squelch
// settings give their verdict on it), a chosen item, everything carried, and the floor round
// the player.
#pragma once

struct object_record;

// The squelch verdict that asks for the object to be destroyed.
constexpr int SQUELCH_VERDICT_DESTROY = 1;

// Identifies the object an item names (a pack or equipment slot, or -index for a floor
// object) with its message; the squelch verdict (pack and floor objects only, 0 otherwise).
int identify_single_object(int item, object_record *object);

// Asks for an unidentified item and identifies it (destroyed when squelched); true unless
// cancelled.
bool choose_and_identify_item();
// Asks for an item not yet fully known and reveals all its powers; true unless cancelled.
bool choose_and_fully_identify_item();
// Every worn object and pack stack with unknown bonuses identified.
void identify_carried_objects();
// The floor objects within radius of the player, then everything carried; true.
bool identify_carried_and_nearby(int radius);
