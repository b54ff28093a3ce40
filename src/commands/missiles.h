// Missiles and throwing: shooting ammunition from the wielded launcher and throwing any
// object. Both fly along a projection path drawn grid by grid, stop at the first monster that
// does not evade, roll to hit, apply slays, brands and criticals, and drop the object near
// where it stopped, with a chance to break. A thrown potion that hits does to the monster
// what it would do.
#pragma once

struct object_record;

void cmd_fire();   // 'f'
void cmd_throw();  // 'v'

// The percent chance that the object breaks when its flight met a monster.
int thrown_object_break_chance(const object_record *object);

// The effect of a potion thrown at monster m (which may kill it, or frighten it, or end its
// fear); true when the potion had an effect.
bool apply_thrown_potion(int m, const object_record *potion, bool *killed, bool *fear);
