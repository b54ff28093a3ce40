// Starburst rooms: irregular rooms whose edge is a ring of arcs at random distances from the
// centre.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dungeon/grid.h"
#include "dungeon/rooms.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Size of the two arc arrays in fill_starburst_area; the clamp on the arc count keeps to it.
constexpr int MAX_ARCS = 45;

struct arc_angle_table_record {
  unsigned char angle[41][41];
  arc_angle_table_record() {
    for (int dy = -20; dy <= 20; dy++) {
      for (int dx = -20; dx <= 20; dx++) {
        if (!dy && !dx) {
          // The centre has no direction; 255 lies above the start of every arc, so the search in
          // fill_starburst_area gives it the last arc.
          angle[20][20] = 255;
          continue;
        }
        // Rows grow downward, so dy is negated to make north positive: (-1, 0) is 90 degrees,
        // stored as 45.
        double degrees = std::atan2(-(double)dy, (double)dx) * 180.0 / 3.14159265358979323846;
        // Due west arrives as -180, because negating a zero dy gives -0.0; adding 360 makes it 180
        // degrees, stored as 90.
        if (degrees < 0) degrees += 360.0;
        // Halved to units of 2 degrees and rounded to nearest (the diagonals' halves go up).
        long units = std::lround(degrees / 2.0 + 1e-9) % 180;
        angle[dy + 20][dx + 20] = (unsigned char)units;
      }
    }
  }
};

const arc_angle_table_record &arc_angles() {
  static const arc_angle_table_record table;
  return table;
}

}  // namespace

int arc_angle_at(int dy, int dx) {
  if (dy < -20 || dy > 20 || dx < -20 || dx > 20) return 255;
  return arc_angles().angle[dy + 20][dx + 20];
}

bool terrain_kept_by_starburst(int code) {
  return (code >= 2 && code <= 5) || (code >= 32 && code <= 49) || (code >= 80 && code <= 83);
}

