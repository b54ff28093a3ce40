// The view table and the view update.
#include "dungeon/view.h"

#include <algorithm>
#include <cstring>

#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "dungeon/map_display.h"
#include "monsters/monster.h"
#include "player/player.h"
#include "support/format.h"

// Works out which grids the player can see by tracking which sight-line slopes are still open.
// build_view_tables prepares one octant of grids around an origin, each with the slopes that cross
// it and the grids that follow it outwards, and must run before the first view update.
// recompute_player_view then walks that table eight times, mirrored by octant; walls close slopes,
// and grids without an open slope are dropped. The results are flags in grid_info plus a list of
// flagged grids, which the next update or clear_player_view uses to undo them.
view_grid_entry view_table[VIEW_TABLE_SIZE];
// In ascending order, scaled so that 100000 is the diagonal; a grid's bit i refers to entry i.
int32_t view_slope_values[VIEW_SLOPE_COUNT];
// Holds the table index of each offset in the stored octant, where y is at most x, and -1
// elsewhere.
int16_t view_entry_at[VIEW_MAX_DISTANCE + 1][VIEW_MAX_DISTANCE + 1];

// Keys of the grids carrying GRID_IN_VIEW, which lets the flags be cleared without scanning the
// level.
int view_grid_list[VIEW_LIST_CAPACITY];
int view_grid_count;
int previously_seen_list[VIEW_LIST_CAPACITY];
uint8_t temp_grid_rows[VIEW_LIST_CAPACITY];
uint8_t temp_grid_cols[VIEW_LIST_CAPACITY];
int temp_grid_count;

// Turns an offset of the stored octant into one of eight mirror images: (1, 3) stays (1, 3) in
// octant 0 and becomes (-3, -1) in octant 5.
void view_octant_offset(int octant, int y, int x, int *dy, int *dx) {
  switch (octant & 7) {
    case 0: *dy = y; *dx = x; break;
    case 1: *dy = x; *dx = y; break;
    case 2: *dy = x; *dx = -y; break;
    case 3: *dy = y; *dx = -x; break;
    case 4: *dy = -y; *dx = -x; break;
    case 5: *dy = -x; *dx = -y; break;
    case 6: *dy = -x; *dx = y; break;
    default: *dy = -y; *dx = x; break;
  }
}

namespace {

// Scratch of the table build: the slope list and each grid's slope range.
struct view_build_scratch {
  int slope_count;
  int32_t slopes[VIEW_SLOPE_COUNT];
  int32_t min_slope[VIEW_MAX_DISTANCE + 1][VIEW_MAX_DISTANCE + 1];
  int32_t max_slope[VIEW_MAX_DISTANCE + 1][VIEW_MAX_DISTANCE + 1];
};

// Slopes outside 1 to 100000 stay off the list but still widen the grid's range; a grid on the
// axis needs its negative lower bound so that the shallowest slopes cross it.
void add_corner_slope(view_build_scratch *scratch, int y, int x, int32_t m) {
  if (m > 0 && m <= 100000) {
    bool known = false;
    for (int i = 0; i < scratch->slope_count; i++)
      if (scratch->slopes[i] == m) known = true;
    if (!known) {
      if (scratch->slope_count >= VIEW_SLOPE_COUNT)
        quit_formatted("LOSの傾斜が多すぎる(%d)！", VIEW_SLOPE_COUNT);
      scratch->slopes[scratch->slope_count++] = m;
    }
  }
  if (scratch->min_slope[y][x] > m) scratch->min_slope[y][x] = m;
  if (scratch->max_slope[y][x] < m) scratch->max_slope[y][x] = m;
}

// The divisor is a column plus or minus a half, in thousandths, so it is never zero. The product
// is taken in 64 bits to avoid overflow.
int32_t corner_slope(int y_thousandths, int x_thousandths) {
  return (int32_t)((int64_t)100000 * y_thousandths / x_thousandths);
}

inline bool bits_meet(const uint32_t *a, const uint32_t *b) {
  return (a[0] & b[0]) | (a[1] & b[1]) | (a[2] & b[2]) | (a[3] & b[3]);
}

inline bool slope_open(const uint32_t *open, int slope) {
  return slope != VIEW_NO_SLOPE && (open[slope >> 5] & (1u << (slope & 31)));
}

}  // namespace

