// The classic level: rooms on a grid of 11 x 11 blocks joined by tunnels, with doors,
// stairs, mineral veins, rubble, traps, the player's start and the calls that populate it.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/rooms.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "monsters/place_monster.h"
#include "objects/object.h"
#include "objects/place_objects.h"
#include "objects/place_terrain.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"
#include "support/random.h"
#include "town/quest_lookup.h"

namespace {

// Builds one dungeon level straight into the shared grid arrays. build_classic_level clears the
// generation record, fills the level with granite and attempts the rooms; tunnels, the player's
// start, doors, stairs and veins then work from that record, and rubble, traps, monsters and
// objects come last. The order matters, because later steps choose grids by the terrain that
// earlier ones left, such as corridor dead ends for stairs. A step that can't finish returns
// false, and the whole attempt is then given up rather than repaired.
constexpr int TUNNEL_STEP_LIMIT = 2000;
constexpr int CANDIDATE_LIMIT = 40;
// Bounds the blind random picks for scattered things, so a level with no fitting grid ends the
// search instead of looping forever.
constexpr int PLACEMENT_TRIES = 10000;

level_generation_record generation_record;

inline int current_depth() { return level_number_to_depth(player->level_number); }

void room_message(const char *text) {
  if (is_option_on(OPT_CHEAT_ROOM)) print_message(text);
}

// The player's grid holds -1 in grid_monster, so it counts as occupied here and nothing is
// scattered onto the player.
inline bool empty_floor(int y, int x) {
  return grid_terrain[y][x] == TERRAIN_FLOOR && !grid_object[y][x] && !grid_monster[y][x];
}

// Orthogonal neighbours of a grid whose terrain is above 55 (rock and walls).
int orthogonal_walls(int y, int x) {
  // Reads the four neighbours without a bounds check, so the grid must not lie on the level's
  // border. A result of 3 or more means a dead end, which is how stairs and start grids are found.
  return (grid_terrain[y - 1][x] > 55) + (grid_terrain[y + 1][x] > 55) +
         (grid_terrain[y][x - 1] > 55) + (grid_terrain[y][x + 1] > 55);
}

// Open neighbours outside rooms.
int count_corridor_neighbors(int y, int x) {
  int count = 0;
  for (int ny = y - 1; ny <= y + 1; ny++)
    for (int nx = x - 1; nx <= x + 1; nx++)
      if ((ny != y || nx != x) && !(grid_info[ny][nx] & (GRID_WALL | GRID_ROOM))) count++;
  return count;
}

// True when two opposite neighbours both have codes greater than the given one, so that a door
// here would stand in a frame. An open grid in the middle of a crossing fails on both axes.
bool between_walls(int y, int x, int above) {
  return (grid_terrain[y - 1][x] > above && grid_terrain[y + 1][x] > above) ||
         (grid_terrain[y][x - 1] > above && grid_terrain[y][x + 1] > above);
}

void put_player_on(int y, int x) {
  player->row = (int16_t)y;
  player->col = (int16_t)x;
  // The mark -1 keeps the grid from passing empty_floor, so later stairs, rubble and objects go
  // elsewhere.
  grid_monster[y][x] = -1;
}

// Keeps at most CANDIDATE_LIMIT grids; beyond that a random kept one is replaced.
struct candidate_list {
  int count = 0;
  generation_grid grids[CANDIDATE_LIMIT];
  void add(int y, int x) {
    // The 41st grid overwrites one of the 40 slots at random, so grids found late in a scan can
    // still be chosen. count stops at 40 and stays a valid bound for random_below.
    int slot = count < CANDIDATE_LIMIT ? count++ : random_below(CANDIDATE_LIMIT);
    grids[slot] = {(uint8_t)y, (uint8_t)x};
  }
};

void direction_towards(int y1, int x1, int y2, int x2, int *dy, int *dx) {
  *dy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
  *dx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0;
  // Tunnels move along one axis at a time, so a diagonal heading drops one axis by coin toss. Only
  // when both points are equal do both steps come out 0.
  if (*dy && *dx) {
    if (random_below(2)) *dy = 0;
    else *dx = 0;
  }
}

void random_orthogonal_direction(int *dy, int *dx) {
  static const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  int k = random_below(4);
  *dy = steps[k][0];
  *dx = steps[k][1];
}

void aim(int y, int x, int ty, int tx, int *dy, int *dx) {
  direction_towards(y, x, ty, tx, dy, dx);
  // One aim in ten ignores the target. The walk re-aims on 30 of 100 steps, so about 3 steps in
  // 100 get a random heading, which makes the tunnels wind.
  if (random_below(100) < 10) random_orthogonal_direction(dy, dx);
}

inline bool unpierceable(int code) {
  return code == TERRAIN_OUTER_WALL || code == TERRAIN_SOLID_WALL ||
         (code >= TERRAIN_PERMANENT_BUILDING && code <= TERRAIN_PERMANENT_EDGE);
}

// A random walk from (y1, x1) towards (y2, x2) that records the rock it digs, the room walls
// it pierces and the spots where it first meets open ground.
void dig_tunnel_between(int y1, int x1, int y2, int x2) {
  level_generation_record *g = level_generation;
  // The tunnel and piercing lists start anew for each tunnel, but door_count is left alone: the
  // door spots of all tunnels pile up until connect_rooms_and_add_stairs goes through them.
  g->tunnel_count = 0;
  g->piercing_count = 0;
  int dy, dx;
  direction_towards(y1, x1, y2, x2, &dy, &dx);
  int y = y1, x = x1;
  // A tunnel from a free block starts in the rock itself.
  bool in_rock = grid_terrain[y1][x1] >= TERRAIN_GRANITE && !(grid_info[y1][x1] & GRID_ROOM);
  // The walk may end short of its target, at the step limit or at one of the breaks below. What it
  // recorded up to then is still carved.
  for (int steps = 0; steps < TUNNEL_STEP_LIMIT && (y != y2 || x != x2); steps++) {
    if (random_below(100) < 30) aim(y, x, y2, x2, &dy, &dx);
    int ny = y + dy, nx = x + dx;
    bool inside = grid_in_interior(ny, nx);
    // A step out of the interior is aimed again up to 100 times from the same grid, and the tunnel
    // ends there if none of the tries stays inside.
    for (int tries = 0; !inside && tries < 100; tries++) {
      aim(y, x, y2, x2, &dy, &dx);
      ny = y + dy;
      nx = x + dx;
      inside = grid_in_interior(ny, nx);
    }
    if (!inside) break;
    int code = grid_terrain[ny][nx];
    if (code == TERRAIN_OUTER_WALL) {
      // The grid behind the wall must be open to digging too. At a room corner the next grid is
      // again wall, and an opening there would lead nowhere. The walk stays put and waits for a
      // new heading.
      if (unpierceable(grid_terrain[ny + dy][nx + dx])) continue;
      if (g->piercing_count >= GENERATION_MAX_PIERCINGS) break;
      // The opening is only recorded here. The loop below turns it into solid wall along with its
      // neighbours, and it becomes floor after the walk.
      g->piercings[g->piercing_count++] = {(uint8_t)ny, (uint8_t)nx};
      // No other tunnel may pierce the wall next to this opening.
      for (int wy = ny - 1; wy <= ny + 1; wy++)
        for (int wx = nx - 1; wx <= nx + 1; wx++)
          if (grid_terrain[wy][wx] == TERRAIN_OUTER_WALL) set_grid_terrain(wy, wx, TERRAIN_SOLID_WALL);
      y = ny;
      x = nx;
      in_rock = false;
    } else if (code == TERRAIN_SOLID_WALL ||
               (code >= TERRAIN_PERMANENT_BUILDING && code <= TERRAIN_PERMANENT_EDGE)) {
      // Staying in place uses up a step, so a walk stuck against such a wall still ends at the
      // step limit.
      continue;
    } else if (grid_info[ny][nx] & GRID_ROOM) {
      y = ny;
      x = nx;
      in_rock = false;
    } else if (code < TERRAIN_GRANITE) {
      // Only the change from rock to open ground is a door spot. Following an existing corridor
      // adds no more of them until the walk has dug through rock again.
      if (in_rock && g->door_count < GENERATION_MAX_DOORS)
        g->doors[g->door_count++] = {(uint8_t)ny, (uint8_t)nx};
      in_rock = false;
      // Near its start a tunnel may cross other corridors freely; farther off it stops at one 85
      // times in 100, since that corridor already links up. From (20, 20), meeting a corridor at
      // (25, 35) is 15 columns away and so may end the walk.
      bool near_start = std::abs(ny - y1) <= 10 && std::abs(nx - x1) <= 10;
      if (random_below(100) >= 15 && !near_start) break;
      y = ny;
      x = nx;
    } else {
      if (g->tunnel_count >= GENERATION_MAX_TUNNEL) break;
      // The rock stays rock until the walk is over, so a tunnel that crosses its own path doesn't
      // take it for a corridor and stop. A grid recorded twice is merely set to floor twice.
      g->tunnel[g->tunnel_count++] = {(uint8_t)ny, (uint8_t)nx};
      y = ny;
      x = nx;
      in_rock = true;
    }
  }
  for (int i = 0; i < g->tunnel_count; i++)
    set_grid_terrain(g->tunnel[i].row, g->tunnel[i].col, TERRAIN_FLOOR);
  for (int i = 0; i < g->piercing_count; i++) {
    int py = g->piercings[i].row, px = g->piercings[i].col;
    set_grid_terrain(py, px, TERRAIN_FLOOR);
    // A quarter of the openings are tried for a door, and just those with codes above 49 on two
    // opposite sides get one.
    if (random_below(100) < 25 && between_walls(py, px, 49)) place_random_door(py, px);
  }
}

int pick_down_stair_kind() {
  int level = player->level_number;
  // A shaft needs a level number of at most 10, no quest on the next level and a won coin toss;
  // otherwise an ordinary staircase is used.
  if (level > 10 || quest_type_at_level(level + 1) || random_below(2)) return TERRAIN_DOWN_STAIRCASE;
  return TERRAIN_DOWN_SHAFT;
}

bool place_stairs_in_corridors(int code, int n) {
  level_generation_record *g = level_generation;
  // Few rooms mean few stairs: 3 rooms allow one, 4 rooms one, 6 rooms up to three.
  if (g->room_count == 4) n = 1;
  else n = std::min(n, g->room_count / 2);
  int level = player->level_number;
  int fixed_quest = quest_type_at_level(level);
  // Quest types 1 and 2 and the deepest level get no way down: even the call that asks for down
  // stairs places up stairs there.
  bool up_only = fixed_quest == 1 || fixed_quest == 2 || level == DEEPEST_LEVEL_NUMBER;
  bool shafts = false;
  for (int s = 0; s < n; s++) {
    // The list is gathered anew for each staircase, because the one just placed is no longer floor
    // and may have changed what its neighbours count as walls.
    candidate_list candidates;
    // Stopping one grid short of the border keeps the neighbour reads of orthogonal_walls inside
    // the level.
    for (int y = 1; y < player->level_height - 1; y++)
      for (int x = 1; x < player->level_width - 1; x++)
        if (empty_floor(y, x) && orthogonal_walls(y, x) >= 3) candidates.add(y, x);
    if (!candidates.count) return false;
    const generation_grid &spot = candidates.grids[random_below(candidates.count)];
    int kind;
    if (level == 0) {
      kind = TERRAIN_DOWN_STAIRCASE;
    } else if (up_only) {
      kind = (s == 0 && level >= 2 && random_below(2)) ? TERRAIN_UP_SHAFT : TERRAIN_UP_STAIRCASE;
    } else if (s == 0) {
      // The first staircase is always the plain kind asked for; shafts can only come after it.
      kind = code;
    } else if (shafts) {
      // Once one shaft has been placed, the rest of this call are shafts too.
      kind = code == TERRAIN_UP_STAIRCASE ? TERRAIN_UP_SHAFT : TERRAIN_DOWN_SHAFT;
    } else if (code == TERRAIN_UP_STAIRCASE) {
      kind = (random_below(2) || level == 1) ? TERRAIN_UP_STAIRCASE : TERRAIN_UP_SHAFT;
    } else {
      kind = pick_down_stair_kind();
    }
    if (kind == TERRAIN_UP_SHAFT || kind == TERRAIN_DOWN_SHAFT) shafts = true;
    set_grid_terrain(spot.row, spot.col, kind);
  }
  return true;
}

}  // namespace

