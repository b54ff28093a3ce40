// Projection paths over the view table.
#include "dungeon/projection_path.h"

#include <cstdlib>

#include "dungeon/grid.h"
#include "dungeon/view.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// The sentinel is tested first so that it never indexes the words; slope 70, for example, is bit 6
// of word 2.
inline bool has_slope(const uint32_t *bits, int slope) {
  return slope != VIEW_NO_SLOPE && (bits[slope >> 5] & (1u << (slope & 31)));
}

// The octant that holds a target offset; octants 1, 2, 5 and 6 are steep.
int octant_of(int dy, int dx) {
  // Exact diagonals go to the flat octants 0, 3, 4 and 7, so a steep octant has strictly more rows
  // than columns: (5, -2) is octant 2, but (2, -2) is octant 3.
  if (dy >= 0 && dx >= 0) return dy <= dx ? 0 : 1;
  if (dy >= 0) return dy <= -dx ? 3 : 2;
  if (dx < 0) return (dx == dy || -dy < -dx) ? 4 : 5;
  return (dx == -dy || -dy < dx) ? 7 : 6;
}

// The octant-0 grid that a target offset maps to in its octant.
void offset_to_octant_grid(int octant, int dy, int dx, int *y, int *x) {
  // Given the octant from octant_of, both results are non-negative and y <= x: offset (5, -2) in
  // octant 2 becomes y 2, x 5.
  switch (octant) {
    case 0: *y = dy; *x = dx; break;
    case 1: *y = dx; *x = dy; break;
    case 2: *y = -dx; *x = dy; break;
    case 3: *y = dy; *x = -dx; break;
    case 4: *y = -dy; *x = -dx; break;
    case 5: *y = -dx; *x = -dy; break;
    case 6: *y = dx; *x = -dy; break;
    default: *y = -dy; *x = dx; break;
  }
}

struct path_candidate {
  int y, x;
};

}  // namespace

