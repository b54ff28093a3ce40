// Where a monster goes when it neither casts nor moves at random: towards the player, away
// to a grid out of sight, along the sound flow or the scent trail, to a wander target, or
// round the player with its pack. The step onto a neighbouring grid is monster_step.h's.
//
// Grids are passed as (row, column) throughout.
#pragma once

// How easily monster m enters grid (y, x): 100 a free step, 0 impossible; callers take
// 100 / ease as a step's cost and ease as the percent chance of getting through. bash is set
// when breaking a door is at least as easy as opening it.
int monster_move_ease(int y, int x, int m, bool *bash);

// A new wander target: a shop entrance, or a grid near the level's border.
void pick_wander_target(int m);
// The grid to go for by the sound flow or the scent (or straight for the player).
void follow_flow_or_scent(int m, int *ty, int *tx);
// The cheapest grid of the 31 x 31 window round the monster that the player cannot see;
// found, it is also the monster's target.
bool find_hiding_grid(int m, int *ty, int *tx);
// Where a fleeing monster goes; false when it stays.
bool find_flee_or_hide_grid(int m, int *ty, int *tx);
// Fills player->vulnerability once per player turn (100: the player is vulnerable).
void compute_player_vulnerability();
// The destination of a monster that will move; false when it does not move. fleeing is set
// when it moves as a fleeing monster.
bool choose_monster_destination(int m, bool has_target, int *ty, int *tx, bool *fleeing);
// A neighbour that gets a fleeing monster round what blocks its way to its target.
bool side_step_towards_target(int m, int *y, int *x);

// Turns a fleeing monster to fight: fear ends, target cleared, both ranges 1.
void turn_monster_to_fight(int m, const char *message);

// Offsets of the eight neighbours in the order south, north, east, west, south-east,
// south-west, north-east, north-west; and in the order north-west, north-east, south-west,
// south-east, west, east, north, south.
extern const int neighbour_order_a[8][2];
extern const int neighbour_order_b[8][2];
