// Which spell a monster casts once its spell roll succeeded, and where: the race's spells are
// filtered by the line of fire, distance, mana and the monster's situation, then rated by the
// weights table and what the monster believes of the player's resistances.
#pragma once

#include <cstdint>

// The spell (96-223) the monster casts, or 0 for none; *y, *x the grid it aims at (the
// player's, unless a ball goes next to the player).
int choose_monster_spell(int m, int *y, int *x);
// How well the monster believes the player resists a defence kind, 0-100.
int estimate_player_resistance(int m, int defence_kind);
// The monster learns every defence the player has now.
void learn_all_player_defences(int m);
// Open, empty grids within two of the grid and in its line of sight (room to summon into).
int count_free_grids_near(int y, int x);
// Both grids hold monsters of the same symbol, or both evil, both dragons or both demons.
bool monsters_are_allies(int y1, int x1, int y2, int x2);
// The spells set in the four spell words, in number order: with pick a random one; 0 when
// none is set or pick is false.
int pick_random_monster_spell(const uint32_t words[4], bool pick);
