// The commands that handle the pack and the equipment: showing them, wielding, taking off,
// dropping, destroying, examining, inscribing and uninscribing, and refuelling the light.
// They are reached from the command dispatcher and re-entered from the stores.
#pragma once

struct object_record;

void cmd_show_pack();       // 'i'
void cmd_show_equipment();  // 'e'
void cmd_wield();           // 'w'
void cmd_take_off();        // 't'
void cmd_drop();            // 'd'
void cmd_destroy();         // 'k'
void cmd_examine();         // 'I'
void cmd_uninscribe();      // '}'
void cmd_inscribe();        // '{'
void cmd_refuel_light();    // 'F'

// Item-prompt filters of these commands.
// Anything but the quest item that goes into an equipment slot.
bool item_can_be_wielded(const object_record *object);
// Every non-artifact; an artifact only while it is not known and not marked by a failed
// attempt (terrible, special or indestructible).
bool item_can_be_destroyed(const object_record *object);
// A flask of oil, or a lantern that holds fuel.
bool item_is_lamp_fuel(const object_record *object);
bool item_is_torch(const object_record *object);
