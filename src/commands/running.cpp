// Running.
#include "commands/running.h"

#include "commands/directions.h"
#include "commands/movement.h"
#include "commands/movement_commands.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"

namespace {
// Directions around the compass, counter-clockwise on the screen, twice and one more.
const int run_cycle[17] = {1, 2, 3, 6, 9, 8, 7, 4, 1, 2, 3, 6, 9, 8, 7, 4, 1};
// The index in run_cycle of each direction's home (the entry there is the direction).
const int run_home[10] = {0, 8, 9, 10, 7, 0, 11, 6, 5, 4};

bool is_diagonal(int direction) { return direction & 1; }

// Writes the coordinates even when it returns false, so callers must test the result before
// indexing with them.
bool neighbour(int row, int col, int direction, int *y, int *x) {
  *y = row + keypad_dy[direction];
  *x = col + keypad_dx[direction];
  return grid_in_bounds(*y, *x);
}

// An unremembered wall reads as no wall, so a run does not give it away.
bool shows_wall_terrain(int y, int x) {
  return (grid_info[y][x] & GRID_REMEMBERED) && grid_terrain[y][x] >= TERRAIN_SECRET_DOOR &&
         grid_terrain[y][x] <= TERRAIN_PERMANENT_EDGE;
}

bool has_visible_monster(int y, int x) {
  level_monster_view monster{};
  return grid_monster[y][x] > 0 && view_level_monster(grid_monster[y][x], &monster) && monster.race && monster.visible;
}

bool has_marked_object(int y, int x) {
  int16_t index = grid_object[y][x];
  // The guard ends the walk even if the links form a loop.
  for (int guard = 0; index > 0 && guard < 10000; guard++) {
    level_object_view object{};
    if (!view_level_object(index, &object)) break;
    if (object.marked) return true;
    index = object.next;
  }
  return false;
}

// Whether a remembered terrain is worth stopping for.
bool terrain_stops_run(int code) {
  // Hidden traps and secret doors pass as plain ground, so a run does not betray them by stopping.
  if (code == TERRAIN_FLOOR || code == TERRAIN_HIDDEN_TRAP || code == TERRAIN_SECRET_DOOR) return false;
  if (code >= TERRAIN_MAGMA && code <= TERRAIN_QUARTZ_HIDDEN_TREASURE) return false;
  if (code >= TERRAIN_GRANITE && code <= TERRAIN_PERMANENT_EDGE) return false;
  if (code == TERRAIN_OPEN_DOOR || code == TERRAIN_BROKEN_DOOR) return !is_option_on(OPT_RUN_IGNORE_DOORS);
  if (code >= TERRAIN_UP_STAIRCASE && code <= TERRAIN_DOWN_SHAFT) return !is_option_on(OPT_RUN_IGNORE_STAIRS);
  return true;
}
}  // namespace

// Not the opposite of unknown_grid_in_direction: a remembered floor grid fails both tests, and a
// grid off the level is unknown but no wall.
bool known_wall_in_direction(int row, int col, int direction) {
  int y, x;
  return neighbour(row, col, direction, &y, &x) && shows_wall_terrain(y, x);
}

bool unknown_grid_in_direction(int row, int col, int direction) {
  int y, x;
  return !neighbour(row, col, direction, &y, &x) || !(grid_info[y][x] & GRID_REMEMBERED);
}

// Needs a compass direction: 0 and 5 have home 0, so run_cycle[h - 1] would index before the
// table. Of the two headings set here, run_direction is the step to take and
// run_previous_direction the centre of the next scan.
void start_run(int direction) {
  const int h = run_home[direction];
  const int ahead_y = player->row + keypad_dy[direction], ahead_x = player->col + keypad_dx[direction];
  player->run_direction = player->run_previous_direction = static_cast<int16_t>(direction);
  player->run_open_area = 1;
  player->run_break_left = player->run_break_right = 0;

  bool shallow_left = false, deep_left = false, shallow_right = false, deep_right = false;
  const int left = run_cycle[h + 1], right = run_cycle[h - 1];
  // The near grid beside the player is tested first, and the one a step further on only if the
  // near one shows no wall. For direction 6, left is 9 and right is 3.
  if (known_wall_in_direction(player->row, player->col, left)) {
    player->run_break_left = 1;
    shallow_left = true;
  } else if (known_wall_in_direction(ahead_y, ahead_x, left)) {
    player->run_break_left = 1;
    deep_left = true;
  }
  if (known_wall_in_direction(player->row, player->col, right)) {
    player->run_break_right = 1;
    shallow_right = true;
  } else if (known_wall_in_direction(ahead_y, ahead_x, right)) {
    player->run_break_right = 1;
    deep_right = true;
  }

  // Only walls on both sides make a corridor; otherwise the run stays in open-area mode.
  if (!(player->run_break_left && player->run_break_right)) return;
  player->run_open_area = 0;
  if (is_diagonal(direction)) {
    // The first step stays diagonal, but the next scan turns away from the deep wall: for
    // direction 9 with only the left one deep, it centres on 6.
    if (deep_left && !deep_right) player->run_previous_direction = static_cast<int16_t>(run_cycle[h - 1]);
    else if (deep_right && !deep_left) player->run_previous_direction = static_cast<int16_t>(run_cycle[h + 1]);
  } else if (known_wall_in_direction(ahead_y, ahead_x, direction)) {
    // Direction 6 with a wall two grids ahead and a near wall only on the left: the way on lies at
    // 3, which is due south after one step, so the next scan centres on 2.
    if (shallow_left && !shallow_right) player->run_previous_direction = static_cast<int16_t>(run_cycle[h - 2]);
    else if (shallow_right && !shallow_left) player->run_previous_direction = static_cast<int16_t>(run_cycle[h + 2]);
  }
}

