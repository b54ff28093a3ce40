// Room placement on the block grid, the rectangle rooms (types 1-4) and the placement
// routines the builders share.
#include "dungeon/rooms.h"

#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/monster_rooms.h"
#include "dungeon/projection_path.h"
#include "monsters/place_monster.h"
#include "objects/place_objects.h"
#include "objects/place_terrain.h"
#include "player/player.h"
#include "support/random.h"
#include "town/quest_lookup.h"

namespace {

// The blocks a room takes relative to the chosen block, and the least depth of each type.
struct room_footprint {
  // Offsets are inclusive at both ends, so -1 to 1 covers three blocks.
  int row_from, row_to, col_from, col_to, least_depth;
};
// Indexed directly by room type, so the rows must stay in the order of the room_type values, with
// entry 0 as padding.
const room_footprint room_footprints[12] = {
    {0, 0, 0, 0, 0},     // unused
    {0, 0, -1, 1, 1},    // simple room
    {0, 0, -1, 1, 1},    // overlapping rooms
    {0, 0, -1, 1, 3},    // cross room
    {0, 0, -1, 1, 3},    // inner room
    {0, 0, -1, 1, 5},    // monster room
    {0, 0, -1, 1, 5},    // nest
    {0, 1, -1, 1, 5},    // lesser vault
    {-1, 2, -2, 3, 10},  // greater vault
    {0, 1, -1, 1, 0},    // quest vault
    {0, 1, -1, 1, 0},    // small starburst
    {-1, 2, -2, 3, 0},   // large starburst
};

inline int current_depth() { return level_number_to_depth(player->level_number); }

bool run_builder(int type, int y, int x) {
  switch (type) {
    case ROOM_SIMPLE: return build_simple_room(y, x);
    case ROOM_OVERLAPPING: return build_overlapping_rooms(y, x);
    case ROOM_CROSS: return build_cross_room(y, x);
    case ROOM_INNER: return build_inner_room(y, x);
    // The monster room and nest builders report no result, so these two types count as built once
    // they have been called.
    case ROOM_MONSTER_ROOM: build_monster_room(y, x); return true;
    case ROOM_MONSTER_NEST: build_monster_nest(y, x); return true;
    case ROOM_LESSER_VAULT: return build_lesser_vault(y, x);
    case ROOM_GREATER_VAULT: return build_greater_vault(y, x);
    case ROOM_QUEST_VAULT: return build_quest_vault(y, x);
    case ROOM_SMALL_STARBURST: return build_starburst_room(false, y, x);
    case ROOM_LARGE_STARBURST: return build_starburst_room(true, y, x);
    default: return false;
  }
}

// Surrounds a floor rectangle with outer wall and marks floor and wall as room.
void lay_walled_floor(int y1, int x1, int y2, int x2, bool lit) {
  // The corners passed in are those of the floor; the wall lies one grid outside them. The floor
  // itself is not laid here, so the caller fills it afterwards.
  mark_room_rect(y1 - 1, x1 - 1, y2 + 1, x2 + 1, lit);
  outline_rect_terrain(y1 - 1, x1 - 1, y2 + 1, x2 + 1, TERRAIN_OUTER_WALL);
}

inline bool empty_floor(int y, int x) {
  return grid_terrain[y][x] == TERRAIN_FLOOR && !grid_object[y][x] && !grid_monster[y][x];
}

void place_object_at(int y, int x) { place_random_object(y, x, false, false, 0); }

}  // namespace

