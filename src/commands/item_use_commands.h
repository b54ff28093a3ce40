// The seven commands that use an item: eat, quaff, read, use a staff, aim a wand, zap a rod
// and activate. Each chooses the item, runs its use effect (magic/use_effects.h), learns the
// kind when the effect was noticed, and uses up the item, a charge, or nothing.
#pragma once

struct object_record;

void cmd_eat();          // 'E'
void cmd_quaff();        // 'q'
void cmd_read_scroll();  // 'r'
void cmd_use_staff();    // 'u'
void cmd_aim_wand();     // 'a'
void cmd_zap_rod();      // 'z'
void cmd_activate();     // 'A'

// The activation prompt's filter: a fully known object (or one of an aware EASY_KNOW kind)
// whose flags include ACTIVATE.
bool item_can_be_activated(const object_record *object);
