// The projection engine: the affected grids, the damage by distance, the drawing of the flight
// and of the blast, and the effects applied in order.
#include "magic/projection.h"

#include <algorithm>
#include <cstdlib>

#include "dungeon/grid.h"
#include "dungeon/map_display.h"
#include "interface/prompts.h"
#include "magic/launch.h"
#include "magic/projection_effects.h"
#include "monsters/effect_glyphs.h"
#include "monsters/monster.h"
#include "player/options.h"
#include "player/player.h"
#include "terminal/term.h"

// Shared with project_effect_on_monster, which adds to it grid by grid. cast_projection clears it
// before the monsters and reads it after them.
projection_hit_record projection_hits;

namespace {

void add_blast_grid(projection_blast_list *blast, int y, int x, int distance) {
  // A full list drops further grids silently. Rows, columns and distances are stored in single
  // bytes, so each must fit in 255.
  if (blast->count >= PROJECTION_BLAST_MAX) return;
  blast->row[blast->count] = static_cast<uint8_t>(y);
  blast->col[blast->count] = static_cast<uint8_t>(x);
  blast->distance[blast->count] = static_cast<uint8_t>(distance);
  blast->count++;
}

// The direction of an offset from a centre, the offset held within 20 rows and columns.
int angle_of_offset(int dy, int dx) {
  // Keeps both indexes within the table, whose middle entry stands for the centre. A farther
  // target is held on each axis separately.
  dy = std::clamp(dy, -PROJECTION_MAX_RADIUS, PROJECTION_MAX_RADIUS);
  dx = std::clamp(dx, -PROJECTION_MAX_RADIUS, PROJECTION_MAX_RADIUS);
  return projection_angle_table[dy + PROJECTION_MAX_RADIUS][dx + PROJECTION_MAX_RADIUS];
}

// A wall grid joins a blast through pf_adjacent_walls when a neighbour inside the level is in
// line of sight of the centre.
bool neighbour_seen_from(int cy, int cx, int y, int x) {
  for (int ny = y - 1; ny <= y + 1; ny++) {
    for (int nx = x - 1; nx <= x + 1; nx++) {
      // The grid itself does not count, and neighbours outside the level are passed over before
      // their line of sight is asked for.
      if ((ny == y && nx == x) || !grid_in_bounds(ny, nx)) continue;
      if (line_of_sight_clear(cy, cx, ny, nx)) return true;
    }
  }
  return false;
}

// The grids of the square round the centre that the blast reaches, row by row.
void collect_blast(projection_blast_list *blast, int radius, int cy, int cx, int base_angle, uint32_t flags,
                   int degrees) {
  const bool arc = (flags & pf_arc) != 0;
  const bool through = (flags & pf_through_walls) != 0;
  const bool adjacent = (flags & pf_adjacent_walls) != 0;
  // Angles count 180 to the full circle, so one unit is two degrees. An arc of 60 gives 66 / 4 =
  // 16, which admits 15 units, or 30 degrees, on each side.
  const int arc_limit = (degrees + 6) / 4;
  for (int y = cy - radius; y <= cy + radius; y++) {
    for (int x = cx - radius; x <= cx + radius; x++) {
      if (blast->count >= PROJECTION_BLAST_MAX) return;
      // The centre is left out because plan_projection has already put it in the list.
      if ((y == cy && x == cx) || !grid_in_bounds(y, x)) continue;
      int d = grid_distance(cy, cx, y, x);
      if (d > radius) continue;
      if (arc) {
        // The base angle turns the aim to 90, and the remainder handles the wrap. With aim 170 and
        // a grid at 10, the sum is 10 - 80 = -70, so w is 70 and the grid lies 20 units off the
        // axis.
        int w = std::abs(angle_of_offset(y - cy, x - cx) + base_angle) % 180;
        if (std::abs(90 - w) >= arc_limit) continue;
      }
      if ((grid_info[y][x] & GRID_WALL) && !through && !(adjacent && neighbour_seen_from(cy, cx, y, x))) continue;
      // An arc needs a clear line even through walls. A wall let in by its neighbour above must
      // pass this too, unless the blast goes through walls without being an arc.
      if ((arc || !through) && !line_of_sight_clear(cy, cx, y, x)) continue;
      add_blast_grid(blast, y, x, d);
    }
  }
}

// The three arrays describe one grid per index, so they must be exchanged together.
void swap_entries(projection_blast_list *blast, int a, int b) {
  std::swap(blast->row[a], blast->row[b]);
  std::swap(blast->col[a], blast->col[b]);
  std::swap(blast->distance[a], blast->distance[b]);
}

bool in_panel_and_view(int y, int x) {
  // Required by the call but not used; only whether the grid is on the panel matters here.
  int column, row;
  return grid_in_bounds(y, x) && (grid_info[y][x] & GRID_IN_VIEW) && grid_to_panel_cell(y, x, &column, &row);
}

void pause_for(int ms) {
  if (ms > 0) call_term_extra_hook(TERM_EXTRA_DELAY, ms);
}

void draw_ball_glyph(int type, int y, int x) {
  // Start and end are the same grid, so the glyph has no direction of travel.
  effect_glyph glyph = bolt_glyph_for_direction(type, y, y, x, x);
  draw_glyph_at_grid(glyph.ch, glyph.attr, y, x);
}

// The flight along the path; true when any of it was shown.
bool draw_flight(const projection_blast_list &blast, int type, uint32_t flags, int y1, int x1, int pause) {
  bool shown = false;
  // The previous grid gives each glyph its direction, so it is advanced even over grids that are
  // not shown.
  int py = y1, px = x1;
  for (int i = 0; i < blast.path_count; i++) {
    int gy = grid_key_row(blast.path[i]), gx = grid_key_col(blast.path[i]);
    if (in_panel_and_view(gy, gx)) {
      effect_glyph glyph = bolt_glyph_for_direction(type, py, gy, px, gx);
      draw_glyph_at_grid(glyph.ch, glyph.attr, gy, gx);
      move_cursor_to_grid(gy, gx);
      if (pause) refresh_term();
      pause_for(pause);
      // Takes the glyph off again after the pause; a beam then gets its ball glyph, which leaves a
      // trail behind the flight.
      redraw_grid(gy, gx);
      if (pause) refresh_term();
      if (flags & pf_beam) draw_ball_glyph(type, gy, gx);
      shown = true;
    } else if (shown) {
      // Once the flight has been seen, hidden grids take the same time, so that it keeps its pace
      // when it comes back into view.
      pause_for(pause);
    }
    py = gy;
    px = gx;
  }
  return shown;
}

// The blast, one distance at a time; then it is taken off the screen unless it should stay.
void draw_blast(const projection_blast_list &blast, int type, uint32_t flags, int pause, bool flight_shown) {
  bool blast_shown = false;
  for (int i = 0; i < blast.count; i++) {
    int y = blast.row[i], x = blast.col[i];
    if (in_panel_and_view(y, x)) {
      draw_ball_glyph(type, y, x);
      blast_shown = true;
    }
    move_cursor_to_grid(blast.centre_row, blast.centre_col);
    // Pauses at the end of each distance, which works because the list is sorted nearest first.
    // The last entry is tested first so that nothing beyond it is read.
    if (i == blast.count - 1 || blast.distance[i + 1] != blast.distance[i]) {
      if (pause) refresh_term();
      if (blast_shown || flight_shown) pause_for(pause);
    }
  }
  // A blast of more than one grid stays a little longer. Without a delay it has not reached the
  // screen yet, so it is refreshed here.
  if (blast.count > 1 && (blast_shown || flight_shown)) {
    if (!pause) refresh_term();
    pause_for(pause + 50);
  }
  // With the keep flag the glyphs stay on the screen; otherwise each shown grid is drawn again as
  // it really is.
  if (blast_shown && !(flags & pf_keep_blast_drawn)) {
    for (int i = 0; i < blast.count; i++)
      if (in_panel_and_view(blast.row[i], blast.col[i])) redraw_grid(blast.row[i], blast.col[i]);
    move_cursor_to_grid(blast.centre_row, blast.centre_col);
    if (pause) refresh_term();
  }
}

}  // namespace