// Collects dead ends in corridors and puts the player on one of them. On a full-size level a dead
// end also has to have no room grid within 15 steps in the eight directions. Returns false, with
// the player unplaced, when no grid qualifies.
bool pick_player_start_grid() {
  bool full_size = player->level_height == MAX_LEVEL_HEIGHT && player->level_width == MAX_LEVEL_WIDTH;
  candidate_list candidates;
  for (int y = 1; y < player->level_height - 1; y++) {
    for (int x = 1; x < player->level_width - 1; x++) {
      if (!empty_floor(y, x) || (grid_info[y][x] & (GRID_ROOM | GRID_VAULT))) continue;
      if (orthogonal_walls(y, x) < 3) continue;
      bool room_in_sight = false;
      // On a smaller level full_size is false and this loop doesn't run, so dead ends near rooms
      // are accepted there.
      for (int dy = -1; full_size && dy <= 1 && !room_in_sight; dy++) {
        for (int dx = -1; dx <= 1 && !room_in_sight; dx++) {
          if (!dy && !dx) continue;
          for (int step = 1; step <= 15; step++) {
            int ty = y + dy * step, tx = x + dx * step;
            if (!grid_in_bounds(ty, tx)) break;
            int code = grid_terrain[ty][tx];
            // Codes 48 to 63 end the look in this direction, so a room behind them doesn't count
            // as in sight.
            if (code >= 48 && code <= 63) break;
            if (grid_info[ty][tx] & GRID_ROOM) {
              room_in_sight = true;
              break;
            }
          }
        }
      }
      if (!room_in_sight) candidates.add(y, x);
    }
  }
  for (int tries = 0; tries < candidates.count; tries++) {
    const generation_grid &spot = candidates.grids[random_below(candidates.count)];
    if (!grid_monster[spot.row][spot.col]) {
      put_player_on(spot.row, spot.col);
      return true;
    }
  }
  return false;
}

