// Running: step after step along corridors and through rooms until something interesting
// comes into view. Each step costs a full turn; any interruption of the player's activity ends
// the run.
#pragma once

// The neighbour of a grid in a direction: whether it shows a wall (remembered, terrain
// 48..63) and whether it shows nothing (off the level or not remembered).
bool known_wall_in_direction(int row, int col, int direction);
bool unknown_grid_in_direction(int row, int col, int direction);

// Sets up the running state for a run in a direction.
void start_run(int direction);
// Looks at the neighbours and chooses the next step; true to stop.
bool run_choose_next_direction();
// With a direction starts a run, else continues one: one step.
void run_one_step(int direction);
// Command '.'.
void cmd_run();
