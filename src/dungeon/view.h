// The player's field of view and light.
//
// The view is computed from a table built once at start-up: the 161 grids of one octant
// within distance 20 of the origin, each with its offset in all eight octants, the set of
// sight-line slopes (126 of them) that pass through it and links to the grids one step
// further out. One pass over the table per octant, carrying the set of slopes not yet
// blocked by a wall, gives the grids in view, the ones also lit (seen) and the ones on an
// unobstructed straight line from the player. The same table carries projection paths.
//
// Also here: magic mapping of the surroundings, lighting and forgetting the whole level, and
// the town's day and night.
#pragma once

#include <cstdint>

constexpr int VIEW_TABLE_SIZE = 161;
constexpr int VIEW_SLOPE_COUNT = 126;
constexpr int VIEW_MAX_DISTANCE = 20;
constexpr int VIEW_LIST_CAPACITY = 1536;
// A centre-slope number that names no slope.
constexpr uint8_t VIEW_NO_SLOPE = 255;

struct view_grid_entry {
  int16_t grid_offset[8];      // grid-key offset from the player, per octant
  uint32_t slope_bits[4];      // bit i: slope i passes through the grid
  uint8_t centre_slope[2];     // the centre line's slope, or the two beside it
  uint8_t successor[2];        // (y, x + 1) and (y + 1, x + 1); 0 = none
  uint8_t y, x;                // the grid in octant 0 (0 <= y <= x)
  uint8_t distance;
  uint8_t mirror;
};

extern view_grid_entry view_table[VIEW_TABLE_SIZE];
// Slope values (x 100000), ascending.
extern int32_t view_slope_values[VIEW_SLOPE_COUNT];
// Entry of the octant-0 grid (y, x), or -1 beyond distance 20 / below the diagonal.
extern int16_t view_entry_at[VIEW_MAX_DISTANCE + 1][VIEW_MAX_DISTANCE + 1];

// The grids now in view, and the scratch list of the ones seen before an update.
extern int view_grid_list[VIEW_LIST_CAPACITY];
extern int view_grid_count;
extern int previously_seen_list[VIEW_LIST_CAPACITY];

// The temporary grid list: scratch shared by room lighting and projections, whose members
// carry GRID_TEMP while listed.
extern uint8_t temp_grid_rows[VIEW_LIST_CAPACITY];
extern uint8_t temp_grid_cols[VIEW_LIST_CAPACITY];
extern int temp_grid_count;

// The (row, column) offset of octant-0 grid (y, x) in octant o.
void view_octant_offset(int octant, int y, int x, int *dy, int *dx);

// Builds the view table; fatal on any inconsistency.
void build_view_tables();
// Forgets the whole view (pending forget-view update).
void clear_player_view();
// Recomputes the view around the player (pending view update).
void recompute_player_view();

// Magic mapping of the area around the map panel.
void map_local_area();
// Lights and remembers the whole level.
void light_entire_level();
// Forgets the whole map.
void forget_level_map();
// Lights or darkens the town for day or night.
void light_town_for_time_of_day(bool is_day);