namespace {

// Starts the player in a block that no room has used, at the end of a tunnel dug for the purpose.
// It sets the player's position, so place_rubble_traps_and_player later skips its own search for a
// start.
bool start_player_in_free_block() {
  level_generation_record *g = level_generation;
  candidate_list blocks;
  // The list holds block coordinates here, not grids; they are turned into grids by BLOCK_SIZE
  // below.
  for (int r = 0; r < g->block_rows; r++)
    for (int c = 0; c < g->block_cols; c++)
      if (!g->block_used[r][c]) blocks.add(r, c);
  if (!blocks.count) {
    room_message("未使用の場所がない。");
    return false;
  }
  for (int tries = 0; tries < 1000; tries++) {
    const generation_grid &block = blocks.grids[random_below(blocks.count)];
    int y = block.row * BLOCK_SIZE + random_below(BLOCK_SIZE);
    int x = block.col * BLOCK_SIZE + random_below(BLOCK_SIZE);
    // The interior test comes first because the loop below reads all eight neighbours.
    if (!grid_in_interior(y, x) || grid_terrain[y][x] != TERRAIN_GRANITE) continue;
    bool enclosed = true;
    for (int ny = y - 1; ny <= y + 1 && enclosed; ny++)
      for (int nx = x - 1; nx <= x + 1; nx++) {
        int code = grid_terrain[ny][nx];
        // The level's edge counts as enclosing rock, so a start right beside it is allowed.
        if (code != TERRAIN_GRANITE && code != TERRAIN_PERMANENT_EDGE) enclosed = false;
      }
    if (!enclosed) continue;
    // Tunnel to the nearest room outside a vault.
    int best = -1, best_distance = 0;
    for (int i = 0; i < g->room_count; i++) {
      int ry = g->room_centres[i].row, rx = g->room_centres[i].col;
      if (grid_info[ry][rx] & GRID_VAULT) continue;
      int d = grid_distance(y, x, ry, rx);
      if (best < 0 || d < best_distance) {
        best = i;
        best_distance = d;
      }
    }
    if (best < 0) continue;
    dig_tunnel_between(y, x, g->room_centres[best].row, g->room_centres[best].col);
    // The tunnel may have wound back past its start and opened a second side. The start is then
    // refused and another is tried, while the tunnel already dug stays.
    if (orthogonal_walls(y, x) < 3) continue;
    // The walk records the grids it steps onto and not the one it leaves from, so the start has to
    // be opened here.
    set_grid_terrain(y, x, TERRAIN_FLOOR);
    put_player_on(y, x);
    return true;
  }
  room_message("空いている場所がない。");
  return false;
}

}  // namespace

