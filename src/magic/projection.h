// The projection engine: every bolt, beam, ball, arc, breath and area effect of the player
// and of the monsters goes through cast_projection, which finds the grids it affects and the
// damage at each, draws its flight and its blast, and applies the effect routines of
// projection_effects.h in a fixed order: grids, objects, monsters, the player.
//
// A projection is described by its projection_type (what it does) and its projection_flags
// (its shape, the rules of its path and what it touches).
#pragma once

#include <cstdint>

#include "dungeon/projection_path.h"

// What a projection does. Numbers not listed do nothing anywhere.
enum projection_type : int {
  proj_arrow = 2,
  proj_magic_missile = 3,
  proj_mana = 4,
  proj_holy_orb = 5,
  proj_weak_light = 6,
  proj_weak_dark = 7,
  proj_water = 8,
  proj_plasma = 9,
  proj_meteor = 10,
  proj_ice = 11,
  proj_gravity = 12,
  proj_inertia = 13,
  proj_force = 14,
  proj_time = 15,
  proj_acid = 16,
  proj_electricity = 17,
  proj_fire = 18,
  proj_cold = 19,
  proj_poison = 20,
  proj_light = 22,
  proj_dark = 23,
  proj_confusion = 25,
  proj_sound = 26,
  proj_shards = 27,
  proj_nexus = 28,
  proj_nether = 29,
  proj_chaos = 30,
  proj_disenchantment = 31,
  proj_stone_to_mud = 33,
  proj_destroy_doors_traps = 34,
  proj_disarm_unlock = 35,
  proj_make_doors = 37,
  proj_make_traps = 38,
  proj_teleport_undead = 41,
  proj_teleport_evil = 42,
  proj_teleport = 43,
  proj_scare_undead = 44,
  proj_scare_evil = 45,
  proj_scare = 46,
  proj_dispel_undead = 47,
  proj_dispel_evil = 48,
  proj_dispel_all = 49,
  proj_trap_alarm = 50,
  proj_clone = 51,
  proj_polymorph = 52,
  proj_heal_monster = 53,
  proj_haste_monster = 54,
  proj_slow_monster = 55,
  proj_confuse_monster = 56,
  proj_sleep_monster = 57,
  proj_drain_life = 58,
  proj_spores = 59,
  proj_identify = 60,
};

// The shape and targets of a projection (pf_adjacent_walls, pf_through_walls,
// pf_stop_at_monster, pf_past_target and pf_note_monsters come with the path tracer).
constexpr uint32_t pf_beam = 0x1;             // every path grid, at full damage; never bursts
constexpr uint32_t pf_arc = 0x2;              // a cone from the source, degrees wide
constexpr uint32_t pf_explode = 0x40;         // bursts where the path ends
constexpr uint32_t pf_grids = 0x800;          // acts on the grids
constexpr uint32_t pf_objects = 0x1000;       // acts on the floor piles
constexpr uint32_t pf_monsters = 0x2000;      // acts on the monsters
constexpr uint32_t pf_player = 0x4000;        // acts on the player
constexpr uint32_t pf_no_drawing = 0x40000;   // draws nothing
constexpr uint32_t pf_keep_blast_drawn = 0x80000;
constexpr uint32_t pf_start_at_target = 0x400000;  // no path: the target is the centre

// Who casts: the player, or nobody (a trap or other effect without a monster).
constexpr int PROJECTION_BY_PLAYER = -1;
constexpr int PROJECTION_BY_NOBODY = 0;

constexpr int PROJECTION_MAX_RADIUS = 20;
constexpr int PROJECTION_BLAST_MAX = 255;

// The grids one projection affects, each with its distance from the centre, the damage by
// distance, and the path its flight took (for the drawing).
struct projection_blast_list {
  int count;
  uint8_t row[PROJECTION_BLAST_MAX], col[PROJECTION_BLAST_MAX], distance[PROJECTION_BLAST_MAX];
  int path_count;
  int path[PROJECTION_MAX_RADIUS];  // grid keys, in flight order
  int centre_row, centre_col;
  int32_t damage[PROJECTION_MAX_RADIUS + 1];  // projection_damage_table: by distance 0-20
};

// What the monster effects of the latest projection hit; reset by each projection that acts
// on monsters.
struct projection_hit_record {
  int32_t monsters_hit;
  uint8_t last_row, last_col;  // the grid of the last monster hit
  int32_t unseen_deaths;
};
extern projection_hit_record projection_hits;

// The direction (in units of 2 degrees counter-clockwise from east, 0-179; 255 at the centre)
// of the grid (row difference + 20, column difference + 20) seen from a centre.
extern const uint8_t projection_angle_table[41][41];

// Casts a projection; true when the player noticed anything. who: PROJECTION_BY_PLAYER, or
// the casting monster's index (its own grid is never affected), or PROJECTION_BY_NOBODY.
// radius 0-20: the blast radius, or for a path without pf_explode its range (0 = 20).
// degrees: the width of an arc; diameter: 0 for the plain fall-off, else the fall-off factor
// (its low byte).
bool cast_projection(int who, int radius, int y1, int x1, int y2, int x2, int damage, int type, uint32_t flags,
                     int degrees, int diameter);

// The grids and damages cast_projection would affect, without drawing or acting; flags as
// cast_projection adjusts them (stone to mud and door destruction reach walls).
void plan_projection(projection_blast_list *blast, int radius, int y1, int x1, int y2, int x2, int damage,
                     int type, uint32_t flags, int degrees, int diameter);
