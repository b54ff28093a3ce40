// Sound flow and scent.
#include "dungeon/flow.h"

#include <cstdlib>
#include <cstring>

#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "monsters/monster.h"
#include "player/player.h"

// Keeps two kinds of map by which monsters track the player. The flow maps are filled breadth
// first from the player's grid; a small move erases and refills just the part around the player,
// while a larger one rebuilds the map. The budget is the value given to the player's grid, and it
// drops with each partial update so that new values join the old ones beyond them. The scent map
// works by a falling clock instead, so a lower stamp is a fresher one.
int32_t flow_budget[FLOW_CLASS_COUNT];
uint8_t flow_origin_row[FLOW_CLASS_COUNT], flow_origin_col[FLOW_CLASS_COUNT];
uint8_t flow_centre_row[FLOW_CLASS_COUNT], flow_centre_col[FLOW_CLASS_COUNT];
int32_t scent_clock = 250;

namespace {

struct flow_frontier {
  int count;
  uint8_t rows[FLOW_FRONTIER_SIZE];
  uint8_t cols[FLOW_FRONTIER_SIZE];
};

// Shared by the erasing wave and the spreading one, which run one after the other; each sets the
// count to 0 before use.
flow_frontier frontiers[2];

inline int chebyshev(int y1, int x1, int y2, int x2) {
  int ay = std::abs(y1 - y2), ax = std::abs(x1 - x2);
  return ay > ax ? ay : ax;
}

// Whether a wall blocks flow of this class (doors pass for class 0).
inline bool blocks_class(int y, int x, int flow_class) {
  // Terrain without the wall flag lets both classes through, whatever its code. Among flagged
  // grids, codes 32 to 48 stop class 1 only.
  if (!(grid_info[y][x] & GRID_WALL)) return false;
  int code = grid_terrain[y][x];
  return flow_class == 0 ? code >= 49 && code <= 63 : code >= 32 && code <= 63;
}

inline void push(flow_frontier *f, int y, int x) {
  // A grid that no longer fits is dropped: it keeps its value, but the flow doesn't spread on from
  // it.
  if (f->count < FLOW_FRONTIER_SIZE) {
    f->rows[f->count] = (uint8_t)y;
    f->cols[f->count] = (uint8_t)x;
    f->count++;
  }
}

// Spreads values outward from the player: into unvalued open grids (fresh) or into the
// erased grids (refill).
void spread_flow(int flow_class, bool refill) {
  uint8_t (*map)[MAX_LEVEL_WIDTH] = grid_flow[flow_class];
  int height = player->level_height, width = player->level_width;
  int budget = flow_budget[flow_class];
  map[player->row][player->col] = (uint8_t)budget;
  flow_frontier *current = &frontiers[0], *next = &frontiers[1];
  current->count = 0;
  push(current, player->row, player->col);
  for (int step = 1; step <= FLOW_MAX_STEPS && current->count; step++) {
    next->count = 0;
    // The highest value is 100 + 55 = 155, so a real distance can't be mistaken for FLOW_ERASED at
    // 255.
    uint8_t value = (uint8_t)(budget + step);
    auto consider = [&](int y, int x) {
      uint8_t &cell = map[y][x];
      if (refill) {
        // No wall test is needed when refilling: erased grids had a value before, so the flow had
        // already passed through them.
        if (cell != FLOW_ERASED) return;
      } else if (cell != 0 || blocks_class(y, x, flow_class)) {
        return;
      }
      // Setting the value before the push keeps a grid from entering the frontier twice.
      cell = value;
      push(next, y, x);
      int16_t m = grid_monster[y][x];
      if (m > 0) forget_monster_target(m);
    };
    for (int i = 0; i < current->count; i++) {
      int cy = current->rows[i], cx = current->cols[i];
      if (cy > 0 && cx > 0 && cy < height - 1 && cx < width - 1) {
        // Inside the edge every neighbour is in the level.
        consider(cy - 1, cx - 1);
        consider(cy - 1, cx);
        consider(cy - 1, cx + 1);
        consider(cy, cx - 1);
        consider(cy, cx + 1);
        consider(cy + 1, cx - 1);
        consider(cy + 1, cx);
        consider(cy + 1, cx + 1);
        continue;
      }
      for (int y = cy - 1; y <= cy + 1; y++) {
        if (y < 0 || y >= height) continue;
        for (int x = cx - 1; x <= cx + 1; x++)
          if (x >= 0 && x < width && (y != cy || x != cx)) consider(y, x);
      }
    }
    flow_frontier *swap = current;
    current = next;
    next = swap;
  }
}

void rebuild_flow(int flow_class) {
  flow_budget[flow_class] = 100;
  flow_origin_row[flow_class] = flow_centre_row[flow_class] = (uint8_t)player->row;
  flow_origin_col[flow_class] = flow_centre_col[flow_class] = (uint8_t)player->col;
  // 0 means not reached, and a fresh spread fills only such grids, so the old values have to go
  // first.
  for (int y = 0; y < player->level_height; y++)
    std::memset(grid_flow[flow_class][y], 0, player->level_width);
  spread_flow(flow_class, false);
}

}  // namespace