bool connect_rooms_and_add_stairs() {
  level_generation_record *g = level_generation;
  int n = g->room_count;
  // Swapping random pairs shuffles the rooms, so the ring below joins them in no particular order
  // and tunnels may run right across the level.
  for (int i = 0; i < n; i++) {
    int a = random_below(n), b = random_below(n);
    std::swap(g->room_centres[a], g->room_centres[b]);
  }
  // A ring: each room to the one before it, the first to the last.
  for (int i = 0; i < n; i++) {
    const generation_grid &from = g->room_centres[i];
    // Adding n before the modulo keeps the index from going negative: with 5 rooms, room 0 is
    // joined to (0 + 4) % 5 = 4.
    const generation_grid &to = g->room_centres[(i + n - 1) % n];
    dig_tunnel_between(from.row, from.col, to.row, to.col);
  }

  bool free_block = false;
  for (int r = 0; r < g->block_rows; r++)
    for (int c = 0; c < g->block_cols; c++)
      if (!g->block_used[r][c]) free_block = true;
  // The start is fixed before the stairs so that none lands on it. When every block is used the
  // position stays 0, 0 and is chosen later.
  if (free_block && !start_player_in_free_block()) {
    room_message("プレイヤーの位置が確定できない。");
    return false;
  }

  static const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (int i = 0; i < g->door_count; i++) {
    for (const auto &step : steps) {
      int y = g->doors[i].row + step[0], x = g->doors[i].col + step[1];
      // A door goes on the open grids beside the recorded spot, not on the spot itself, and not
      // inside a room.
      if (!grid_in_bounds(y, x) || grid_terrain[y][x] >= 50 || (grid_info[y][x] & GRID_ROOM))
        continue;
      // between_walls and count_corridor_neighbors read the grids around this one, which must
      // therefore not be on the border.
      if (!grid_in_interior(y, x)) continue;
      // More than one open corridor neighbour means the grid is a passage and not a dead end that
      // a door would close off for nothing.
      if (random_below(100) < 90 && count_corridor_neighbors(y, x) > 1 && between_walls(y, x, 49))
        place_random_door(y, x);
    }
  }

  // Down stairs come first and take 4 or 5, up stairs 2 or 3, both before the cut by room count.
  // Each call uses up dead ends, so the second has fewer to choose from.
  if (!place_stairs_in_corridors(TERRAIN_DOWN_STAIRCASE, random_below(2) + 4)) {
    room_message("下り階段の配置に失敗");
    return false;
  }
  if (!place_stairs_in_corridors(TERRAIN_UP_STAIRCASE, random_below(2) + 2)) {
    room_message("上り階段の配置に失敗");
    return false;
  }
  // Veins come after the tunnels and replace rock alone, so they can't block a passage.
  for (int i = 0; i < 3; i++) carve_vein_streamer(TERRAIN_MAGMA, 90);
  for (int i = 0; i < 2; i++) carve_vein_streamer(TERRAIN_QUARTZ, 40);
  return true;
}