int trace_projection_path(int *path, int range, int y1, int x1, int *y2, int *x2, uint32_t flags) {
  if (range <= 0 || (*y2 == y1 && *x2 == x1)) return 0;
  bool player_end = (y1 == player->row && x1 == player->col) ||
                    (*y2 == player->row && *x2 == player->col);

  int dy = *y2 - y1, dx = *x2 - x1;
  int far = grid_distance(y1, x1, *y2, *x2);
  if (far > VIEW_MAX_DISTANCE) {
    // Pull the target in to about 19 grids along the same line, rounding to nearest.
    int hy = dy < 0 ? -(far / 2) : far / 2;
    int hx = dx < 0 ? -(far / 2) : far / 2;
    // Division truncates toward zero, so the half must carry the offset's sign: dy -30 with far 35
    // gives (-570 - 17) / 35 = -16, while adding +17 would give -15.
    dy = (19 * dy + hy) / far;
    dx = (19 * dx + hx) / far;
    *y2 = y1 + dy;
    *x2 = x1 + dx;
  }

  int octant = octant_of(dy, dx);
  bool steep = octant == 1 || octant == 2 || octant == 5 || octant == 6;
  int ty, tx;
  offset_to_octant_grid(octant, dy, dx, &ty, &tx);
  if (ty < 0 || tx < 0 || ty > VIEW_MAX_DISTANCE || tx > VIEW_MAX_DISTANCE) return 0;
  int target_entry = view_entry_at[ty][tx];
  if (target_entry <= 0) return 0;
  const uint8_t *path_slopes = view_table[target_entry].centre_slope;

  // The grids the path's slopes pass, outward, while those slopes stay open.
  path_candidate candidates[VIEW_TABLE_SIZE];
  int candidate_count = 0;
  bool have_previous = false;
  int previous_y = 0, previous_x = 0;
  // One bit for each of 126 slopes: three full words and the low 30 bits of the fourth.
  uint32_t open[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x3FFFFFFFu};
  for (int e = 1; e < VIEW_TABLE_SIZE; e++) {
    const view_grid_entry &entry = view_table[e];
    const uint32_t *bits = entry.slope_bits;
    if (!((bits[0] & open[0]) | (bits[1] & open[1]) | (bits[2] & open[2]) | (bits[3] & open[3])))
      continue;
    int ody, odx;
    view_octant_offset(octant, entry.y, entry.x, &ody, &odx);
    int gy = y1 + ody, gx = x1 + odx;
    if (!grid_in_interior(gy, gx)) continue;
    bool on_path = false;
    for (int s = 0; s < 2; s++)
      if (has_slope(open, path_slopes[s]) && has_slope(bits, path_slopes[s])) on_path = true;
    if (on_path) {
      // A jump of more than one row or column means the path was cut off, so later grids do not
      // belong to it. Grids refused as candidates below still update the previous position and so
      // do not look like a gap.
      if (have_previous && (std::abs(gy - previous_y) > 1 || std::abs(gx - previous_x) > 1))
        break;
      if (!player_end || (grid_info[gy][gx] & GRID_CLEAR_LINE))
        candidates[candidate_count++] = {gy, gx};
      have_previous = true;
      previous_y = gy;
      previous_x = gx;
    }
    // The wall closes its slopes only after its own test, so it can still be the grid a path ends
    // on, while grids behind it are shut off.
    if (!(flags & pf_through_walls) && (grid_info[gy][gx] & GRID_WALL))
      for (int w = 0; w < 4; w++) open[w] &= ~bits[w];
  }

  // Walk the candidates, choosing one grid of each step.
  int count = 0;
  bool negative = false;
  for (int i = 0; i < candidate_count && count < range;) {
    // Two neighbouring candidates at the same distance along the main axis (row if steep, column
    // if not) are alternatives for one step.
    bool fork = i + 1 < candidate_count &&
                (steep ? candidates[i + 1].y == candidates[i].y
                       : candidates[i + 1].x == candidates[i].x);
    // Stop codes: 0 goes on, 1 goes on but may make the result negative, 2 enters the grid and
    // ends there, 3 ends without entering it.
    int stop[2] = {0, 0};
    bool last[2] = {false, false};
    for (int k = 0; k < (fork ? 2 : 1); k++) {
      const path_candidate &g = candidates[i + k];
      bool last_of_step = !fork || k == 1;
      int minor = steep ? std::abs(g.x - x1) : std::abs(g.y - y1);
      // Sideways movement costs half a grid extra: with range 10, 7 grids laid and 4 sideways, 7 +
      // 2 reaches 9 and this grid is the last.
      if (last_of_step && count + minor / 2 >= range - 1) last[k] = true;
      if (!(flags & pf_past_target) && g.y == *y2 && g.x == *x2) last[k] = true;
      if (!(flags & pf_through_walls)) {
        if (grid_info[g.y][g.x] & GRID_WALL) stop[k] = 2;
      } else if (g.y == 0 || g.x == 0 || g.y == player->level_height - 1 ||
                 g.x == player->level_width - 1) {
        stop[k] = 3;
        last[k] = true;
      }
      if (grid_monster[g.y][g.x] && stop[k] < 2) {
        if (flags & pf_stop_at_monster) stop[k] = 2;
        else if (flags & pf_note_monsters) stop[k] = 1;
      }
    }
    // The second grid wins only with a strictly lower code, so a tie keeps the first and a wall is
    // sidestepped when the other grid is open.
    int taken = (fork && stop[1] < stop[0]) ? 1 : 0;
    const path_candidate &g = candidates[i + taken];
    if (stop[taken] < 3) path[count++] = make_grid_key(g.y, g.x);
    if (stop[taken] >= 2) break;
    if (stop[taken] == 1 && (g.y != *y2 || g.x != *x2)) negative = true;
    if (last[taken]) break;
    i += fork ? 2 : 1;
  }

  if (count == 0) return 0;
  *y2 = grid_key_row(path[count - 1]);
  *x2 = grid_key_col(path[count - 1]);
  return negative ? -count : count;
}

int projection_reaches(int y1, int x1, int y2, int x2, uint32_t flags) {
  if (!(flags & (pf_adjacent_walls | pf_through_walls))) {
    if (y1 == player->row && x1 == player->col && !(grid_info[y2][x2] & GRID_CLEAR_LINE)) return 0;
    if (y2 == player->row && x2 == player->col && !(grid_info[y1][x1] & GRID_CLEAR_LINE)) return 0;
  }
  int path[VIEW_MAX_DISTANCE + 2];
  int ty = y2, tx = x2;
  int count = trace_projection_path(path, VIEW_MAX_DISTANCE, y1, x1, &ty, &tx, flags);
  if (count == 0) return 0;
  // The trace wrote its last grid into the copies ty and tx, so a path that was blocked early or
  // ran past the target fails here.
  if (ty != y2 || tx != x2 || (grid_info[y2][x2] & GRID_WALL)) return 0;
  // A negative count means a monster stood in between, which drops the answer to 1.
  if ((flags & (pf_note_monsters | pf_stop_at_monster)) && count > 0) return 2;
  return 1;
}

void pick_nearby_grid_in_los(int *y, int *x, int cy, int cx, int d) {
  // The centre always qualifies when it is interior; the bound only guards a caller that
  // passed an edge grid.
  for (int tries = 0; tries < 100000; tries++) {
    int ny = cy + random_below(2 * d + 1) - d;
    int nx = cx + random_below(2 * d + 1) - d;
    if (!grid_in_interior(ny, nx)) continue;
    // At distance 1 all nine grids of the square are allowed; for larger d the distance test trims
    // the corners.
    if (d > 1 && grid_distance(cy, cx, ny, nx) > d) continue;
    if (!line_of_sight_clear(cy, cx, ny, nx)) continue;
    *y = ny;
    *x = nx;
    return;
  }
  *y = cy;
  *x = cx;
}
