// Launch helpers over cast_projection.
#include "magic/launch.h"

#include <algorithm>

#include "commands/directions.h"
#include "commands/target.h"
#include "dungeon/grid.h"
#include "dungeon/view.h"
#include "magic/projection.h"
#include "monsters/monster.h"
#include "monsters/place_monster.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Turns each request into cast_projection calls by choosing source, target grid, radius, flags and
// diameter. Aimed effects first resolve a direction to a grid through aim_point, effects around
// the player use the player's grid as both source and target, and mass effects walk the monster
// list and cast once per matching monster. The player's position and target and the grid flags are
// read afresh on each call. What the projection reports is passed back as the result, joined by OR
// where there are several.
constexpr int BALL_RADIUS_MAX = 9;
// Serves three purposes: how far away a direction's aim point lies, the range given to bolts and
// beams, and the reach of project_on_monsters_near_point.
constexpr int AIM_DISTANCE = 20;
constexpr uint32_t bolt_flags = pf_monsters | pf_stop_at_monster | pf_past_target;
constexpr uint32_t beam_flags = pf_beam | pf_monsters | pf_past_target;
// pf_stop_at_monster is left out here because it depends on the aim: each ball helper adds it when
// the grid is not the valid target.
constexpr uint32_t ball_flags = pf_explode | pf_grids | pf_objects | pf_monsters;
constexpr uint32_t single_grid_flags = pf_monsters | pf_no_drawing | pf_start_at_target;

// The grid a direction aims at, and whether it is the valid target.
bool aim_point(int direction, int *y, int *x) {
  // Direction 5 without a valid target falls through to the keypad tables like other directions.
  if (direction == 5 && is_target_valid()) {
    *y = player->target_row;
    *x = player->target_col;
    return true;
  }
  // The clamp keeps the table index within 0 to 9. The point is 20 steps off along each axis the
  // direction moves on, so a diagonal shifts both row and column by 20; it serves as a heading and
  // may lie off the map.
  const int d = std::clamp(direction, 0, 9);
  *y = player->row + AIM_DISTANCE * keypad_dy[d];
  *x = player->col + AIM_DISTANCE * keypad_dx[d];
  return false;
}

bool is_valid_target_grid(int y, int x) {
  return y == player->target_row && x == player->target_col && is_target_valid();
}

// Ignores whether a target was hit upon, since bolts and beams use the same flags for a target and
// for a direction.
bool aimed(int type, int direction, int damage, int radius, uint32_t flags, int diameter) {
  int y, x;
  aim_point(direction, &y, &x);
  return cast_projection(PROJECTION_BY_PLAYER, radius, player->row, player->col, y, x, damage, type, flags, 0,
                         diameter);
}

bool ball(int type, int direction, int damage, int radius, int diameter) {
  int y, x;
  const bool at_target = aim_point(direction, &y, &x);
  // With a valid target the ball is not told to stop at monsters on the way; thrown in a plain
  // direction, it stops at the first one instead of making for the far aim point.
  const uint32_t flags = ball_flags | (at_target ? 0 : pf_stop_at_monster);
  return cast_projection(PROJECTION_BY_PLAYER, std::min(radius, BALL_RADIUS_MAX), player->row, player->col, y, x,
                         damage, type, flags, 0, diameter);
}

bool around_player(int type, int damage, uint32_t flags, int diameter) {
  return cast_projection(PROJECTION_BY_PLAYER, 1, player->row, player->col, player->row, player->col, damage, type,
                         flags, 0, diameter);
}

// Source and target are both the monster's grid and the radius is 0, so nothing has to travel from
// the player, who still counts as the caster.
bool on_monster_grid(int y, int x, int type, int damage) {
  return cast_projection(PROJECTION_BY_PLAYER, 0, y, x, y, x, damage, type, single_grid_flags, 0, 0);
}

}  // namespace

bool launch_ball_toward(int type, int direction, int damage, int radius) {
  return ball(type, direction, damage, radius, 0);
}

bool launch_wide_ball_toward(int type, int direction, int damage, int radius) {
  // Capped before the diameter is worked out, so the two agree: radius 3 gives 40, while radius 12
  // becomes 9 and gives 100.
  radius = std::min(radius, BALL_RADIUS_MAX);
  return ball(type, direction, damage, radius, (radius + 1) * 10);
}

bool launch_balls_repeatedly(int count, int type, int direction, int damage, int radius) {
  int y, x;
  aim_point(direction, &y, &x);
  bool noticed = false;
  for (int i = 0; i < count; i++) {
    // The grid was fixed before the loop, but the target is checked again for each ball: an
    // earlier one may have killed it, and the rest must then stop at monsters.
    const uint32_t flags = ball_flags | (is_valid_target_grid(y, x) ? 0 : pf_stop_at_monster);
    if (cast_projection(PROJECTION_BY_PLAYER, std::min(radius, BALL_RADIUS_MAX), player->row, player->col, y, x,
                        damage, type, flags, 0, 0))
      noticed = true;
  }
  return noticed;
}

