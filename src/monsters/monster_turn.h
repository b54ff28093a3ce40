// Monster turns: which monsters act and in which order, the recovery each makes before it
// acts (waking by noise, stun, confusion, fear, haste and slow, auras), and one monster's
// turn: its ranges, activity, alerts to its kin, breeding, the spell roll, erratic and
// confused movement and the hand-over to its destination and step. Also the monster's aura,
// scent tracking and the player's monster traps it springs.
#pragma once

#include <cstdint>

// Every monster with at least the threshold of energy (and 100) takes its turn, from the
// highest slot down, while the player is not leaving the level.
void run_monster_turns(int energy_threshold);
// The timed recovery of a monster before it acts.
void recover_monster(int m);
// One monster's action.
void take_monster_turn(int m);
// Wakes every monster of the symbol of the monster on (y, x) that has line of sight to it.
void alert_same_symbol_monsters(int y, int x, uint32_t state_bits);

struct monster_aura {
  int type;  // projection type, 0 none
  int damage;
  int radius;
};
monster_aura get_monster_aura(int race);

// The minimum and preferred fighting ranges.
void update_monster_ranges(int m);

// The age of the scent at a grid, -1 outside the level or where none lies.
int scent_age_at_grid(int y, int x);
bool monster_can_track_scent(int m);

// A monster entering a grid of a monster trap the player set (terrain 64-79).
void spring_monster_trap(int m, int y, int x);