namespace {

void wreck_destroyed_level() {
  room_message("破壊された階");
  int height = player->level_height, width = player->level_width;
  for (int blasts = 0; blasts < random_below(5) + 1; blasts++) {
    int cy = random_below(height - 10) + 5, cx = random_below(width - 10) + 5;
    for (int y = 1; y < height - 1; y++) {
      for (int x = 1; x < width - 1; x++) {
        // Each blast covers the grids less than 16 from its centre, and blasts may overlap and
        // roll the same grid again.
        if (grid_distance(cy, cx, y, x) >= 16) continue;
        // The player's own grid is left as it is.
        if (grid_monster[y][x] < 0) continue;
        if (grid_monster[y][x] > 0) delete_monster_at_grid(y, x);
        if (!grid_is_alterable(y, x)) continue;
        if (grid_object[y][x]) delete_grid_pile(y, x);
        int roll = random_below(200);
        // Out of 200: 20 give granite (10%), 50 quartz (25%), 30 magma (15%) and 100 floor (50%).
        int code = roll < 20 ? TERRAIN_GRANITE : roll < 70 ? TERRAIN_QUARTZ
                 : roll < 100 ? TERRAIN_MAGMA : TERRAIN_FLOOR;
        set_grid_terrain(y, x, code);
        // A wrecked grid no longer counts as part of a room, so later scattering treats its floor
        // as corridor.
        grid_info[y][x] &= (uint16_t)~(GRID_ROOM | GRID_VAULT | GRID_GLOW);
      }
    }
  }
}

void mark_stock_grids() {
  // A full-size level gets (100 + 100) / 10 = 20 marks, one of half the height and half the width
  // (50 + 50) / 10 = 10.
  int marks = (player->level_width * 100 / MAX_LEVEL_WIDTH + player->level_height * 100 / MAX_LEVEL_HEIGHT) / 10;
  for (int m = 0; m < marks; m++) {
    // Room or corridor is settled before the search, so corridors get about half the marks however
    // little floor they have.
    bool in_room = random_below(2);
    bool marked = false;
    for (int tries = 0; tries < PLACEMENT_TRIES && !marked; tries++) {
      int y = random_below(player->level_height), x = random_below(player->level_width);
      if (!empty_floor(y, x) || (grid_info[y][x] & GRID_STOCK_MARK)) continue;
      if (((grid_info[y][x] & GRID_ROOM) != 0) != in_room) continue;
      grid_info[y][x] |= GRID_STOCK_MARK;
      marked = true;
    }
    if (!marked) return;
  }
}

// The size of a classic level; small ones add to the rating.
void choose_level_size(bool small) {
  if (!small) {
    player->level_height = MAX_LEVEL_HEIGHT;
    player->level_width = MAX_LEVEL_WIDTH;
    return;
  }
  int r = 0, c = 0;
  for (int tries = 0; tries < 1000; tries++) {
    r = random_below(6);
    c = random_below(6);
    // Six by six units would be the largest roll, so it is thrown again; should that go on for
    // 1000 tries, the smallest size is used.
    if (r < 5 || c < 5) break;
    r = c = 0;
  }
  // Height is counted in units of 11 and width in units of 33, with at least 2 of each: r = 0
  // gives 22 rows, c = 5 gives 198 columns.
  player->level_height = (uint8_t)(std::max(r + 1, 2) * BLOCK_SIZE);
  player->level_width = (uint8_t)(std::max(c + 1, 2) * 33);
  if (!is_option_on(OPT_ADULT_FORCE_SMALL_LEV)) {
    if (is_option_on(OPT_CHEAT_ROOM))
      print_message_format("'小さな'ダンジョン・レベル(%dx%d).", c + 1, r + 1);
    // The smallest rolls earn more: r = 0, c = 1 sums to 3 and adds 15, r = 1, c = 1 sums to 4 and
    // adds 10. With the force option there is no bonus, as small levels are then the rule.
    level_rating = (int16_t)(level_rating + (r + c + 2 > 3 ? 10 : 15));
  }
}

// The builder each quest room type needs.
int quest_room_type(int quest_type) {
  switch (quest_type) {
    case 5: return ROOM_QUEST_VAULT;
    case 6: return ROOM_MONSTER_NEST;
    case 7: return ROOM_MONSTER_ROOM;
    // 0 means that the quest asks for no particular room, and attempt_rooms then picks freely.
    default: return 0;
  }
}

// Makes 50 attempts at random blocks, each of which may fail because the builder refuses the
// place. quest_room_due is cleared once that room stands; until then the attempts go to it alone.
void attempt_rooms(bool destroyed, int *quest_room_due) {
  level_generation_record *g = level_generation;
  int depth = current_depth();
  int chance = special_room_chance_for_depth(depth);
  bool greater_vault_built = false;
  for (int attempt = 0; attempt < 50; attempt++) {
    int by = random_below(g->block_rows), bx = random_below(g->block_cols);
    // Aligned rooms sit on the middle block of each group of three: 0 to 2 become 1, 3 to 5 become
    // 4. The next line pulls back a result past the last column.
    if (is_option_on(OPT_DUNGEON_ALIGN)) bx = (bx / 3) * 3 + 1;
    if (bx >= g->block_cols) bx = g->block_cols - 1;
    if (destroyed) {
      try_build_room_in_block(bx, by, ROOM_SIMPLE);
      continue;
    }
    if (*quest_room_due) {
      if (try_build_room_in_block(bx, by, *quest_room_due)) *quest_room_due = 0;
      continue;
    }
    // The higher the chance for this depth, the fewer attempts end in this plain branch.
    if (random_below(180) >= chance) {
      int type = ROOM_SIMPLE;
      if (random_below(5) == 0) type = random_below(10) == 0 ? ROOM_LARGE_STARBURST : ROOM_SMALL_STARBURST;
      if (!try_build_room_in_block(bx, by, type) && type != ROOM_SIMPLE)
        try_build_room_in_block(bx, by, ROOM_SIMPLE);
      continue;
    }
    // One roll serves the whole chain below, so a low k falls through to each next type when a
    // builder refuses: k = 5 tries the greater vault, lesser vault, nest, monster room, inner room
    // and cross in turn.
    int k = random_below(100);
    // Vaults, nests and monster rooms need the depth roll to succeed a second time, which makes
    // them much rarer on shallow levels.
    if (random_below(180) < chance) {
      if (k < 10 && !greater_vault_built && try_build_room_in_block(bx, by, ROOM_GREATER_VAULT)) {
        greater_vault_built = true;
        continue;
      }
      if (k < 25 && try_build_room_in_block(bx, by, ROOM_LESSER_VAULT)) continue;
      if (k < 40 && try_build_room_in_block(bx, by, ROOM_MONSTER_NEST)) continue;
      if (k < 50 && try_build_room_in_block(bx, by, ROOM_MONSTER_ROOM)) continue;
    }
    if (k < 25 && try_build_room_in_block(bx, by, ROOM_INNER)) continue;
    if (k < 50 && try_build_room_in_block(bx, by, ROOM_CROSS)) continue;
    if (try_build_room_in_block(bx, by, ROOM_OVERLAPPING)) continue;
    if (random_below(5) == 0 &&
        try_build_room_in_block(bx, by, random_below(10) == 0 ? ROOM_LARGE_STARBURST : ROOM_SMALL_STARBURST))
      continue;
    try_build_room_in_block(bx, by, ROOM_SIMPLE);
  }
}

}  // namespace

