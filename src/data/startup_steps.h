// Start-up and shutdown work that belongs to other areas of the game, called by
// init_game_data and free_game_data in their places. Each area fills in its own steps here.
#pragma once

// Level grids: grid_info, grid_terrain, grid_object, grid_monster, the scent map (with the
// flow budget of both movement classes set to 0), view_grid_list, previously_seen_list,
// temp_grid_rows, temp_grid_cols and the view table.
void init_level_arrays();
// The scent map, the grid object, monster, terrain and info arrays, view_grid_list and
// previously_seen_list.
void free_level_arrays();

// object_list (the M:O limit).
void init_object_list();
void free_object_list();
// monster_list (the M:M limit).
void init_monster_list();
void free_monster_list();
// monster_lore_table (one entry per race).
void init_monster_lore();
void free_monster_lore();
// inventory_slots (36 entries).
void init_inventory_slots();
void free_inventory_slots();

// store_array: 9 stores, each with a stock of 24 objects, the home 240.
void init_store_arrays();
void free_store_arrays();

// autoinscription_table (216 entries) and its count.
void init_autoinscriptions();
void free_autoinscriptions();

// Every option takes its default and the window flags of all 8 terminals are cleared.
void reset_options_and_window_flags();
