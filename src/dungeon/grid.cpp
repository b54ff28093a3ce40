// The per-grid arrays of the current level and the grid queries shared by every module.
#include "dungeon/grid.h"

#include <cstdlib>
#include <cstring>

#include "commands/map_panel.h"
#include "dungeon/flow.h"
#include "dungeon/generate.h"
#include "dungeon/level_links.h"
#include "dungeon/map_display.h"
#include "dungeon/view.h"
#include "interface/keys.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"

// Holds the current level as parallel arrays indexed by row and column, and answers questions
// about it. Terrain changes go through set_grid_terrain, which mirrors whether a code blocks sight
// into the GRID_WALL bit; line_of_sight_clear reads that bit and not the terrain, so the two must
// agree. Much of the follow-up work is not done on the spot but requested through pending flags on
// the player record. prepare_level_arrays belongs at start-up, as it also resets the view lists
// and flow state, while clear_level_grids empties the arrays alone.
uint16_t grid_info[MAX_LEVEL_HEIGHT][GRID_INFO_ROW];
uint8_t grid_terrain[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
int16_t grid_object[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
int16_t grid_monster[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
uint8_t grid_scent[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
uint8_t grid_flow[2][MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];

bool grid_in_bounds(int y, int x) {
  return y >= 0 && x >= 0 && y < player->level_height && x < player->level_width;
}

bool grid_in_interior(int y, int x) {
  return y >= 1 && x >= 1 && y < player->level_height - 1 && x < player->level_width - 1;
}

int grid_distance(int y1, int x1, int y2, int x2) {
  int ay = std::abs(y1 - y2);
  int ax = std::abs(x1 - x2);
  // The longer side counts in full and the shorter by half, rounded down: 3 rows and 8 columns
  // apart give 8 + 1 = 9.
  return ay > ax ? ay + (ax >> 1) : ax + (ay >> 1);
}

static inline bool wall_at(int y, int x) { return grid_info[y][x] & GRID_WALL; }

bool line_of_sight_clear(int y1, int x1, int y2, int x2) {
  int dy = y2 - y1, dx = x2 - x1;
  int ay = std::abs(dy), ax = std::abs(dx);
  // Also catches two equal grids, for which the straight loop below would step away from its end
  // and never meet it.
  if (ax < 2 && ay < 2) return true;

  if (dx == 0) {
    int step = dy > 0 ? 1 : -1;
    for (int y = y1 + step; y != y2; y += step)
      if (wall_at(y, x1)) return false;
    return true;
  }
  if (dy == 0) {
    int step = dx > 0 ? 1 : -1;
    for (int x = x1 + step; x != x2; x += step)
      if (wall_at(y1, x)) return false;
    return true;
  }

  int sy = dy < 0 ? -1 : 1;
  int sx = dx < 0 ? -1 : 1;
  // Knight's moves: open when the nearer orthogonal grid is.
  if (ax == 1 && ay == 2 && !wall_at(y1 + sy, x1)) return true;
  // If the nearer grid is wall, the walk below starts on that same grid and returns false.
  if (ay == 1 && ax == 2 && !wall_at(y1, x1 + sx)) return true;

  // Fractions are avoided by scaling: one whole row is f1 = 2 * ax * ay units, half a row is f2,
  // and each column adds m = 2 * ay * ay. For 1 row and 3 columns, f2 = 3, qy starts at 1 and m =
  // 2, so the grids tested are (0,1) and then (1,2).
  int f2 = ax * ay;
  int f1 = f2 << 1;
  if (ax >= ay) {
    // Walk along the columns; qy tracks where the line crosses each column.
    int qy = ay * ay;
    int m = qy << 1;
    int tx = x1 + sx;
    int ty = y1;
    // True only for an exact diagonal, where the line leaves the first grid through its corner, so
    // the walk must start one row on.
    if (qy == f2) {
      ty += sy;
      qy -= f1;
    }
    while (tx != x2) {
      if (wall_at(ty, tx)) return false;
      qy += m;
      if (qy >= f2) {
        ty += sy;
        // Exactly through a corner: neither grid beside it is looked at.
        if (qy > f2 && wall_at(ty, tx)) return false;
        qy -= f1;
      }
      tx += sx;
    }
    return true;
  }
  // The same walk with rows and columns exchanged, for lines steeper than a diagonal.
  int qx = ax * ax;
  int m = qx << 1;
  int ty = y1 + sy;
  int tx = x1;
  if (qx == f2) {
    tx += sx;
    qx -= f1;
  }
  while (ty != y2) {
    if (wall_at(ty, tx)) return false;
    qx += m;
    if (qx >= f2) {
      tx += sx;
      if (qx > f2 && wall_at(ty, tx)) return false;
      qx -= f1;
    }
    ty += sy;
  }
  return true;
}

bool player_grid_unlit() { return !(grid_info[player->row][player->col] & GRID_SEEN); }

bool grid_is_alterable(int y, int x) {
  int code = grid_terrain[y][x];
  if (code >= TERRAIN_SHOP_FIRST && code <= TERRAIN_SHOP_LAST) return false;
  if (code >= TERRAIN_PERMANENT_BUILDING && code <= TERRAIN_PERMANENT_EDGE) return false;
  if (code >= TERRAIN_UP_STAIRCASE && code <= TERRAIN_DOWN_SHAFT) return false;
  level_object_view object;
  int guard = 0;
  for (int16_t index = grid_object[y][x]; index > 0 && guard < 32768; guard++) {
    // An index that cannot be viewed ends the walk, and the guard ends it even if the pile's links
    // form a loop.
    if (!view_level_object(index, &object)) break;
    if (object.artifact) return false;
    index = object.next;
  }
  return true;
}

void set_grid_terrain(int y, int x, int code) {
  // The old code must be tested before it is overwritten, or opening a wall would not request new
  // flow maps.
  if (terrain_is_wall(grid_terrain[y][x]))
    player->pending_update_flags |= update_flow_0 | update_flow_1;
  grid_terrain[y][x] = (uint8_t)code;
  if (terrain_is_wall(code)) {
    grid_info[y][x] |= GRID_WALL;
    player->pending_update_flags |= update_flow_0 | update_flow_1;
  } else {
    grid_info[y][x] &= (uint16_t)~GRID_WALL;
  }
  // While a level is still being built, nothing is remembered or drawn.
  if (level_ready) {
    remember_grid(y, x);
    redraw_grid(y, x);
  }
}

int level_number_to_depth(int level_number) {
  // Levels 0 and 1 map to themselves, then depth climbs by 4 up to level 10 and by 2 after it:
  // level 2 gives 5, 10 gives 37, 11 gives 39.
  if (level_number < 2) return level_number;
  if (level_number <= 10) return 4 * level_number - 3;
  return 2 * level_number + 17;
}

int object_level_scale_tenths() {
  return level_number_to_depth(player->level_number) >= player->char_level ? 10 : 7;
}

int special_room_chance_for_depth(int depth) {
  if (depth > 37) return 10;
  // The smaller of the two sums applies, and they meet at depth 20: depth 10 gives 20, depth 20
  // gives 40, depth 37 gives 57.
  return depth * 2 < depth + 20 ? depth * 2 : depth + 20;
}

void track_monster_health(int index) {
  player->health_monster = (int16_t)index;
  player->pending_redraw_flags |= redraw_monster_health | redraw_monster_mana;
}

void track_monster_race_recall(int race) {
  player->recall_race = (int16_t)race;
  player->pending_window_flags |= window_monster_recall;
}

void track_object_kind_recall(int kind) {
  player->recall_kind = (int16_t)kind;
  player->pending_window_flags |= window_object_recall;
}

void interrupt_player_activity(bool cancel_search_mode) {
  // Each activity is tested before it is cleared, so a call that interrupts nothing asks for no
  // redraw.
  if (player->command_repeat) {
    player->command_repeat = 0;
    player->pending_redraw_flags |= redraw_activity;
  }
  if (player->resting) {
    player->resting = 0;
    player->pending_redraw_flags |= redraw_activity;
  }
  if (player->running) {
    player->running = 0;
    if (is_option_on(OPT_CENTER_PLAYER) && is_option_on(OPT_RUN_AVOID_CENTER)) verify_map_panel();
    player->pending_update_flags |= update_light;
    // The player was hidden while running.
    if (is_option_on(OPT_HIDDEN_PLAYER)) redraw_grid(player->row, player->col);
  }
  if (cancel_search_mode && player->search_mode) {
    player->search_mode = 0;
    player->pending_update_flags |= update_bonuses;
    player->pending_redraw_flags |= redraw_activity;
  }
  // Requested on each call with the option on, even if no activity was stopped.
  if (is_option_on(OPT_FLUSH_DISTURB)) request_key_flush();
}

void clear_level_grids() {
  // Zero means no object and no monster, but as terrain it is TERRAIN_NOTHING, not floor, so a
  // builder still has to fill the grids.
  std::memset(grid_info, 0, sizeof grid_info);
  std::memset(grid_terrain, 0, sizeof grid_terrain);
  std::memset(grid_object, 0, sizeof grid_object);
  std::memset(grid_monster, 0, sizeof grid_monster);
  std::memset(grid_scent, 0, sizeof grid_scent);
  std::memset(grid_flow, 0, sizeof grid_flow);
}

void prepare_level_arrays() {
  clear_level_grids();
  view_grid_count = 0;
  temp_grid_count = 0;
  reset_flow_and_scent();
  build_view_tables();
}