bool launch_arc_toward(int type, int direction, int damage, int radius, int degrees) {
  int y, x;
  aim_point(direction, &y, &x);
  return launch_shaped_projection(PROJECTION_BY_PLAYER, radius, player->row, player->col, y, x, damage, type, 0,
                                  degrees);
}

bool launch_bolt_toward(int type, int direction, int damage) {
  return aimed(type, direction, damage, AIM_DISTANCE, bolt_flags, 0);
}

bool launch_beam_toward(int type, int direction, int damage) {
  return aimed(type, direction, damage, AIM_DISTANCE, beam_flags, 0);
}

bool launch_bolt_or_beam(int percent, int type, int direction, int damage) {
  // A roll from 0 to 99 is compared, so percent 0 gives a bolt each time and 100 a beam each time.
  if (random_below(100) < percent) return launch_beam_toward(type, direction, damage);
  return launch_bolt_toward(type, direction, damage);
}

bool launch_weak_light_beam(int direction) {
  // pf_grids is added so that the beam also lights the terrain it crosses; plain beam flags cover
  // monsters only.
  return aimed(proj_weak_light, direction, roll_dice(6, 8), AIM_DISTANCE, beam_flags | pf_grids, 0);
}

bool launch_light_beam(int direction) {
  return aimed(proj_light, direction, roll_dice(10, 8), AIM_DISTANCE, beam_flags | pf_grids, 0);
}

bool launch_drain_life_bolt(int direction, int damage) {
  return launch_bolt_toward(proj_drain_life, direction, damage);
}

bool launch_stone_to_mud_beam(int direction, int damage) {
  return aimed(proj_stone_to_mud, direction, damage, AIM_DISTANCE, beam_flags | pf_grids | pf_objects, 0);
}

bool launch_door_destruction_beam(int direction) {
  // Damage is 0 because terrain and chests react to the type alone, in project_effect_on_grid and
  // project_effect_on_objects.
  return aimed(proj_destroy_doors_traps, direction, 0, AIM_DISTANCE, beam_flags | pf_grids | pf_objects, 0);
}

bool launch_trap_disarm_beam(int direction) {
  return aimed(proj_disarm_unlock, direction, 0, AIM_DISTANCE, beam_flags | pf_grids | pf_objects, 0);
}

bool launch_heal_monster_bolt(int direction, int damage) {
  return launch_bolt_toward(proj_heal_monster, direction, damage);
}

bool launch_haste_monster_bolt(int direction) {
  return launch_bolt_toward(proj_haste_monster, direction, player->char_level);
}

bool launch_slow_monster_bolt(int direction) {
  // The damage argument carries the strength of the effect: two dice with as many sides as the
  // character level, so 2 to 40 at level 20.
  return launch_bolt_toward(proj_slow_monster, direction, roll_dice(2, player->char_level));
}

bool launch_sleep_monster_bolt(int direction) {
  return launch_bolt_toward(proj_sleep_monster, direction, roll_dice(2, player->char_level));
}

bool launch_confuse_monster_bolt(int direction, int n) {
  return launch_bolt_toward(proj_confuse_monster, direction, roll_dice(2, n));
}

bool launch_polymorph_bolt(int direction) {
  return launch_bolt_toward(proj_polymorph, direction, player->char_level);
}

bool launch_clone_monster_bolt(int direction) { return launch_bolt_toward(proj_clone, direction, 0); }

bool launch_scare_monster_bolt(int direction, int damage) {
  return launch_bolt_toward(proj_scare, direction, damage);
}

bool launch_teleport_other_beam(int direction) { return launch_beam_toward(proj_teleport, direction, 100); }

bool create_doors_around_player() {
  // Only bare floor without object or monster becomes a door; project_effect_on_grid makes that
  // choice for each grid.
  return around_player(proj_make_doors, 0, pf_explode | pf_grids | pf_objects | pf_no_drawing, 0);
}

bool create_traps_around_player() {
  return around_player(proj_make_traps, 0, pf_explode | pf_grids | pf_objects | pf_no_drawing, 0);
}

bool destroy_doors_and_traps_around_player() {
  return around_player(proj_destroy_doors_traps, 0, pf_explode | pf_grids | pf_objects | pf_no_drawing, 0);
}

bool sleep_monsters_around_player() {
  // Only pf_monsters is set, so terrain and objects are left out.
  return around_player(proj_sleep_monster, roll_dice(2, player->char_level), pf_explode | pf_monsters | pf_no_drawing,
                       20);
}

bool project_on_monsters_in_view(int type, int damage) {
  bool noticed = false;
  for (int m = 1; m < monster_list_high_water; m++) {
    // Looked up anew for each index, since an earlier projection may have removed a monster; empty
    // slots give null and are skipped.
    const monster_record *monster = live_monster(m);
    if (!monster || !(grid_info[monster->row][monster->col] & GRID_CLEAR_LINE)) continue;
    if (on_monster_grid(monster->row, monster->col, type, damage)) noticed = true;
  }
  return noticed;
}

