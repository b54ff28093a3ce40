// Wounds dealt to monsters and their deaths: every wound the player (or a trap, a projection
// without a monster source, a monster trap) deals ends in damage_monster, which lowers the
// hit points, frightens the monster and, on death, announces the kill, gives the experience,
// drops what it had and carried, counts for quests and lore and removes it. Monsters killed
// by another monster's projection go straight to handle_monster_death.
#pragma once

// The source of a wound dealt by the player.
constexpr int DAMAGE_SOURCE_PLAYER = -1;

// Deals damage to monster m; true when it died. fear is set when the wound frightened it and
// false when it ended a fear or killed it. death_text follows the name in the death message
// ("%^s%s"); null chooses the default kill texts and a text of 0 or 1 bytes prints nothing.
bool damage_monster(int m, int damage, bool *fear, const char *death_text, int source);

// The experience a kill of the race gives at the player's level, shrunk beyond each level
// that it would take the character past the most it has reached.
int experience_for_kill(int race);

// What happens when monster m dies: its carried objects and drops fall, the lore learns of
// them, quests count it, uniques are noted and a completed fixed quest makes stairs or wins
// the game. The monster itself is not removed.
void handle_monster_death(int m, int source);

// The coin sval of the gold a '$' or 'g' race made of a metal or gem drops (0 for any other).
int coin_kind_for_monster(int race);

// A down staircase on the grid, or near it when the grid may not be altered.
void place_magic_stairs(int y, int x);

// The fear a wound gives: a frightened monster's timer starts at this plus rand(11).
constexpr int MONSTER_PANIC_TURNS = 20;