void build_view_tables() {
  static view_build_scratch scratch;
  std::memset(&scratch, 0, sizeof scratch);
  std::memset(view_table, 0, sizeof view_table);
  // Index 0 is the origin's own entry, so unreached offsets need a different mark.
  for (auto &row : view_entry_at)
    for (int16_t &entry : row) entry = -1;

  int grids = 0;
  for (int y = 0; y <= VIEW_MAX_DISTANCE; y++) {
    for (int x = y; x <= VIEW_MAX_DISTANCE; x++) {
      if (grid_distance(0, 0, y, x) > VIEW_MAX_DISTANCE) continue;
      scratch.min_slope[y][x] = 999999999;
      scratch.max_slope[y][x] = 0;
      if (grids >= VIEW_TABLE_SIZE)
        quit_formatted("場所が多すぎる(%d >= %d)！", grids, VIEW_TABLE_SIZE);
      grids++;
      add_corner_slope(&scratch, y, x, corner_slope(1000 * y - 500, 1000 * x + 500));
      add_corner_slope(&scratch, y, x, corner_slope(1000 * y - 500, 1000 * x - 500));
      add_corner_slope(&scratch, y, x, corner_slope(1000 * y + 500, 1000 * x + 500));
      add_corner_slope(&scratch, y, x, corner_slope(1000 * y + 500, 1000 * x - 500));
    }
  }
  if (grids < VIEW_TABLE_SIZE)
    quit_formatted("場所が少なすぎる(%d < %d)！", grids, VIEW_TABLE_SIZE);
  // The grid and slope counts must match the constants exactly, so changing VIEW_MAX_DISTANCE
  // means changing both of them as well.
  if (scratch.slope_count < VIEW_SLOPE_COUNT)
    quit_formatted("LOSの傾斜が少なすぎる(%d < %d)！", scratch.slope_count, VIEW_SLOPE_COUNT);
  // Sorting has to precede the bit masks, which number the slopes by their place in this list.
  std::sort(scratch.slopes, scratch.slopes + VIEW_SLOPE_COUNT);
  std::memcpy(view_slope_values, scratch.slopes, sizeof view_slope_values);

  // Breadth-first from the origin: the table order is outward, column by column.
  int queue_length = 1;
  view_entry_at[0][0] = 0;
  // The table is its own queue: the origin appends (0,1) as 1 and (1,1) as 2, then entry 1 appends
  // (0,2) as 3 and (1,2) as 4.
  for (int e = 0; e < queue_length; e++) {
    view_grid_entry &entry = view_table[e];
    int y = entry.y, x = entry.x;
    for (int octant = 0; octant < 8; octant++) {
      int dy, dx;
      view_octant_offset(octant, y, x, &dy, &dx);
      // Stored as a key difference, so adding it to the player's key gives the grid's key
      // directly.
      entry.grid_offset[octant] = (int16_t)(dy * GRID_INFO_ROW + dx);
    }
    entry.centre_slope[0] = entry.centre_slope[1] = VIEW_NO_SLOPE;
    if (e > 0) {
      for (int i = 0; i < VIEW_SLOPE_COUNT; i++) {
        int32_t m = view_slope_values[i];
        // Strict on both sides, so a line that merely touches a corner does not cross the grid.
        // Grid (1,2) takes the slopes between 20000 and 100000.
        if (scratch.min_slope[y][x] < m && m < scratch.max_slope[y][x])
          entry.slope_bits[i >> 5] |= 1u << (i & 31);
      }
      // The centre line's own slope when it is one of the list, else the two beside it
      // (only the smallest on the axis, where none lies below).
      int32_t centre = x ? (int32_t)((int64_t)100000 * y / x) : 100000;
      // As the list ascends, below ends as the nearest smaller slope and above as the first larger
      // one.
      int below = -1, above = -1, exact = -1;
      for (int i = 0; i < VIEW_SLOPE_COUNT; i++) {
        int32_t m = view_slope_values[i];
        if (m == centre) exact = i;
        else if (m < centre) below = i;
        else if (above < 0) above = i;
      }
      if (exact >= 0) {
        entry.centre_slope[0] = (uint8_t)exact;
      } else if (below < 0) {
        entry.centre_slope[0] = (uint8_t)above;
      } else {
        entry.centre_slope[0] = (uint8_t)below;
        entry.centre_slope[1] = (uint8_t)(above < 0 ? VIEW_NO_SLOPE : above);
      }
    }
    // Successors: one column out, and one column and one row out.
    for (int which = 0; which < 2; which++) {
      int ny = y + which, nx = x + 1;
      // A successor out of range stays 0, which means none, because the origin never follows
      // another grid.
      if (nx > VIEW_MAX_DISTANCE || grid_distance(0, 0, ny, nx) > VIEW_MAX_DISTANCE) continue;
      if (view_entry_at[ny][nx] < 0) {
        if (queue_length >= VIEW_TABLE_SIZE)
          quit_formatted("場所が多すぎる(%d >= %d)！", queue_length + 1, VIEW_TABLE_SIZE);
        view_entry_at[ny][nx] = (int16_t)queue_length;
        view_table[queue_length].y = (uint8_t)ny;
        view_table[queue_length].x = (uint8_t)nx;
        queue_length++;
      } else if (view_entry_at[ny][nx] != queue_length - 1) {
        // Only the entry appended last may be reached twice.
        quit_formatted("場所が多すぎる(%d >= %d)！", queue_length + 1, VIEW_TABLE_SIZE);
      }
      // Indices are kept in a byte here and in the update's queue, so the table cannot outgrow 256
      // entries.
      entry.successor[which] = (uint8_t)view_entry_at[ny][nx];
    }
    // A diagonal grid leads only to the next diagonal one; (1,2) is reached from (0,1) and not
    // from (1,1).
    if (y == x) entry.successor[0] = entry.successor[1];
    entry.distance = (uint8_t)grid_distance(0, 0, y, x);
    // Nonzero for grids on an axis or the diagonal, which two octants share.
    entry.mirror = (uint8_t)(y == 0 ? x : x == 0 ? y : y == x ? y : 0);
  }
  if (queue_length != VIEW_TABLE_SIZE)
    quit_formatted("場所が少なすぎる(%d < %d)！", queue_length, VIEW_TABLE_SIZE);

  uint32_t all[4] = {};
  // Entries 1 and 2 start each octant, so together they must be crossed by all 126 slopes: three
  // full words and 30 bits.
  for (int w = 0; w < 4; w++) all[w] = view_table[1].slope_bits[w] | view_table[2].slope_bits[w];
  if (all[0] != 0xFFFFFFFFu || all[1] != 0xFFFFFFFFu || all[2] != 0xFFFFFFFFu ||
      all[3] != 0x3FFFFFFFu)
    quit_formatted("%s", "不正なビットマスクです！");
}

