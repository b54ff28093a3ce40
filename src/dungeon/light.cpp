// Light over the whole level: magic mapping around the panel, lighting and forgetting the
// level, and the town's day and night.
#include <algorithm>

#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "dungeon/map_display.h"
#include "dungeon/view.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "terminal/term.h"

namespace {

// Marks or unmarks every object of a grid's pile.
void mark_pile(int y, int x, bool marked) {
  level_object_view object;
  int guard = 0;
  // The next index comes from the copy taken before the object is marked. The guard bounds the
  // walk if the links form a loop.
  for (int16_t index = grid_object[y][x]; index > 0 && guard < 32768; guard++) {
    if (!view_level_object(index, &object)) break;
    mark_level_object(index, marked);
    index = object.next;
  }
}

// Shared ending of the functions that relight or forget the whole level. It only raises flags; no
// view is computed and nothing is drawn here.
void request_whole_map_refresh() {
  player->pending_update_flags |= update_forget_view | update_view | update_monsters;
  player->pending_redraw_flags |= redraw_map;
  player->pending_window_flags |= window_level_map | window_monster_list;
}

}  // namespace

void map_local_area() {
  int height = 24, width = 80;
  // The first terminal is preferred over the current one, so the mapped area follows its size even
  // while another is active. With neither, 24 by 80 is assumed.
  if (term_record *main_term = term_list[0] ? term_list[0] : current_term) {
    height = main_term->height;
    width = main_term->width;
  }
  // 14 columns are not map, so a width of 80 shows 66 grids, or 33 when each takes two columns.
  int panel_width = (width - 14) / (*dungeon_links.bigtile_mode ? 2 : 1);
  int y1 = std::max(1, player->panel_row - (int)random_below(10) - 1);
  // The lower and right limits are exclusive. Together with the minimum of 1 this keeps the scan
  // off the level's edge, so the neighbour loops stay inside the level.
  int y2 = std::min(player->level_height - 1, player->panel_row + (int)random_below(10) + height - 1);
  int x1 = std::max(1, player->panel_col - (int)random_below(20) - 1);
  int x2 = std::min(player->level_width - 1,
                    player->panel_col + (int)random_below(20) + panel_width + 1);
  for (int y = y1; y < y2; y++) {
    for (int x = x1; x < x2; x++) {
      int code = grid_terrain[y][x];
      // Open grids, doors, rubble, traps and stairs, not the walls themselves.
      bool open = code <= 47 || code == TERRAIN_RUBBLE || (code >= 64 && code <= 83);
      if (!open) continue;
      // Floor and hidden traps (codes 1 and 2) are not remembered themselves, so mapping does not
      // give a trap away; they still reveal the walls around them.
      if (code >= 3) grid_info[y][x] |= GRID_REMEMBERED;
      for (int ny = y - 1; ny <= y + 1; ny++) {
        for (int nx = x - 1; nx <= x + 1; nx++) {
          int near_code = grid_terrain[ny][nx];
          // Starts at 48, so a secret door is remembered along with the walls although it does not
          // count as open above.
          if (near_code >= 48 && near_code <= 63) grid_info[ny][nx] |= GRID_REMEMBERED;
        }
      }
    }
  }
  player->pending_redraw_flags |= redraw_map;
  player->pending_window_flags |= window_level_map;
}

void light_entire_level() {
  for (int y = 0; y < player->level_height; y++)
    for (int x = 0; x < player->level_width; x++) mark_pile(y, x, true);

  bool remember_floor = is_option_on(OPT_VIEW_PERMA_GRIDS) && !is_option_on(OPT_VIEW_TORCH_GRIDS);
  for (int y = 1; y < player->level_height - 1; y++) {
    for (int x = 1; x < player->level_width - 1; x++) {
      int code = grid_terrain[y][x];
      // Light spreads only from grids that are not wall, vein or secret door. Rock with no such
      // neighbour stays dark and unknown. Rubble (49) does spread it.
      if (code == TERRAIN_SECRET_DOOR || (code >= 50 && code <= 63)) continue;
      for (int ny = y - 1; ny <= y + 1; ny++) {
        for (int nx = x - 1; nx <= x + 1; nx++) {
          grid_info[ny][nx] |= GRID_GLOW;
          if (grid_terrain[ny][nx] > 2 || remember_floor) grid_info[ny][nx] |= GRID_REMEMBERED;
        }
      }
    }
  }
  request_whole_map_refresh();
}

void forget_level_map() {
  for (int y = 0; y < player->level_height; y++) {
    for (int x = 0; x < player->level_width; x++) {
      // GRID_GLOW is left alone: the level is forgotten, not darkened.
      grid_info[y][x] &= (uint16_t)~GRID_REMEMBERED;
      mark_pile(y, x, false);
    }
  }
  request_whole_map_refresh();
}

void light_town_for_time_of_day(bool is_day) {
  bool perma = is_option_on(OPT_VIEW_PERMA_GRIDS);
  for (int y = 0; y < player->level_height; y++) {
    for (int x = 0; x < player->level_width; x++) {
      uint16_t &info = grid_info[y][x];
      // Anything but nothing, floor or a hidden trap stays lit and known by night as well as by
      // day.
      if (grid_terrain[y][x] >= 3) {
        info |= GRID_GLOW | GRID_REMEMBERED;
      } else if (is_day) {
        info |= GRID_GLOW;
        if (perma) info |= GRID_REMEMBERED;
      } else {
        info &= (uint16_t)~GRID_GLOW;
        // Without the option, floor that is already remembered stays so at nightfall.
        if (perma) info &= (uint16_t)~GRID_REMEMBERED;
      }
    }
  }
  // The shop entrances keep their surroundings lit.
  for (int y = 0; y < player->level_height; y++) {
    // This needs a pass of its own after the first: at night, the first pass would darken
    // neighbours that come later in the scan, such as the floor right of and below an entrance.
    for (int x = 0; x < player->level_width; x++) {
      int code = grid_terrain[y][x];
      if (code < TERRAIN_SHOP_FIRST || code > TERRAIN_SHOP_LAST) continue;
      for (int ny = y - 1; ny <= y + 1; ny++) {
        for (int nx = x - 1; nx <= x + 1; nx++) {
          // The scan includes the level's edge, so neighbours can fall outside. The entrance
          // itself was lit by the first pass.
          if (!grid_in_bounds(ny, nx) || (ny == y && nx == x)) continue;
          grid_info[ny][nx] |= GRID_GLOW;
          if (perma) grid_info[ny][nx] |= GRID_REMEMBERED;
        }
      }
    }
  }
  request_whole_map_refresh();
}