// Runs the cheap refusals first, then the builder, and changes the level's room records only after
// the builder succeeds. A false result therefore leaves the blocks free for another attempt with a
// different type.
bool try_build_room_in_block(int block_col, int block_row, int type) {
  level_generation_record *g = level_generation;
  if (!g || type < 1 || type > 11) return false;
  const room_footprint &f = room_footprints[type];
  if (current_depth() < f.least_depth) return false;
  // Monster rooms and nests share one flag, so a level gets at most one of the two through this
  // routine.
  if ((type == ROOM_MONSTER_ROOM || type == ROOM_MONSTER_NEST) && g->nest_built) return false;
  int r1 = block_row + f.row_from, r2 = block_row + f.row_to;
  int c1 = block_col + f.col_from, c2 = block_col + f.col_to;
  // The whole footprint must lie on the block grid before block_used is read, since the offsets
  // can point outside it.
  if (r1 < 0 || c1 < 0 || r2 >= g->block_rows || c2 >= g->block_cols) return false;
  for (int r = r1; r <= r2; r++)
    for (int c = c1; c <= c2; c++)
      if (g->block_used[r][c]) return false;
  // The sum is multiplied before it is halved, which keeps the half block: a footprint of row 2
  // alone gives 5 * BLOCK_SIZE / 2, the middle of that block, and rows 2 to 3 give 6 * BLOCK_SIZE
  // / 2, the border between them.
  int y = (r1 + r2 + 1) * BLOCK_SIZE / 2;
  int x = (c1 + c2 + 1) * BLOCK_SIZE / 2;
  if (!run_builder(type, y, x)) return false;
  // When the list of centres is full the room still stands and still claims its blocks; only its
  // centre goes unrecorded. Centres are stored as bytes, so coordinates must not exceed 255.
  if (g->room_count < GENERATION_MAX_ROOMS) {
    g->room_centres[g->room_count].row = (uint8_t)y;
    g->room_centres[g->room_count].col = (uint8_t)x;
    g->room_count++;
  }
  for (int r = r1; r <= r2; r++)
    for (int c = c1; c <= c2; c++) g->block_used[r][c] = 1;
  if (type == ROOM_MONSTER_ROOM || type == ROOM_MONSTER_NEST) g->nest_built = 1;
  return true;
}

// The roll is 1 to 35: depth 1 is always lit, depth 10 in 26 cases of 35, and from depth 36 on no
// room is lit.
bool room_is_lit(int depth) { return random_below(35) + 1 >= depth; }

// Bits are only added, so an unlit room laid over a lit one does not darken it. Corners are
// inclusive and not checked against the level's bounds.
void mark_room_rect(int y1, int x1, int y2, int x2, bool lit) {
  for (int y = y1; y <= y2; y++) {
    for (int x = x1; x <= x2; x++) {
      grid_info[y][x] |= GRID_ROOM;
      if (lit) grid_info[y][x] |= GRID_GLOW;
    }
  }
}

void fill_rect_terrain(int y1, int x1, int y2, int x2, int code) {
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) set_grid_terrain(y, x, code);
}

// The corners are set by both loops, which does no harm as the code is the same.
void outline_rect_terrain(int y1, int x1, int y2, int x2, int code) {
  for (int y = y1; y <= y2; y++) {
    set_grid_terrain(y, x1, code);
    set_grid_terrain(y, x2, code);
  }
  for (int x = x1; x <= x2; x++) {
    set_grid_terrain(y1, x, code);
    set_grid_terrain(y2, x, code);
  }
}

// The arms run right up to the given edges. With an even number of rows or columns the arm takes
// the lower middle: columns 4 to 7 give column 5.
void draw_plus_terrain(int y1, int x1, int y2, int x2, int code) {
  int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  for (int y = y1; y <= y2; y++) set_grid_terrain(y, cx, code);
  for (int x = x1; x <= x2; x++) set_grid_terrain(cy, x, code);
}

// Overwrites the middle grid of one side, each side being equally likely, so the wall has to be
// drawn before this is called.
void place_random_side_opening(int code, int y1, int x1, int y2, int x2) {
  int cy = (y1 + y2) / 2, cx = (x1 + x2) / 2;
  switch (random_below(4)) {
    case 0: set_grid_terrain(y1, cx, code); break;
    case 1: set_grid_terrain(cy, x1, code); break;
    case 2: set_grid_terrain(y2, cx, code); break;
    default: set_grid_terrain(cy, x2, code); break;
  }
}

