// The power rating of monster races: an estimate of how hard a race hits (its best spell or
// breath, or its melee, scaled by its speed) times how hard it is to kill (its hit points
// adjusted by healing, escapes, kinds and resistances). Made once at start-up; themed levels
// and the quests choose monsters by it.
#pragma once

#include <cstdint>

constexpr int MONSTER_POWER_LEVELS = 128;

// The average rating of the races native to each level 0-127: column 0 the ordinary races,
// column 1 the uniques. A level from 2 up without races of a column takes the level below's.
extern int32_t monster_power_by_level[MONSTER_POWER_LEVELS][2];

// The two estimates of a race whose level is not 0 (the defense divides by the level).
uint32_t rate_monster_offense(int race);
uint32_t rate_monster_defense(int race);

// Rates every race (player ghosts excepted) into its power field and fills
// monster_power_by_level.
void compute_monster_power_table();

// The table row for a race level (levels above 127 read row 127).
inline int monster_power_row(int level) { return level < 0 ? 0 : level >= MONSTER_POWER_LEVELS ? MONSTER_POWER_LEVELS - 1 : level; }