// Works out the whole projection without changing the level: path and centre first, then the blast
// round that centre, the damage for each distance, and the sorting. The flags it changes are its
// own copy, so the caller still sees the original ones.
void plan_projection(projection_blast_list *blast, int radius, int y1, int x1, int y2, int x2, int damage,
                     int type, uint32_t flags, int degrees, int diameter) {
  blast->count = 0;
  blast->path_count = 0;
  radius = std::clamp(radius, 0, PROJECTION_MAX_RADIUS);
  if (type == proj_stone_to_mud || type == proj_destroy_doors_traps) flags |= pf_adjacent_walls;

  int cy = y1, cx = x1;
  // A row or column of 0 means no target was given. Otherwise the target becomes both source and
  // centre, and there is no flight.
  if ((flags & pf_start_at_target) && y2 != 0 && x2 != 0) {
    flags &= ~pf_start_at_target;
    y1 = cy = y2;
    x1 = cx = x2;
    add_blast_grid(blast, y2, x2, 0);
  } else if (y2 == y1 && x2 == x1) {
    add_blast_grid(blast, y1, x1, 0);
  } else if (!(flags & pf_arc)) {
    // Without an explosion the radius serves as the range of the flight; with one it belongs to
    // the blast and the flight gets the full range. A radius of 0 also means full range.
    int range = (flags & pf_explode) ? PROJECTION_MAX_RADIUS : (radius ? radius : PROJECTION_MAX_RADIUS);
    int path[PROJECTION_MAX_RADIUS];
    // Copies, because the tracer takes pointers and the real target is not to be changed.
    int ty = y2, tx = x2;
    // Only the number of steps matters here, so the sign is dropped.
    int n = std::abs(trace_projection_path(path, range, y1, x1, &ty, &tx, flags));
    for (int i = 0; i < n; i++) {
      int gy = grid_key_row(path[i]), gx = grid_key_col(path[i]);
      // Stops before the wall, so that the blast starts from the last open grid and not from
      // inside the rock.
      if ((flags & pf_explode) && (grid_info[gy][gx] & GRID_WALL)) break;
      // A beam affects each grid it crosses, a bolt just the last one, all at distance 0.
      if ((flags & pf_beam) || i == n - 1) add_blast_grid(blast, gy, gx, 0);
      blast->path[blast->path_count++] = path[i];
      cy = gy;
      cx = gx;
    }
  }
  blast->centre_row = cy;
  blast->centre_col = cx;

  if ((flags & pf_explode) && !(flags & pf_beam)) {
    if (type == proj_acid) flags |= pf_adjacent_walls;
    int base_angle = 0;
    if (flags & pf_arc) base_angle = 90 - angle_of_offset(y2 - y1, x2 - x1);
    // An arc has no path, and a flight stopped by a wall did not reach its last step; the centre
    // is then not listed yet.
    if (blast->count == 0) add_blast_grid(blast, cy, cx, 0);
    collect_blast(blast, radius, cy, cx, base_angle, flags, degrees);
  }

  const int64_t factor = diameter & 0xff;
  for (int d = 0; d <= PROJECTION_MAX_RADIUS; d++) {
    int64_t value;
    if (d > radius) {
      value = 0;
    } else if (factor == 0 || d == 0) {
      // Rounded to the near side: 100 damage gives 100, 50, 34 and 25 at distances 0 to 3.
      value = (static_cast<int64_t>(damage) + d) / (d + 1);
    } else {
      // The factor keeps full damage further out. With 30 and 100 damage, distance 1 would give
      // 150 and is held to 100, distance 2 gives 100 and distance 3 gives 75.
      value = std::min<int64_t>(factor * damage / (10 * d + 10), damage);
    }
    blast->damage[d] = static_cast<int32_t>(value);
  }

  // Nearest first: each distance in turn is swapped to the front of what is left.
  int placed = 0;
  // The last distance needs no pass of its own: its grids are what is left at the end. Drawing and
  // effects both rely on this order.
  for (int d = 0; d < radius; d++) {
    for (int i = placed; i < blast->count; i++) {
      if (blast->distance[i] != d) continue;
      swap_entries(blast, i, placed);
      placed++;
    }
  }
}

