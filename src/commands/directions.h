// Directions: the keypad tables, a direction from a key, the direction between two grids,
// the step and aim prompts every directed command uses, and the random step of a confused
// player.
#pragma once

#include <cstdint>

// Row and column offsets by keypad digit (5 and 0 are no move).
extern const int16_t keypad_dy[10];
extern const int16_t keypad_dx[10];
// 2 8 6 4 3 1 9 7 5: a random direction is entry rand(8).
extern const int16_t direction_cycle[9];

// A digit gives its value; another key the last digit of its keymap action; 5 and keys
// without a digit give 0.
int key_to_direction(int key);
// The keypad digit pointing from the first grid to the second (5 for the same grid).
int direction_between_grids(int y1, int x1, int y2, int x2);

// The direction of a step (from a command being repeated, a stored direction or the
// prompt); false when the player escaped.
bool get_step_direction(int *direction);
// The direction to aim in, where 5 means the target; a confused player aims at random.
// False when the player escaped.
bool get_aim_direction(int *direction);
// A confused player's step goes astray: always for 5, else 75 in 100. True when the
// direction changed (the player is told).
bool confuse_direction(int *direction);