// Raises the shared generation level by 2 while the guardians are chosen and takes the 2 off again
// at the end. An early return added in between would leave it raised for everything placed later.
void place_vault_guardians(int n, int y, int x) {
  monster_generation_level = (int16_t)(monster_generation_level + 2);
  for (int i = 0; i < n; i++) {
    // Each guardian gets nine draws among the grids touching the centre and the centre itself, so
    // in a cramped spot fewer than n may appear.
    for (int tries = 0; tries < 9; tries++) {
      int gy, gx;
      pick_nearby_grid_in_los(&gy, &gx, y, x, 1);
      int code = grid_terrain[gy][gx];
      if ((grid_info[gy][gx] & GRID_WALL) || grid_monster[gy][gx]) continue;
      if (code >= TERRAIN_MONSTER_TRAP_FIRST && code <= TERRAIN_MONSTER_TRAP_LAST) continue;
      // The attempt is spent whether or not a monster was placed.
      place_random_monster_at(gy, gx, true, true);
      break;
    }
  }
  monster_generation_level = (int16_t)(monster_generation_level - 2);
}

void sprinkle_vault_loot(int n, int y, int x) {
  for (int i = 0; i < n; i++) {
    for (int tries = 0; tries < 11; tries++) {
      // The box reaches 2 rows and 3 columns from the centre; the bounds test has to come before
      // the grid arrays are read.
      int gy = y + random_below(5) - 2, gx = x + random_below(7) - 3;
      if (!grid_in_bounds(gy, gx)) continue;
      if (grid_terrain[gy][gx] != TERRAIN_FLOOR || grid_object[gy][gx]) continue;
      // One find in four is gold, the rest are objects. A find that meets no free floor in 11
      // draws is dropped.
      if (random_below(100) < 25) {
        place_random_gold(gy, gx);
      } else {
        place_object_at(gy, gx);
      }
      break;
    }
  }
}

void try_place_trap_near(int y, int x, int dy, int dx) {
  int unusable = 0;
  // Draws outside the level do not count toward the six failures, and the cap of 1000 draws ends
  // the loop if nearly all of them fall outside.
  for (int draws = 0; draws < 1000 && unusable < 6; draws++) {
    int ty = y + random_below(2 * dy + 1) - dy, tx = x + random_below(2 * dx + 1) - dx;
    if (!grid_in_bounds(ty, tx)) continue;
    if (empty_floor(ty, tx)) {
      place_hidden_trap(ty, tx);
      return;
    }
    unusable++;
  }
}

void place_traps_near(int n, int y, int x, int dy, int dx) {
  for (int i = 0; i < n; i++) try_place_trap_near(y, x, dy, dx);
}

// Takes both rows first and then both columns, unlike the other rectangle routines here, which
// take corner pairs. An empty rectangle matches.
bool rect_terrain_matches(int y1, int y2, int x1, int x2, bool whole, int code) {
  for (int y = y1; y <= y2; y++) {
    for (int x = x1; x <= x2; x++) {
      bool edge = y == y1 || y == y2 || x == x1 || x == x2;
      if ((whole || edge) && grid_terrain[y][x] != code) return false;
    }
  }
  return true;
}

// Picks stairs by level: the town offers only a way down, quest levels and the deepest level only
// ways up, and other levels either direction with equal chance.
void place_random_staircase(int y, int x) {
  if (grid_terrain[y][x] != TERRAIN_FLOOR || grid_object[y][x]) return;
  int level = player->level_number;
  int code;
  if (level == 0) {
    code = TERRAIN_DOWN_STAIRCASE;
  } else if (!quest_type_at_level(level) && level != DEEPEST_LEVEL_NUMBER) {
    if (random_below(2)) {
      // A shaft down is refused when the next level holds a quest, and on levels 1 and 11;
      // elsewhere it is half of the ways down.
      bool shaft = !quest_type_at_level(level + 1) && level > 1 && level != 11 && random_below(2) == 1;
      code = shaft ? TERRAIN_DOWN_SHAFT : TERRAIN_DOWN_STAIRCASE;
    } else {
      // From level 1 the way up is always a plain staircase.
      code = (random_below(2) || level == 1) ? TERRAIN_UP_STAIRCASE : TERRAIN_UP_SHAFT;
    }
  } else {
    code = random_below(2) ? TERRAIN_UP_STAIRCASE : TERRAIN_UP_SHAFT;
  }
  set_grid_terrain(y, x, code);
}