// Draws a vein from near the middle of the level in one fixed direction until it leaves the level,
// changing up to five grids around each step. Returns false if it is cut off by a step or pick
// limit.
bool carve_vein_streamer(int code, int treasure_chance) {
  int height = player->level_height, width = player->level_width;
  int y = height / 2 + random_below(21) - 10;
  int x = width / 2 + random_below(31) - 15;
  static const int directions[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                       {0, 1},   {1, -1}, {1, 0},  {1, 1}};
  int d = random_below(8);
  int dy = directions[d][0], dx = directions[d][1];
  int steps = 0, picks = 0;
  while (grid_in_bounds(y, x)) {
    if (++steps > 2500) return false;
    for (int i = 0; i < 5; i++) {
      if (++picks > 2500) return false;
      int ty = y + random_below(5) - 2, tx = x + random_below(5) - 2;
      if (!grid_in_bounds(ty, tx)) continue;
      int old = grid_terrain[ty][tx];
      // Only codes from granite to solid wall turn into vein, so floor stays open and existing
      // veins keep their kind.
      if (old < TERRAIN_GRANITE || old > TERRAIN_SOLID_WALL) continue;
      // One grid in treasure_chance takes the code four higher, the variant with treasure.
      set_grid_terrain(ty, tx, random_below(treasure_chance) == 0 ? code + 4 : code);
    }
    y += dy;
    x += dx;
  }
  return true;
}

