// Level generation: the entry that builds every new level (the town, a themed level or a
// classic level of rooms joined by tunnels), derives the level feeling and rejects levels
// that overflowed the object or monster list or that auto_scum finds too dull; and the
// classic level itself with its block grid, tunnels, doors, stairs, veins, rubble, traps,
// the player's start and the calls that populate it.
#pragma once

#include <cstdint>

// Shared with the room builders and the monster and object placement.
extern int16_t monster_generation_level;
extern int16_t object_generation_level;
extern int16_t level_rating;
extern uint8_t special_level_flag;
extern uint8_t level_feeling;
extern uint8_t level_feeling_known;
extern uint8_t level_ready;
extern uint8_t theme_allows_uniques;

constexpr int GENERATION_MAX_ROOMS = 110;
constexpr int GENERATION_MAX_DOORS = 200;
constexpr int GENERATION_MAX_TUNNEL = 900;
constexpr int GENERATION_MAX_PIERCINGS = 500;
constexpr int BLOCK_SIZE = 11;
constexpr int MAX_BLOCK_ROWS = 6;
constexpr int MAX_BLOCK_COLS = 18;

struct generation_grid {
  uint8_t row, col;
};

// The working record of one classic build.
struct level_generation_record {
  int32_t room_count;
  generation_grid room_centres[GENERATION_MAX_ROOMS];
  int32_t door_count;
  generation_grid doors[GENERATION_MAX_DOORS];
  int32_t tunnel_count;
  generation_grid tunnel[GENERATION_MAX_TUNNEL];
  int32_t piercing_count;
  generation_grid piercings[GENERATION_MAX_PIERCINGS];
  int32_t block_rows, block_cols;
  uint8_t block_used[MAX_BLOCK_ROWS][MAX_BLOCK_COLS];
  uint8_t nest_built;
};

// The record of the build in progress (null outside a classic build).
extern level_generation_record *level_generation;

// Generates the next level; returns only with an accepted level.
void generate_new_level();
// One classic build; false when it failed and must be done again.
bool build_classic_level();

// Tries a room of the given type at a block; false when it does not fit or was not built.
bool try_build_room_in_block(int block_col, int block_row, int type);
// A staircase or shaft suited to the level on an empty floor grid.
void place_random_staircase(int y, int x);
// Puts count pieces of something on empty floor: where 1 corridors, 2 rooms, 3 anywhere;
// what 1 rubble, 3 hidden trap, 4 gold, 5 object.
void scatter_on_empty_floor(int where, int what, int count);
// A vein of magma (50) or quartz (51) across the level; 1 in treasure_chance grids hold
// visible treasure. False when it ran too long.
bool carve_vein_streamer(int code, int treasure_chance);

// The tunnels joining the rooms in a ring, the player's start in a free block, doors, stairs
// and veins; false when the level cannot be finished.
bool connect_rooms_and_add_stairs();
// The player on a corridor grid away from the rooms; false when there is none.
bool pick_player_start_grid();
// Rubble in the corridors, hidden traps, and the player's start unless placed already; false
// when the player has nowhere to stand.
bool place_rubble_traps_and_player();

// The monsters of every quest whose level is this level number: a race to kill stands here
// until as many live as are still to be killed, a unique once; each is marked a quest monster.
void place_quest_monsters();

// Whether auto_scum refuses a level of this feeling at this danger depth.
bool level_feeling_refused_by_auto_scum(int feeling, int depth);