bool build_simple_room(int y, int x) {
  bool lit = room_is_lit(current_depth());
  // The centre always has floor on every side: the room is 3 to 8 rows high and 3 to 23 columns
  // wide.
  int y1 = y - random_below(4) - 1, y2 = y + random_below(3) + 1;
  int x1 = x - random_below(11) - 1, x2 = x + random_below(11) + 1;
  lay_walled_floor(y1, x1, y2, x2, lit);
  fill_rect_terrain(y1, x1, y2, x2, TERRAIN_FLOOR);
  // One room in 20 gets pillars; of the others, one in 50 gets ragged walls. Pillars start in the
  // corner and skip every second row and column, so the lanes between them stay connected.
  if (random_below(20) == 0) {
    // Pillars on every second grid.
    for (int py = y1; py <= y2; py += 2)
      for (int px = x1; px <= x2; px += 2) set_grid_terrain(py, px, TERRAIN_INNER_WALL);
  } else if (random_below(50) == 0) {
    // Ragged walls.
    for (int py = y1 + 2; py <= y2 - 2; py += 2) {
      // Starting two grids in keeps the corners open, and a side shorter than five grids gets no
      // teeth.
      set_grid_terrain(py, x1, TERRAIN_INNER_WALL);
      set_grid_terrain(py, x2, TERRAIN_INNER_WALL);
    }
    for (int px = x1 + 2; px <= x2 - 2; px += 2) {
      set_grid_terrain(y1, px, TERRAIN_INNER_WALL);
      set_grid_terrain(y2, px, TERRAIN_INNER_WALL);
    }
  }
  return true;
}

bool build_overlapping_rooms(int y, int x) {
  bool lit = room_is_lit(current_depth());
  // Both rectangles hold the centre and the grids around it, so they always overlap; the first can
  // reach further up and the second further down.
  int ay1 = y - random_below(4) - 1, ay2 = y + random_below(3) + 1;
  int ax1 = x - random_below(11) - 1, ax2 = x + random_below(10) + 1;
  int by1 = y - random_below(3) - 1, by2 = y + random_below(4) + 1;
  int bx1 = x - random_below(10) - 1, bx2 = x + random_below(11) + 1;
  // Both walls are laid before either floor, so that each floor erases the part of the other
  // room's wall that crosses it. Filling one room before walling the second would leave a wall
  // through the first.
  lay_walled_floor(ay1, ax1, ay2, ax2, lit);
  lay_walled_floor(by1, bx1, by2, bx2, lit);
  fill_rect_terrain(ay1, ax1, ay2, ax2, TERRAIN_FLOOR);
  fill_rect_terrain(by1, bx1, by2, bx2, TERRAIN_FLOOR);
  return true;
}

