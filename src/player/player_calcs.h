// The derived values of the player record: the light radius, the bonus calculation (stats,
// skills, combat values, abilities and speed from race, class, equipment and timed
// effects), the maximum hit points, the maximum mana and the spells that may be learned.
// Each runs only from its pending update bit (pending_work.h), in the order light, bonuses,
// hit points, mana, spells.
#pragma once

void calc_light_radius();      // update_light
void calc_bonuses();           // update_bonuses
void calc_max_hit_points();    // update_hit_points
void calc_max_mana();          // update_mana
void calc_spells_learnable();  // update_spells