// Plans the projection, shows it, then applies it to the grids, objects, monsters and player in
// that order, each if its flag is set. Returns true when one of them had a noticed effect.
bool cast_projection(int who, int radius, int y1, int x1, int y2, int x2, int damage, int type, uint32_t flags,
                     int degrees, int diameter) {
  const bool blind = player->blind_turns != 0;
  // The delay grows with the square of the option: 4 gives 16 and 8 gives 64.
  const int pause = options->base_delay_factor * options->base_delay_factor;
  // Pending changes are settled first, since planning and drawing read the state of the grids.
  process_pending_updates();
  const bool started_at_target = (flags & pf_start_at_target) && y2 != 0 && x2 != 0;

  projection_blast_list blast;
  plan_projection(&blast, radius, y1, x1, y2, x2, damage, type, flags, degrees, diameter);

  if (!blind && !(flags & pf_no_drawing)) {
    bool flight_shown = draw_flight(blast, type, flags, y1, x1, pause);
    draw_blast(blast, type, flags, pause, flight_shown);
  }

  bool noticed = false;
  if (flags & pf_grids) {
    for (int i = 0; i < blast.count; i++)
      if (project_effect_on_grid(type, blast.row[i], blast.col[i])) noticed = true;
  }
  if (flags & pf_objects) {
    // The distance of each grid picks its damage from the table that plan_projection filled.
    for (int i = 0; i < blast.count; i++)
      if (project_effect_on_objects(blast.row[i], blast.col[i], blast.damage[blast.distance[i]], type)) noticed = true;
  }
  if (flags & pf_monsters) {
    // Cleared for each cast: counts left from an earlier one would suppress the noise of the first
    // hit and spoil the test for a lone target.
    projection_hits = projection_hit_record{};
    for (int i = 0; i < blast.count; i++)
      if (project_effect_on_monster(blast.damage[blast.distance[i]], who, blast.row[i], blast.col[i], type))
        noticed = true;
    // One monster hit by an aimed shot becomes the one the player follows. It is looked up again
    // through its last grid, since it may have died or changed its race.
    if (who == PROJECTION_BY_PLAYER && projection_hits.monsters_hit == 1 && !started_at_target) {
      int m = grid_monster[projection_hits.last_row][projection_hits.last_col];
      monster_record *monster = m > 0 ? live_monster(m) : nullptr;
      if (monster && monster->visible) {
        track_monster_race_recall(monster->race);
        if (monster->visible) track_monster_health(m);
      }
    }
    // One cry stands for a single unseen death and another message for several, however many grids
    // they happened on.
    if (projection_hits.unseen_deaths == 1) {
      print_message("断末魔の悲鳴が聞こえた！");
    } else if (projection_hits.unseen_deaths > 1) {
      print_message("いくつもの断末魔の悲鳴が聞こえた！");
    }
    projection_hits.unseen_deaths = 0;
  }
  if (flags & pf_player) {
    for (int i = 0; i < blast.count; i++) {
      if (project_effect_on_player(blast.row[i], blast.col[i], who, blast.damage[blast.distance[i]], type)) {
        noticed = true;
        // The player stands on a single grid, so after a hit the rest of the list is not searched.
        break;
      }
    }
  }

  empty_temp_grid_list();
  // The effects may have asked for updates; they are carried out before returning so that the
  // caller sees the settled state.
  if (player->pending_update_flags) process_update_flags();
  return noticed;
}
