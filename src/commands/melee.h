// The player's melee: the blows against a monster on a grid, and the damage rules that
// missiles and throws share with it (the hit test, the two critical-hit rules and the slay
// and brand multiplier).
#pragma once

struct object_record;

// One attack roll: 5% always hit, 5% always miss; otherwise an unseen target halves the
// chance, and the roll 0..chance-1 must reach three quarters of the armor class.
bool attack_roll_hits(int chance, int armor_class, bool visible);
// Damage with a chance of a critical hit, by the object's weight and to-hit bonus.
int roll_missile_critical(int weight, int to_hit_bonus, int damage);
int roll_melee_critical(int weight, int to_hit_bonus, int damage);
// The damage times the best slay or brand of the object against monster m.
int apply_slay_brand_multiplier(const object_record *object, int damage, int m);
// The player's blows against the monster on the grid.
void attack_monster_in_melee(int y, int x);