bool fill_starburst_area(int y1, int x1, int y2, int x2, bool lit, int code, bool circles_allowed) {
  if (!grid_in_bounds(y1, x1) || !grid_in_bounds(y2, x2)) return false;
  // The box needs at least four rows and four columns.
  if (!(y1 + 2 < y2) || !(x1 + 2 < x2)) return false;
  int h = y2 - y1 + 1, w = x2 - x1 + 1;
  int limit = divide_randomly_rounded(w + h, 22) + 2;
  // Scale in tenths that brings offsets into the angle table's range: a box 61 wide gives 610 / 40
  // + 1 = 16, so a column offset of 30 becomes 18.
  int size = (h > 40 || w > 40) ? std::max(h, w) * 5 * 2 / 40 + 1 : 10;

  bool circle = circles_allowed && h > 10 && random_below(20) == 0;
  // A box of 21 by 29 gives 609 / 80 + 5 = 12, plus 0 to 6 arcs.
  int arcs = circle ? 12 : std::clamp(random_below(7) + w * h / 80 + 5, 8, MAX_ARCS);
  int arc_start[MAX_ARCS], arc_distance[MAX_ARCS];
  int end = 0;
  for (int i = 0; i < arcs; i++) {
    int start = end;
    end += divide_randomly_rounded(180, arcs);
    // Keeps rounding from drifting, so the last arc ends at 180 or beyond and the ring has no gap.
    end = std::clamp(end, 180 * (i + 1) / arcs, (180 + arcs) * (i + 1) / arcs);
    // Start plus end in units of 2 degrees is the arc's middle in degrees. It is folded to 0 for
    // east or west and 90 for north or south: 200 becomes 20.
    int s = start + end;
    if (s > 90) s = s < 270 ? std::abs(s - 180) : std::abs(s - 360);
    // A circle keeps one base distance all round.
    if (circle) s = 45;
    // Blends the box's width at 0 with its height at 90, so the room follows the shape of its box.
    // A base of 29 then gives a distance of 7 to 14.
    int base = (s * h + (90 - s) * w) / 90;
    int distance = base / 4 + random_below(base / 2 - base / 4 + 1);
    if (i > 0 && base) distance = std::clamp(distance, arc_distance[i - 1] - limit,
                                             arc_distance[i - 1] + limit);
    // The last arc is also held near the first, or the outline would jump where the ring closes.
    if (i == arcs - 1 && i > 0 && base)
      distance = std::clamp(distance, arc_distance[0] - limit, arc_distance[0] + limit);
    arc_start[i] = start;
    arc_distance[i] = distance;
  }

  int cy = y1 + h / 2, cx = x1 + w / 2;
  bool kept = terrain_kept_by_starburst(code);
  for (int y = y1 + 1; y < y2; y++) {
    for (int x = x1 + 1; x < x2; x++) {
      if ((grid_info[y][x] & GRID_VAULT) || grid_monster[y][x] || grid_object[y][x]) continue;
      int d = grid_distance(cy, cx, y, x);
      if (d >= size * 21 / 10) continue;
      int oy = (y - cy) * 10 / size, ox = (x - cx) * 10 / size;
      if (oy < -20 || oy > 20 || ox < -20 || ox > 20) continue;
      int angle = arc_angle_at(oy, ox);
      int arc = 0;
      // Starts ascend from 0, so the last match is the arc that holds the angle.
      for (int i = 0; i < arcs; i++)
        if (arc_start[i] <= angle) arc = i;
      if (arc_distance[arc] < d) continue;
      // Such codes replace only floor and leave the room mark as it was.
      if (kept) {
        if (grid_terrain[y][x] != TERRAIN_FLOOR) continue;
        set_grid_terrain(y, x, code);
        if (lit) grid_info[y][x] |= GRID_GLOW;
      } else {
        set_grid_terrain(y, x, code);
        if (code == TERRAIN_GRANITE) grid_info[y][x] &= (uint16_t)~GRID_ROOM;
        else grid_info[y][x] |= GRID_ROOM;
        if (lit) grid_info[y][x] |= GRID_GLOW;
        else grid_info[y][x] &= (uint16_t)~GRID_GLOW;
      }
    }
  }

  if (code == TERRAIN_FLOOR || code == TERRAIN_GRANITE) {
    // Wall the floor in and count the walls as part of the room.
    for (int y = y1; y <= y2; y++) {
      for (int x = x1; x <= x2; x++) {
        if (grid_terrain[y][x] != TERRAIN_FLOOR) continue;
        for (int ny = y - 1; ny <= y + 1; ny++) {
          for (int nx = x - 1; nx <= x + 1; nx++) {
            // Floor on the edge of the box has neighbours outside it, and these may lie off the
            // level.
            if (!grid_in_bounds(ny, nx)) continue;
            grid_info[ny][nx] |= GRID_ROOM;
            if (lit) grid_info[ny][nx] |= GRID_GLOW;
            if (grid_terrain[ny][nx] == TERRAIN_GRANITE) set_grid_terrain(ny, nx, TERRAIN_OUTER_WALL);
          }
        }
      }
    }
  }
  return true;
}

bool build_starburst_room(bool large, int y, int x) {
  int half_h = large ? 19 : 10, half_w = large ? 30 : 14;
  bool lit = room_is_lit(level_number_to_depth(player->level_number));
  if (random_below(2)) {
    if (!fill_starburst_area(y - half_h, x - half_w, y + half_h, x + half_w, lit, TERRAIN_FLOOR, false))
      return false;
    // The core is 7 by 9 in a small room and 13 by 21 in a large one; only the large core is tall
    // enough to become a circle.
    int third_h = half_h / 3, third_w = half_w / 3;
    fill_starburst_area(y - third_h, x - third_w, y + third_h, x + third_w, lit, TERRAIN_INNER_WALL,
                        true);
    return true;
  }
  return fill_starburst_area(y - half_h, x - half_w, y + half_h, x + half_w, lit, TERRAIN_FLOOR, true);
}