bool build_cross_room(int y, int x) {
  bool lit = room_is_lit(current_depth());
  // The upright arm reaches 3 or 4 grids from the centre and the level arm 3 to 11; both are three
  // grids wide.
  int k = random_below(2), m = random_below(9);
  int vy1 = y - k - 3, vy2 = y + k + 3, vx1 = x - 1, vx2 = x + 1;
  int hy1 = y - 1, hy2 = y + 1, hx1 = x - m - 3, hx2 = x + m + 3;
  lay_walled_floor(vy1, vx1, vy2, vx2, lit);
  lay_walled_floor(hy1, hx1, hy2, hx2, lit);
  fill_rect_terrain(vy1, vx1, vy2, vx2, TERRAIN_FLOOR);
  fill_rect_terrain(hy1, hx1, hy2, hx2, TERRAIN_FLOOR);
  switch (random_below(4)) {
    case 1:
      fill_rect_terrain(y - 1, x - 1, y + 1, x + 1, TERRAIN_INNER_WALL);
      break;
    case 2:
      // A closet at the crossing with a treasure, guards and traps.
      outline_rect_terrain(y - 1, x - 1, y + 1, x + 1, TERRAIN_INNER_WALL);
      // The opening replaces part of the ring drawn just before, whose only floor is the centre
      // grid that holds the treasure.
      place_random_side_opening(TERRAIN_SECRET_DOOR, y - 1, x - 1, y + 1, x + 1);
      place_object_at(y, x);
      place_vault_guardians(random_below(2) + 3, y, x);
      place_traps_near(random_below(3) + 2, y, x, 4, 4);
      break;
    case 3:
      if (random_below(3)) {
        // Two thirds of these rooms get this far; 2 in 9 overall end up with a plus and 4 in 27
        // with a single pillar.
        if (random_below(3) == 0) draw_plus_terrain(y - 1, x - 1, y + 1, x + 1, TERRAIN_INNER_WALL);
        else if (random_below(3) == 0) set_grid_terrain(y, x, TERRAIN_INNER_WALL);
      }
      // Rolled apart from the centre piece, so both can occur. The eight walls narrow each arm to
      // its middle grid two steps from the centre, which is exactly where the doors below go.
      if (random_below(3) == 0) {
        // Pinch the crossing.
        for (int s = -1; s <= 1; s += 2) {
          for (int t = -1; t <= 1; t += 2) {
            set_grid_terrain(y + s, x + 2 * t, TERRAIN_INNER_WALL);
            set_grid_terrain(y + 2 * s, x + t, TERRAIN_INNER_WALL);
          }
        }
        if (random_below(3) == 0) {
          set_grid_terrain(y - 2, x, TERRAIN_SECRET_DOOR);
          set_grid_terrain(y, x - 2, TERRAIN_SECRET_DOOR);
          set_grid_terrain(y + 2, x, TERRAIN_SECRET_DOOR);
          set_grid_terrain(y, x + 2, TERRAIN_SECRET_DOOR);
        }
      }
      break;
    default:
      break;
  }
  return true;
}