namespace {

// Callers test and set GRID_IN_VIEW first, which keeps a grid from being listed twice.
inline void add_to_view(int key) {
  if (view_grid_count < VIEW_LIST_CAPACITY) view_grid_list[view_grid_count++] = key;
}

// A wall is lit by its own glow only when a glowing open grid lies next to it on the
// player's side.
bool wall_lit_from_player_side(int key, int player_key) {
  // For a wall at (5,5) and the player at (9,9) the grids tried are (6,6), (5,6) and (6,5). In a
  // shared row or column one step is zero, and a step of (0,0) is skipped because it is the wall
  // itself.
  int gy = grid_key_row(key), gx = grid_key_col(key);
  int py = grid_key_row(player_key), px = grid_key_col(player_key);
  int sy = py > gy ? 1 : py < gy ? -1 : 0;
  int sx = px > gx ? 1 : px < gx ? -1 : 0;
  const int neighbours[3][2] = {{sy, sx}, {0, sx}, {sy, 0}};
  for (const auto &step : neighbours) {
    if (!step[0] && !step[1]) continue;
    uint16_t info = grid_info[gy + step[0]][gx + step[1]];
    if ((info & GRID_GLOW) && !(info & GRID_WALL)) return true;
  }
  return false;
}

}  // namespace