// For where, 1 means corridors, 2 rooms and other values either; for what, 1 is rubble, 3 a trap,
// 4 gold and the rest an object. A count of 0 or less places nothing.
void scatter_on_empty_floor(int where, int what, int count) {
  for (int i = 0; i < count; i++) {
    bool placed = false;
    for (int tries = 0; tries < PLACEMENT_TRIES && !placed; tries++) {
      int y = random_below(player->level_height), x = random_below(player->level_width);
      if (!empty_floor(y, x)) continue;
      bool room = grid_info[y][x] & GRID_ROOM;
      if ((where == 1 && room) || (where == 2 && !room)) continue;
      switch (what) {
        case 1: set_grid_terrain(y, x, TERRAIN_RUBBLE); break;
        case 3: place_hidden_trap(y, x); break;
        case 4: place_random_gold(y, x); break;
        default: place_random_object(y, x, false, false, 0); break;
      }
      placed = true;
    }
    // If that many picks found no fitting grid, the remaining ones would hardly do better, so the
    // whole call stops.
    if (!placed) return;
  }
}

bool place_rubble_traps_and_player() {
  // Between 2 and 10 by depth: depth 5 gives 5 / 3 = 1, raised to 2, and depth 50 gives 16, cut to
  // 10. The two calls then place 1 to a each.
  int a = std::clamp(current_depth() / 3, 2, 10);
  scatter_on_empty_floor(1, 1, random_below(a) + 1);
  scatter_on_empty_floor(3, 3, random_below(a) + 1);
  // Row and column 0 mean not placed yet, since generate_new_level clears both before each
  // attempt.
  if (!player->row && !player->col && !pick_player_start_grid()) {
    room_message("プレイヤーの位置が確定できない。");
    room_message("トラップ、岩石、プレイヤーの配置に失敗");
    return false;
  }
  return true;
}

