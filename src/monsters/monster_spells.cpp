// Monster magic as the monster turn sees it: nothing is cast or burst yet.
#include "monsters/monster_spells.h"

bool monster_cast_spell(int) { return false; }
void burst_monster_aura(int, int, int, int) {}
void burst_trap_ball(int, int, int, int, int) {}
void project_on_monsters_in_sight(int, int, int, int, int) {}