void update_flow_map(bool force, int flow_class) {
  if (flow_class < 0 || flow_class >= FLOW_CLASS_COUNT) return;
  uint8_t (*map)[MAX_LEVEL_WIDTH] = grid_flow[flow_class];
  int py = player->row, px = player->col;
  // A wall or door that came or went changes the shape of the map: start again.
  if (force || map[py][px] == 0) {
    rebuild_flow(flow_class);
    return;
  }
  int cy = flow_centre_row[flow_class], cx = flow_centre_col[flow_class];
  // The origin moves only on a rebuild, so this measures the drift since then, however many
  // partial updates lie between.
  if (chebyshev(py, px, flow_origin_row[flow_class], flow_origin_col[flow_class]) >= 15) {
    rebuild_flow(flow_class);
    return;
  }
  int d = chebyshev(py, px, cy, cx);
  // The erasing wave needs at least d passes, and each costs one from the budget. With a budget of
  // 12 and d = 7, 12 - 7 - 5 = 0 leads to a rebuild.
  if (flow_budget[flow_class] - d - 5 <= 0) {
    rebuild_flow(flow_class);
    return;
  }
  // After a short move in plain view of the last centre the old values still lead close enough,
  // and the map is left as it is.
  if (d < 5 && line_of_sight_clear(py, px, cy, cx)) return;

  // Erase outward from the player until the wave reaches the last centre.
  int height = player->level_height, width = player->level_width;
  flow_frontier *current = &frontiers[0], *next = &frontiers[1];
  current->count = 0;
  map[py][px] = FLOW_ERASED;
  push(current, py, px);
  bool reached = py == cy && px == cx;
  int passes = 0;
  while (!reached && passes < FLOW_MAX_STEPS && current->count) {
    next->count = 0;
    for (int i = 0; i < current->count; i++) {
      int gy = current->rows[i], gx = current->cols[i];
      for (int y = gy - 1; y <= gy + 1; y++) {
        if (y < 0 || y >= height) continue;
        for (int x = gx - 1; x <= gx + 1; x++) {
          if (x < 0 || x >= width) continue;
          uint8_t &cell = map[y][x];
          // Unreached grids and walls hold 0 and stay so; skipping them keeps the wave on the
          // paths the flow took.
          if (cell == 0 || cell == FLOW_ERASED) continue;
          cell = FLOW_ERASED;
          push(next, y, x);
          if (y == cy && x == cx) reached = true;
        }
      }
    }
    passes++;
    flow_frontier *swap = current;
    current = next;
    next = swap;
  }
  // If the old centre held 100 and the wave took 5 passes, the player's grid now gets 95 and the
  // old centre, 5 steps away, 100 again, so the values carry on into the part that wasn't erased.
  flow_budget[flow_class] -= passes;
  // A detour around walls can take more passes than the straight distance d that was tested above.
  if (flow_budget[flow_class] < 0) {
    rebuild_flow(flow_class);
    return;
  }
  flow_centre_row[flow_class] = (uint8_t)py;
  flow_centre_col[flow_class] = (uint8_t)px;
  spread_flow(flow_class, true);
}

void update_scent_map() {
  if (scent_clock <= 1) {
    // Rebase: recent scents keep their order, old ones are dropped.
    for (int y = 0; y < player->level_height; y++) {
      for (int x = 0; x < player->level_width; x++) {
        uint8_t &scent = grid_scent[y][x];
        if (!scent) continue;
        // Stamps 1 to 50 become 201 to 250, above the new clock of 200, so they still read as
        // older than the next stamps. Higher ones would not fit in a byte and are cleared.
        scent = scent <= 50 ? (uint8_t)(scent + 200) : 0;
      }
    }
    scent_clock = 200;
  } else {
    scent_clock--;
  }
  // Added to the clock, so grids farther from the player look slightly older; -1 leaves out the
  // corners.
  static const int8_t pattern[5][5] = {
      {-1, 2, 2, 2, -1}, {2, 1, 1, 1, 2}, {2, 1, 0, 1, 2}, {2, 1, 1, 1, 2}, {-1, 2, 2, 2, -1}};
  int py = player->row, px = player->col;
  for (int i = 0; i < 5; i++) {
    for (int j = 0; j < 5; j++) {
      if (pattern[i][j] < 0) continue;
      int y = py + i - 2, x = px + j - 2;
      if (!grid_in_bounds(y, x) || (grid_info[y][x] & GRID_WALL)) continue;
      if (!line_of_sight_clear(py, px, y, x)) continue;
      // The clock stays between 1 and 250 here, so a stamp lies between 1 and 252: it fits a byte
      // and is never 0, which means no scent.
      grid_scent[y][x] = (uint8_t)(scent_clock + pattern[i][j]);
    }
  }
}

void reset_flow_and_scent() {
  for (int c = 0; c < FLOW_CLASS_COUNT; c++) {
    // With a budget of 0 the next update of this class rebuilds its map, so the old values needn't
    // be cleared here.
    flow_budget[c] = 0;
    flow_origin_row[c] = flow_origin_col[c] = flow_centre_row[c] = flow_centre_col[c] = 0;
  }
  scent_clock = 250;
}
