// Launch helpers: the player's aimed effects (towards a direction, or the target for 5), the
// effects around the player, on every monster in view or near a point, and balls burst at a
// grid, each turned into one cast_projection with the right source, target, radius and flags.
// Every helper returns whether the player noticed anything (the OR of its projections).
#pragma once

// --- Aimed by the player (direction 1-9; 5 aims at the target when it is valid) ----------
bool launch_ball_toward(int type, int direction, int damage, int radius);
bool launch_wide_ball_toward(int type, int direction, int damage, int radius);
bool launch_balls_repeatedly(int count, int type, int direction, int damage, int radius);
bool launch_arc_toward(int type, int direction, int damage, int radius, int degrees);
bool launch_bolt_toward(int type, int direction, int damage);
bool launch_beam_toward(int type, int direction, int damage);
// A beam with chance percent in 100, else a bolt.
bool launch_bolt_or_beam(int percent, int type, int direction, int damage);
bool launch_weak_light_beam(int direction);
bool launch_light_beam(int direction);
bool launch_drain_life_bolt(int direction, int damage);
bool launch_stone_to_mud_beam(int direction, int damage);
bool launch_door_destruction_beam(int direction);
bool launch_trap_disarm_beam(int direction);
bool launch_heal_monster_bolt(int direction, int damage);
bool launch_haste_monster_bolt(int direction);
bool launch_slow_monster_bolt(int direction);
bool launch_sleep_monster_bolt(int direction);
bool launch_confuse_monster_bolt(int direction, int n);
bool launch_polymorph_bolt(int direction);
bool launch_clone_monster_bolt(int direction);
bool launch_scare_monster_bolt(int direction, int damage);
bool launch_teleport_other_beam(int direction);

// --- Around the player (radius 1) ------------------------------------------------------------
bool create_doors_around_player();
bool create_traps_around_player();
bool destroy_doors_and_traps_around_player();
bool sleep_monsters_around_player();

// --- On many monsters, each by its own projection ----------------------------------------------
// Every monster on a grid in the player's clear line of sight.
bool project_on_monsters_in_view(int type, int damage);
// Every monster within 20 grids of the point that stands on it or in its line of sight.
bool project_on_monsters_near_point(int y, int x, int type, int damage);
bool haste_monsters_in_view();
bool slow_monsters_in_view(int damage);
bool sleep_monsters_in_view(int damage);
bool teleport_away_evil_in_view(int damage);
bool turn_undead_in_view(int damage);
bool dispel_undead_in_view(int damage);
bool dispel_evil_in_view(int damage);
bool dispel_all_in_view(int damage);
// Hastes the monsters near a monster (the player's grid for 0 or less).
bool haste_monsters_near(int m);
// Wakes every monster but one; those in the player's view are hasted.
void wake_all_and_haste_visible_monsters(int except);

// --- Balls from a source or at a grid --------------------------------------------------------
// who: -1 the player, 0 nobody, else a monster; the player is hit unless the player cast it.
bool project_ball_from_source(int who, int radius, int source_y, int source_x, int target_y, int target_x,
                              int damage, int type, unsigned flags, int diameter);
// A ball that bursts at a grid without flying (thrown potions, exploding traps and monsters).
bool explode_ball_at_grid(int who, int radius, int y, int x, int damage, int type);
// A beam (degrees 0 or less), an arc (1-359) or a ball (360 or more) from a source.
bool launch_shaped_projection(int who, int radius, int source_y, int source_x, int target_y, int target_x,
                              int damage, int type, unsigned flags, int degrees);

// Unmarks and empties the temporary grid list.
void empty_temp_grid_list();