bool build_inner_room(int y, int x) {
  bool lit = room_is_lit(current_depth());
  // The outer floor is 9 by 23; the inner wall one grid inside it leaves a corridor all round and
  // a chamber of 5 by 19.
  int y1 = y - 4, y2 = y + 4, x1 = x - 11, x2 = x + 11;
  lay_walled_floor(y1, x1, y2, x2, lit);
  fill_rect_terrain(y1, x1, y2, x2, TERRAIN_FLOOR);
  // The inner room.
  int iy1 = y - 3, iy2 = y + 3, ix1 = x - 10, ix2 = x + 10;
  outline_rect_terrain(iy1, ix1, iy2, ix2, TERRAIN_INNER_WALL);
  switch (random_below(5)) {
    case 0:
      place_random_side_opening(TERRAIN_SECRET_DOOR, iy1, ix1, iy2, ix2);
      place_vault_guardians(1, y, x);
      break;
    case 1:
      place_random_side_opening(TERRAIN_SECRET_DOOR, iy1, ix1, iy2, ix2);
      // A second ring round the centre makes a one-grid cell whose locked door uses one of seven
      // neighbouring codes.
      outline_rect_terrain(y - 1, x - 1, y + 1, x + 1, TERRAIN_INNER_WALL);
      place_random_side_opening(TERRAIN_LOCKED_DOOR_FIRST + random_below(7), y - 1, x - 1, y + 1,
                                x + 1);
      place_vault_guardians(random_below(3) + 3, y, x);
      // The staircase routine refuses a grid that holds an object, so the cell gets either stairs
      // or an object.
      if (random_below(100) < 20) place_random_staircase(y, x);
      else place_object_at(y, x);
      place_traps_near(random_below(3) + 3, y, x, 4, 10);
      break;
    case 2:
      place_random_side_opening(TERRAIN_SECRET_DOOR, iy1, ix1, iy2, ix2);
      fill_rect_terrain(y - 1, x - 1, y + 1, x + 1, TERRAIN_INNER_WALL);
      // Half of these rooms keep the single centre block; a quarter get side blocks 4 to 6 columns
      // out and a quarter 5 to 7.
      if (random_below(2)) {
        if (random_below(2)) {
          fill_rect_terrain(y - 1, x - 6, y + 1, x - 4, TERRAIN_INNER_WALL);
          fill_rect_terrain(y - 1, x + 4, y + 1, x + 6, TERRAIN_INNER_WALL);
        } else {
          fill_rect_terrain(y - 1, x - 7, y + 1, x - 5, TERRAIN_INNER_WALL);
          fill_rect_terrain(y - 1, x + 5, y + 1, x + 7, TERRAIN_INNER_WALL);
        }
      }
      if (random_below(3) == 0) {
        // A small vault inside.
        outline_rect_terrain(y - 1, x - 5, y + 1, x + 5, TERRAIN_INNER_WALL);
        // The centre block splits the outlined strip into two cells. Columns 2 and 3 on either
        // side stay floor with every block layout, so the door, above or below at column 3, leads
        // into a cell.
        set_grid_terrain(y - 1 + 2 * random_below(2), x - 3, TERRAIN_SECRET_DOOR);
        set_grid_terrain(y - 1 + 2 * random_below(2), x + 3, TERRAIN_SECRET_DOOR);
        place_vault_guardians(random_below(2) + 1, y, x - 2);
        place_vault_guardians(random_below(2) + 1, y, x + 2);
        if (random_below(3) == 0) place_object_at(y, x - 2);
        if (random_below(3) == 0) place_object_at(y, x + 2);
      }
      break;
    case 3:
      place_random_side_opening(TERRAIN_SECRET_DOOR, iy1, ix1, iy2, ix2);
      // Wall on every grid with an odd coordinate sum makes a checkerboard, where open grids touch
      // only at their corners.
      for (int py = y - 2; py <= y + 2; py++)
        for (int px = x - 9; px <= x + 9; px++)
          if ((py + px) & 1) set_grid_terrain(py, px, TERRAIN_INNER_WALL);
      place_vault_guardians(random_below(3) + 1, y, x - 5);
      place_vault_guardians(random_below(3) + 1, y, x + 5);
      place_traps_near(random_below(3) + 1, y, x - 3, 2, 8);
      place_traps_near(random_below(3) + 1, y, x + 3, 2, 8);
      sprinkle_vault_loot(3, y, x);
      break;
    default:
      // Four small rooms.
      draw_plus_terrain(y - 2, x - 9, y + 2, x + 9, TERRAIN_INNER_WALL);
      if (random_below(2)) {
        int k = random_below(3) + 1;
        set_grid_terrain(y - k, ix1, TERRAIN_SECRET_DOOR);
        set_grid_terrain(y + k, ix1, TERRAIN_SECRET_DOOR);
        set_grid_terrain(y - k, ix2, TERRAIN_SECRET_DOOR);
        set_grid_terrain(y + k, ix2, TERRAIN_SECRET_DOOR);
      } else {
        int k = random_below(10) + 1;
        set_grid_terrain(iy1, x - k, TERRAIN_SECRET_DOOR);
        set_grid_terrain(iy1, x + k, TERRAIN_SECRET_DOOR);
        set_grid_terrain(iy2, x - k, TERRAIN_SECRET_DOOR);
        set_grid_terrain(iy2, x + k, TERRAIN_SECRET_DOOR);
      }
      // Loot reaches 2 rows and 3 columns from the centre, which takes in a part of all four small
      // rooms.
      sprinkle_vault_loot(random_below(2) + 3, y, x);
      // One group of 1 to 4 guardians for each quarter, centred one row and four columns from the
      // crossing.
      for (int s = -1; s <= 1; s += 2)
        for (int t = -1; t <= 1; t += 2) place_vault_guardians(random_below(4) + 1, y + s, x + 4 * t);
      break;
  }
  return true;
}
