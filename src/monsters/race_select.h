// Which monster race comes up: the race filter over the race allocation table, drawing a
// race for a monster level, the race a polymorphed monster turns into, the object kind a
// mimic imitates and the test for a harmless townsperson.
#pragma once

// A race predicate that narrows the allocation table (monster themes, summons, escorts), or
// null. Callers install it, apply it, draw, then clear it and apply again.
extern bool (*race_filter_hook)(int race);

// Sets each row's filtered weight to its base weight when the race passes the hook (every
// row when there is none), else 0.
void apply_race_filter_to_allocation();
// A race for a monster level, with the out-of-depth boosts and the preference for deeper
// races; 0 when none may appear.
int pick_random_race_for_level(int level);
// The race a polymorphed monster becomes (its own when it must keep it or none fits).
int pick_polymorph_race(int m);
// The object kind a mimic race imitates (0 for none).
int pick_mimic_kind(int race);
// No spells, and only feeble blows that steal nothing.
bool race_is_harmless(int race);

// The level number a unique is bound to by a unique-kill quest, or -1 when none binds it.
int quest_level_binding_unique(int race);
