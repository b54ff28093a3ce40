// A monster's step onto one of its eight neighbouring grids towards a destination: which
// grid it tries (the side-step table), whether it gets through, and what the step does:
// attacking the player, opening, bashing or tunnelling through doors and walls, breaking
// runes, killing or pushing past other monsters, springing traps, calling its pack,
// disturbing the player, and picking up or destroying objects.
#pragma once

// Keypad directions 1-9 (5 no move): row and column offsets.
extern const int keypad_offsets[10][2];
// The side-step table: rows 0-19 of eight directions.
extern const int side_step_table[20][8];

// The grid to step onto towards (ty, tx), written back; false when the monster does not
// step. bash is passed on to the step.
bool choose_monster_step(int m, int *ty, int *tx, bool fleeing, bool *bash);
// A confused monster stumbling against a wall grid.
void confused_monster_bump(int y, int x, int m);
// Pushes a monster to a free grid round it, away from its pusher; false when none is free.
bool shove_monster_aside(int pushed, int pusher);
// Whether the monster carries the guild quest's item.
bool monster_carries_quest_item(int m);
// The step of monster m onto (y, x).
void move_monster_one_step(int y, int x, int m, bool bash);