bool run_choose_next_direction() {
  const int previous = player->run_previous_direction;
  if (previous < 1 || previous > 9 || previous == 5) return true;
  const int h = run_home[previous];
  // A diagonal heading scans five neighbours, a straight one three.
  const int max = is_diagonal(previous) ? 2 : 1;
  int option = 0, option2 = 0, check = 0;

  for (int k = -max; k <= max; k++) {
    const int d = run_cycle[h + k];
    int y, x;
    if (!neighbour(player->row, player->col, d, &y, &x)) continue;
    if (has_visible_monster(y, x)) return true;
    if (has_marked_object(y, x)) return true;

    if (grid_info[y][x] & GRID_REMEMBERED) {
      if (terrain_stops_run(grid_terrain[y][x])) return true;
      if (grid_info[y][x] & GRID_WALL) {
        if (player->run_open_area) {
          // The second pass below already uses a flag set here.
          if (k < 0) player->run_break_right = 1;
          else if (k > 0) player->run_break_left = 1;
        }
        continue;
      }
    }

    // An opening.
    if (player->run_open_area) continue;
    // Unremembered grids count as openings too. Two adjacent openings may be a corner, with option
    // the straight one and option2 the diagonal; a third opening, or two apart, stops the run.
    // Heading 6 with 3 and 6 open gives option 6, option2 3 and check 9, the side opposite the
    // diagonal.
    if (!option) {
      option = d;
    } else if (option2) {
      return true;
    } else if (option != run_cycle[h + k - 1]) {
      return true;
    } else if (is_diagonal(d)) {
      check = run_cycle[h + k - 2];
      option2 = d;
    } else {
      check = run_cycle[h + k + 1];
      option2 = option;
      option = d;
    }
  }

  if (player->run_open_area) {
    // Watch the walls on both sides for a break.
    for (int k = -max; k < 0; k++) {
      int y, x;
      const bool wall = neighbour(player->row, player->col, run_cycle[h + k], &y, &x) && shows_wall_terrain(y, x);
      if (!wall) {
        if (player->run_break_right) return true;
      } else if (player->run_break_left) {
        return true;
      }
    }
    for (int k = max; k > 0; k--) {
      int y, x;
      const bool wall = neighbour(player->row, player->col, run_cycle[h + k], &y, &x) && shows_wall_terrain(y, x);
      if (!wall) {
        if (player->run_break_left) return true;
      } else if (player->run_break_right) {
        return true;
      }
    }
  } else {
    if (!option) return true;
    if (!option2) {
      player->run_direction = player->run_previous_direction = static_cast<int16_t>(option);
    } else if (is_option_on(OPT_RUN_USE_CORNERS) && !is_option_on(OPT_RUN_CUT_CORNERS)) {
      // Steps straight on and centres the next scan on the diagonal, which finds the way round the
      // corner.
      player->run_direction = static_cast<int16_t>(option);
      player->run_previous_direction = static_cast<int16_t>(option2);
    } else {
      const int by = player->row + keypad_dy[option], bx = player->col + keypad_dx[option];
      // The corner is certain only if the grid straight ahead has known walls both beyond it and
      // on its check side.
      if (!known_wall_in_direction(by, bx, option) || !known_wall_in_direction(by, bx, check)) {
        // A corner that may not be one: take it only when it lies in the unknown.
        if (is_option_on(OPT_RUN_USE_CORNERS) && unknown_grid_in_direction(by, bx, option) &&
            unknown_grid_in_direction(by, bx, option2)) {
          player->run_direction = static_cast<int16_t>(option);
          player->run_previous_direction = static_cast<int16_t>(option2);
        } else {
          return true;
        }
      } else if (is_option_on(OPT_RUN_CUT_CORNERS)) {
        player->run_direction = player->run_previous_direction = static_cast<int16_t>(option2);
      } else {
        player->run_direction = static_cast<int16_t>(option);
        player->run_previous_direction = static_cast<int16_t>(option2);
      }
    }
  }

  // In an open area the direction has not changed, so this test ends the run in front of a known
  // wall.
  return known_wall_in_direction(player->row, player->col, player->run_direction);
}

void run_one_step(int direction) {
  if (direction) {
    start_run(direction);
    // The count includes this first step, as running is lowered before the move.
    player->running = player->command_argument > 0 ? player->command_argument : 1000;
    player->pending_update_flags |= update_light;
  } else if (run_choose_next_direction()) {
    // Returns before energy is set, so the call that ends a run spends none.
    interrupt_player_activity(false);
    return;
  }
  player->running--;
  player->energy_used = 100;
  move_player_one_step(player->run_direction, false);
}

void cmd_run() {
  if (player->confused_turns) {
    print_message("混乱していて走れない！");
    return;
  }
  int direction = 0;
  if (!get_step_direction(&direction)) return;
  const int y = player->row + keypad_dy[direction], x = player->col + keypad_dx[direction];
  // The first step skips run_choose_next_direction, so its target is checked here.
  if (!grid_in_bounds(y, x) || !grid_walkable_or_report(y, x)) return;
  run_one_step(direction);
}
