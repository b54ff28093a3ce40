// The current level: fixed-size per-grid arrays (flag bits, terrain, first object, monster,
// scent and the two sound-flow maps), the meaning of the flag bits and of the terrain codes
// the code relies on, the mapping from level number to danger depth, and the small grid
// queries and setters every module uses.
//
// The arrays are always 66 x 198 (grid_info rows are 256 wide so that a grid key, row in the
// high byte and column in the low byte, indexes it directly); a smaller level uses their
// upper-left corner. The level's outermost rows and columns are permanent wall, so code that
// looks at the neighbours of an interior grid needs no bounds test.
#pragma once

#include <cstdint>

constexpr int MAX_LEVEL_HEIGHT = 66;
constexpr int MAX_LEVEL_WIDTH = 198;
constexpr int GRID_INFO_ROW = 256;

// Bits of grid_info.
constexpr uint16_t GRID_REMEMBERED = 0x0001;
constexpr uint16_t GRID_GLOW = 0x0002;
constexpr uint16_t GRID_VAULT = 0x0004;
constexpr uint16_t GRID_ROOM = 0x0008;
constexpr uint16_t GRID_SEALED = 0x0010;
constexpr uint16_t GRID_STOCK_MARK = 0x0020;
constexpr uint16_t GRID_TEMP = 0x0040;
constexpr uint16_t GRID_WALL = 0x0080;
constexpr uint16_t GRID_CLEAR_LINE = 0x0100;
constexpr uint16_t GRID_SEEN = 0x0200;
constexpr uint16_t GRID_IN_VIEW = 0x0400;
// The bits a savefile keeps.
constexpr uint16_t GRID_SAVED_BITS = 0x003F;

// Terrain codes with a fixed meaning.
enum terrain_code : uint8_t {
  TERRAIN_NOTHING = 0,
  TERRAIN_FLOOR = 1,
  TERRAIN_HIDDEN_TRAP = 2,
  TERRAIN_GLYPH = 3,
  TERRAIN_OPEN_DOOR = 4,
  TERRAIN_BROKEN_DOOR = 5,
  TERRAIN_SHOP_FIRST = 6,        // entrance of store s is 6 + s
  TERRAIN_SHOP_LAST = 14,
  TERRAIN_TRAP_FIRST = 15,
  TERRAIN_TRAP_DOOR = 16,
  TERRAIN_TRAP_LAST = 31,
  TERRAIN_CLOSED_DOOR = 32,
  TERRAIN_LOCKED_DOOR_FIRST = 33,  // strength code - 32
  TERRAIN_LOCKED_DOOR_LAST = 39,
  TERRAIN_STUCK_DOOR_FIRST = 40,
  TERRAIN_STUCK_DOOR_LAST = 47,
  TERRAIN_SECRET_DOOR = 48,
  TERRAIN_RUBBLE = 49,
  TERRAIN_MAGMA = 50,
  TERRAIN_QUARTZ = 51,
  TERRAIN_MAGMA_HIDDEN_TREASURE = 52,
  TERRAIN_QUARTZ_HIDDEN_TREASURE = 53,
  TERRAIN_MAGMA_TREASURE = 54,
  TERRAIN_QUARTZ_TREASURE = 55,
  TERRAIN_GRANITE = 56,
  TERRAIN_INNER_WALL = 57,
  TERRAIN_OUTER_WALL = 58,
  TERRAIN_SOLID_WALL = 59,
  TERRAIN_PERMANENT_BUILDING = 60,
  TERRAIN_PERMANENT_VAULT = 61,
  TERRAIN_PERMANENT_INNER = 62,
  TERRAIN_PERMANENT_EDGE = 63,
  TERRAIN_MONSTER_TRAP_FIRST = 64,
  TERRAIN_MONSTER_TRAP_LAST = 79,
  TERRAIN_UP_STAIRCASE = 80,
  TERRAIN_DOWN_STAIRCASE = 81,
  TERRAIN_UP_SHAFT = 82,
  TERRAIN_DOWN_SHAFT = 83,
};

// Codes 32..63 are exactly the terrains that block sight.
inline bool terrain_is_wall(int code) { return code >= 32 && code <= 63; }

constexpr int DEEPEST_LEVEL_NUMBER = 12;

// The arrays of the current level.
extern uint16_t grid_info[MAX_LEVEL_HEIGHT][GRID_INFO_ROW];
extern uint8_t grid_terrain[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
extern int16_t grid_object[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
extern int16_t grid_monster[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
extern uint8_t grid_scent[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
extern uint8_t grid_flow[2][MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];

// A grid key: row in the high byte, column in the low byte.
inline int make_grid_key(int y, int x) { return y * GRID_INFO_ROW + x; }
inline int grid_key_row(int key) { return key / GRID_INFO_ROW; }
inline int grid_key_col(int key) { return key % GRID_INFO_ROW; }
// grid_info by key.
inline uint16_t &grid_info_at_key(int key) { return (&grid_info[0][0])[key]; }

// Whether a grid lies inside the current level, and inside its interior (not the edge).
bool grid_in_bounds(int y, int x);
bool grid_in_interior(int y, int x);

// max + min / 2 of the row and column differences.
int grid_distance(int y1, int x1, int y2, int x2);
// True when no wall grid lies between the two grids; the end grids are not tested.
bool line_of_sight_clear(int y1, int x1, int y2, int x2);
// True when the player's own grid is not lit.
bool player_grid_unlit();
// False for shop entrances, permanent walls, stairs and shafts, and piles holding an
// artifact.
bool grid_is_alterable(int y, int x);
// The only writer of grid_terrain: keeps GRID_WALL, asks for the flow maps to be rebuilt
// when a wall or door comes or goes, and remembers and redraws the grid once the level is
// ready.
void set_grid_terrain(int y, int x, int code);

// The danger depth of a level number.
int level_number_to_depth(int level_number);
// 10, or 7 when the depth of the current level is below the character level.
int object_level_scale_tenths();
// Chance out of 180 that a room attempt tries a special room.
int special_room_chance_for_depth(int depth);

// Trackers for the sidebar and sub-windows.
void track_monster_health(int index);
void track_monster_race_recall(int race);
void track_object_kind_recall(int kind);

// Stops repeating, resting and running (and search mode when asked).
void interrupt_player_activity(bool cancel_search_mode);

// Zeroes every per-grid array over the whole 66 x 198 area.
void clear_level_grids();
// Start-up: empty level arrays, view and temporary lists, flow budgets and scent clock at
// their start, and the view table built.
void prepare_level_arrays();