bool project_on_monsters_near_point(int y, int x, int type, int damage) {
  bool noticed = false;
  for (int m = 1; m < monster_list_high_water; m++) {
    const monster_record *monster = live_monster(m);
    if (!monster) continue;
    const int my = monster->row, mx = monster->col;
    if (grid_distance(y, x, my, mx) > AIM_DISTANCE) continue;
    // A monster standing on the point itself skips the line of sight test, so haste_monsters_near
    // includes the monster it is centred on.
    if ((my != y || mx != x) && !line_of_sight_clear(y, x, my, mx)) continue;
    if (on_monster_grid(my, mx, type, damage)) noticed = true;
  }
  return noticed;
}

bool haste_monsters_in_view() { return project_on_monsters_in_view(proj_haste_monster, player->char_level); }
bool slow_monsters_in_view(int damage) { return project_on_monsters_in_view(proj_slow_monster, damage); }
bool sleep_monsters_in_view(int damage) { return project_on_monsters_in_view(proj_sleep_monster, damage); }
bool teleport_away_evil_in_view(int damage) { return project_on_monsters_in_view(proj_teleport_evil, damage); }
bool turn_undead_in_view(int damage) { return project_on_monsters_in_view(proj_scare_undead, damage); }
bool dispel_undead_in_view(int damage) { return project_on_monsters_in_view(proj_dispel_undead, damage); }
bool dispel_evil_in_view(int damage) { return project_on_monsters_in_view(proj_dispel_evil, damage); }
bool dispel_all_in_view(int damage) { return project_on_monsters_in_view(proj_dispel_all, damage); }

bool haste_monsters_near(int m) {
  int y = player->row, x = player->col;
  // An index of 0 or less, or one whose monster is no longer live, leaves the centre at the
  // player's grid.
  if (const monster_record *monster = m > 0 ? live_monster(m) : nullptr) {
    y = monster->row;
    x = monster->col;
  }
  return project_on_monsters_near_point(y, x, proj_haste_monster, 250 + random_below(250));
}

void wake_all_and_haste_visible_monsters(int except) {
  for (int m = 1; m < monster_list_high_water; m++) {
    monster_record *monster = live_monster(m);
    if (!monster || m == except) continue;
    monster->sleep = 0;
    if (grid_info[monster->row][monster->col] & GRID_IN_VIEW) {
      // New haste is added to what is left: a monster with 30 turns ends up with 80 to 129.
      set_monster_haste_turns(m, monster->haste_turns + 50 + random_below(50), monster->visible != 0);
      if (player->health_monster == m) player->pending_redraw_flags |= redraw_monster_health;
    }
  }
}

bool project_ball_from_source(int who, int radius, int source_y, int source_x, int target_y, int target_x,
                              int damage, int type, unsigned flags, int diameter) {
  flags |= ball_flags;
  // A ball cast by the player needs the target test; one from another source gets pf_player
  // instead, so that the player can be affected.
  if (who == PROJECTION_BY_PLAYER && !is_valid_target_grid(target_y, target_x)) flags |= pf_stop_at_monster;
  if (who != PROJECTION_BY_PLAYER) flags |= pf_player;
  return cast_projection(who, std::min(radius, BALL_RADIUS_MAX), source_y, source_x, target_y, target_x, damage, type,
                         flags, 0, diameter);
}

bool explode_ball_at_grid(int who, int radius, int y, int x, int damage, int type) {
  // pf_player is passed here for every source, the player included.
  return project_ball_from_source(who, radius, y, x, y, x, damage, type, pf_start_at_target | pf_player, 0);
}

bool launch_shaped_projection(int who, int radius, int source_y, int source_x, int target_y, int target_x,
                              int damage, int type, unsigned flags, int degrees) {
  // Must come before the diameter, which may be computed from the radius. Unlike the ball helpers,
  // this one does not cap at BALL_RADIUS_MAX.
  if (radius == 0) radius = PROJECTION_MAX_RADIUS;
  int diameter = 0;
  if (degrees <= 0) {
    flags |= pf_beam | pf_monsters;
  } else if (degrees < 360) {
    flags |= pf_arc | pf_explode | pf_grids | pf_objects | pf_monsters;
    // The narrower the arc, the larger the diameter: 90 degrees or more gives 20, 60 gives 30 and
    // 10 gives 180. Below 10 degrees it follows the radius instead, so radius 4 gives 40.
    diameter = degrees >= 90 ? 20 : degrees >= 10 ? 1800 / degrees : radius * 10;
  } else {
    flags |= pf_stop_at_monster | pf_explode | pf_grids | pf_objects | pf_monsters;
  }
  if (who != PROJECTION_BY_PLAYER) flags |= pf_player;
  return cast_projection(who, radius, source_y, source_x, target_y, target_x, damage, type, flags, degrees, diameter);
}

void empty_temp_grid_list() {
  for (int i = 0; i < temp_grid_count; i++)
    grid_info[temp_grid_rows[i]][temp_grid_cols[i]] &= static_cast<uint16_t>(~GRID_TEMP);
  // Reset last, because the loop needs the count to find each marked grid; resetting it earlier
  // would leave GRID_TEMP set on them.
  temp_grid_count = 0;
}