void recompute_player_view() {
  int radius = player->light_radius;
  // Makes the later "distance < radius" include the light's full reach: light 2 becomes 3 and
  // covers distances up to 2. No light stays 0 and reaches nothing.
  if (radius > 0) radius++;

  // Forget the old view, keeping the grids that were seen.
  int previous_count = 0;
  for (int i = 0; i < view_grid_count; i++) {
    uint16_t &info = grid_info_at_key(view_grid_list[i]);
    // GRID_TEMP carries "was seen before" past the clearing of the flags, for the comparison at
    // the end.
    if (info & GRID_SEEN) {
      previously_seen_list[previous_count++] = view_grid_list[i];
      info |= GRID_TEMP;
    }
    info &= (uint16_t)~(GRID_CLEAR_LINE | GRID_SEEN | GRID_IN_VIEW);
  }
  view_grid_count = 0;

  int py = player->row, px = player->col;
  int player_key = make_grid_key(py, px);

  // Monsters that carry light light their 3x3 surroundings.
  {
    const int limit = monster_list_high_water;
    level_monster_view monster;
    for (int m = 1; m < limit; m++) {
      if (!view_level_monster((int16_t)m, &monster) || !monster.race ||
          !monster.has_light)
        continue;
      for (int y = monster.row - 1; y <= monster.row + 1; y++) {
        for (int x = monster.col - 1; x <= monster.col + 1; x++) {
          if (!grid_in_bounds(y, x)) continue;
          if (grid_distance(py, px, y, x) > VIEW_MAX_DISTANCE) continue;
          if (!line_of_sight_clear(py, px, y, x)) continue;
          uint16_t &info = grid_info[y][x];
          // Overlapping lights would otherwise list a grid twice. The octant passes also leave
          // grids flagged here as seen.
          if (info & GRID_IN_VIEW) continue;
          info |= GRID_SEEN | GRID_IN_VIEW;
          add_to_view(make_grid_key(y, x));
        }
      }
    }
  }

  // The player's own grid.
  {
    uint16_t &info = grid_info_at_key(player_key);
    // A light-carrying monster beside the player may have listed this grid already.
    bool listed = info & GRID_IN_VIEW;
    info |= GRID_IN_VIEW | GRID_CLEAR_LINE;
    if (radius > 0 || (info & GRID_GLOW)) info |= GRID_SEEN;
    if (!listed) add_to_view(player_key);
  }

  // One pass over the table per octant.
  uint8_t queue[VIEW_TABLE_SIZE * 2];
  for (int octant = 0; octant < 8; octant++) {
    // One bit per slope, each open at the start of an octant.
    uint32_t open[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x3FFFFFFFu};
    int head = 0, tail = 0;
    queue[tail++] = 1;
    queue[tail++] = 2;
    while (head < tail) {
      const view_grid_entry &entry = view_table[queue[head++]];
      // No open slope reaches this grid, so it is dropped and its successors are not queued from
      // here.
      if (!bits_meet(entry.slope_bits, open)) continue;
      int key = player_key + entry.grid_offset[octant];
      uint16_t &info = grid_info_at_key(key);
      // Tested before a wall closes its own slopes, so the wall itself can be on a clear line.
      if (slope_open(open, entry.centre_slope[0]) || slope_open(open, entry.centre_slope[1]))
        info |= GRID_CLEAR_LINE;
      if (info & GRID_WALL) {
        // Hides what lies behind. This relies on the queue running outwards, so nearer walls are
        // handled before the grids they cover.
        for (int w = 0; w < 4; w++) open[w] &= ~entry.slope_bits[w];
        if (!(info & GRID_IN_VIEW)) {
          info |= GRID_IN_VIEW;
          if (entry.distance < radius ||
              ((info & GRID_GLOW) && wall_lit_from_player_side(key, player_key)))
            info |= GRID_SEEN;
          add_to_view(key);
        }
      } else {
        for (int which = 0; which < 2; which++) {
          uint8_t next = entry.successor[which];
          // Two parents can share a successor only when it was the last one queued, so comparing
          // with the tail is enough to avoid repeats.
          if (next && queue[tail - 1] != next && tail < (int)sizeof queue) queue[tail++] = next;
        }
        if (!(info & GRID_IN_VIEW)) {
          info |= GRID_IN_VIEW;
          if (entry.distance < radius || (info & GRID_GLOW)) info |= GRID_SEEN;
          add_to_view(key);
        }
      }
    }
  }

  // Blindness removes sight only; the in-view and clear-line flags remain, since they describe
  // position and not what the player perceives.
  if (player->blind_turns) {
    for (int i = 0; i < view_grid_count; i++)
      grid_info_at_key(view_grid_list[i]) &= (uint16_t)~GRID_SEEN;
  }

  // Newly seen grids are remembered and drawn; grids no longer seen are drawn again.
  for (int i = 0; i < view_grid_count; i++) {
    int key = view_grid_list[i];
    uint16_t info = grid_info_at_key(key);
    // Must run before the loop below removes GRID_TEMP, or grids seen both before and now would
    // count as new.
    if ((info & GRID_SEEN) && !(info & GRID_TEMP)) {
      remember_grid(grid_key_row(key), grid_key_col(key));
      redraw_grid(grid_key_row(key), grid_key_col(key));
    }
  }
  for (int i = 0; i < previous_count; i++) {
    int key = previously_seen_list[i];
    uint16_t &info = grid_info_at_key(key);
    info &= (uint16_t)~GRID_TEMP;
    if (!(info & GRID_SEEN)) redraw_grid(grid_key_row(key), grid_key_col(key));
  }
}

// Flags go before each redraw, so the grid is drawn as unseen, and the emptied list leaves the
// next update nothing to forget.
void clear_player_view() {
  for (int i = 0; i < view_grid_count; i++) {
    int key = view_grid_list[i];
    grid_info_at_key(key) &= (uint16_t)~(GRID_CLEAR_LINE | GRID_SEEN | GRID_IN_VIEW);
    redraw_grid(grid_key_row(key), grid_key_col(key));
  }
  view_grid_count = 0;
}
