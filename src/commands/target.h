// The player's target, the interesting grids of the map panel that look and target step
// through, and the generic sort through two hooks that other modules reuse with hooks of
// their own.
#pragma once

#include <cstddef>

// Bits of the look mode.
constexpr int LOOK_MODE_TARGET = 1;  // only targetable monsters; the projection path is drawn
constexpr int LOOK_MODE_LOOK = 2;    // a space goes on to the next thing on the same grid

// --- Sorting ---------------------------------------------------------------------------------

// True when element a may stay before element b of the parallel arrays u and v.
typedef bool (*sort_compare_function)(void *u, void *v, int a, int b);
// Swaps elements a and b of both arrays.
typedef void (*sort_swap_function)(void *u, void *v, int a, int b);
extern sort_compare_function sort_compare_hook;
extern sort_swap_function sort_swap_hook;

// Sorts elements 0..n-1 with the hooks (a quicksort with the pivot at the first index).
void sort_with_hooks(void *u, void *v, int n);
void sort_range_with_hooks(void *u, void *v, int p, int q);

// --- The target ------------------------------------------------------------------------------

// A monster the player can target: visible, not mimicking an object, in a clear line, and the
// player not hallucinating.
bool is_targetable_monster(int monster);
// Whether a target is set and still good; a monster target's grid is refreshed.
bool is_target_valid();
// Targets a monster (cleared when it cannot be targeted), or a grid inside the level border.
void set_target_monster(int monster);
void set_target_grid(int row, int col);
// Clears all four target fields.
void clear_target();

// --- Interesting grids -----------------------------------------------------------------------

bool is_interesting_grid(int row, int col);
// Fills the temporary grid list with the interesting grids of the map panel, nearest first.
void collect_interesting_grids(int mode);
// The look distance of a grid from the player: twice the larger axis difference plus the
// smaller one.
int look_distance(int dy, int dx);
// The nearest listed grid lying in the direction (dy, dx) from (row, col), or -1.
int pick_grid_in_direction(int dx, int row, int col, int dy);

// The monster's health and state words ("無傷", "軽傷,睡眠", ...); empty for a mimic.
void describe_monster_health(int monster, char *buffer, std::size_t size);