bool build_classic_level() {
  level_generation_record *g = &generation_record;
  // The record is static and still holds the last attempt's rooms and doors, so it has to be
  // cleared before use.
  std::memset(g, 0, sizeof *g);
  level_generation = g;
  int depth = current_depth();

  int quest_type = quest_type_at_level(player->level_number);
  // With the quest item already carried the level is built as an ordinary one, without the quest
  // vault.
  if (quest_type == 5 && player_carries_quest_item()) quest_type = 0;
  int quest_room_due = quest_room_type(quest_type);
  bool destroyed = !quest_type && depth > 10 && random_below(35) == 0;

  choose_level_size(is_option_on(OPT_ADULT_FORCE_SMALL_LEV) || random_below(10) == 0 ||
                    quest_room_due == ROOM_QUEST_VAULT);
  int height = player->level_height, width = player->level_width;
  // Rooms and tunnels are cut out of solid granite, so this has to come before the first room.
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) set_grid_terrain(y, x, TERRAIN_GRANITE);

  g->block_rows = height / BLOCK_SIZE;
  g->block_cols = width / BLOCK_SIZE;
  attempt_rooms(destroyed, &quest_room_due);

  // The border goes on after the rooms and before the tunnels, and overwrites whatever lies there.
  for (int x = 0; x < width; x++) {
    set_grid_terrain(0, x, TERRAIN_PERMANENT_EDGE);
    set_grid_terrain(height - 1, x, TERRAIN_PERMANENT_EDGE);
  }
  for (int y = 0; y < height; y++) {
    set_grid_terrain(y, 0, TERRAIN_PERMANENT_EDGE);
    set_grid_terrain(y, width - 1, TERRAIN_PERMANENT_EDGE);
  }

  bool built = true;
  // With a single room the ring would join it to itself, so two are the least that can be
  // connected.
  if (g->room_count < 2) {
    room_message("not enough rooms");
    built = false;
  } else if (!connect_rooms_and_add_stairs()) {
    room_message("couldn't connect the rooms");
    built = false;
  }
  if (built && destroyed && g->room_count > 9) wreck_destroyed_level();

  if (built) built = place_rubble_traps_and_player();
  if (built) {
    if (depth + 3 > player->max_level_number) mark_stock_grids();

    int base = 14;
    if (height < MAX_LEVEL_HEIGHT || width < MAX_LEVEL_WIDTH) {
      // Half the height and half the width give 14 / 2 + 1 = 8, then 8 / 2 + 1 = 5 monsters as the
      // base instead of 14.
      int smaller = ((height * 14) / MAX_LEVEL_HEIGHT + 1) * width / MAX_LEVEL_WIDTH + 1;
      smaller = std::clamp(smaller, 1, 14);
      if (is_option_on(OPT_CHEAT_HEAR))
        print_message_format("モンスターベースを%dから%dに減少", base, smaller);
      base = smaller;
    }
    int count = base + random_below(8) + 1;
    // Monsters are placed relative to the player, whose position must therefore be settled by now.
    for (int i = 0; i < count; i++) place_random_monster_away_from_player(0, true);
    place_quest_monsters();
    // The normal rolls can come out at 0 or below, in which case that kind is simply left out.
    scatter_on_empty_floor(2, 5, random_normal(9, 3));
    scatter_on_empty_floor(3, 5, random_normal(3, 3));
    scatter_on_empty_floor(3, 4, random_normal(3, 3));
  }
  // Failed attempts come through here as well, so the pointer doesn't outlast the build.
  level_generation = nullptr;
  return built;
}
