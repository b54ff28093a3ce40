// The rooms of a classic level: simple, overlapping, cross-shaped and inner rooms, vaults
// stamped from the vault templates, and irregular starburst rooms; and the small placement
// routines the builders share. Every builder takes the room's centre and returns false when
// the room could not be built (nothing of it is then recorded).
#pragma once

// Room types.
enum room_type {
  ROOM_SIMPLE = 1,
  ROOM_OVERLAPPING = 2,
  ROOM_CROSS = 3,
  ROOM_INNER = 4,
  ROOM_MONSTER_ROOM = 5,
  ROOM_MONSTER_NEST = 6,
  ROOM_LESSER_VAULT = 7,
  ROOM_GREATER_VAULT = 8,
  ROOM_QUEST_VAULT = 9,
  ROOM_SMALL_STARBURST = 10,
  ROOM_LARGE_STARBURST = 11,
};

// Whether a room at this depth is lit.
bool room_is_lit(int depth);

bool build_simple_room(int y, int x);
bool build_overlapping_rooms(int y, int x);
bool build_cross_room(int y, int x);
bool build_inner_room(int y, int x);
bool build_lesser_vault(int y, int x);
bool build_greater_vault(int y, int x);
bool build_quest_vault(int y, int x);
bool build_starburst_room(bool large, int y, int x);

// Lays terrain (1 floor or 56 granite mostly) over an irregular starburst within the box;
// false when the box does not fit.
bool fill_starburst_area(int y1, int x1, int y2, int x2, bool lit, int code, bool circles_allowed);
// Codes a starburst only lays over floor: traps, doors, rubble and stairs.
bool terrain_kept_by_starburst(int code);
// The direction of a grid seen from a centre, in units of 2 degrees counter-clockwise from
// east (0 east, 45 north, 90 west, 135 south; 255 at the centre), for row and column
// differences within -20..20 (the arc angle table of the projection engine).
int arc_angle_at(int dy, int dx);

// Placement routines.
void mark_room_rect(int y1, int x1, int y2, int x2, bool lit);
void fill_rect_terrain(int y1, int x1, int y2, int x2, int code);
void outline_rect_terrain(int y1, int x1, int y2, int x2, int code);
void draw_plus_terrain(int y1, int x1, int y2, int x2, int code);
void place_random_side_opening(int code, int y1, int x1, int y2, int x2);
void place_vault_guardians(int n, int y, int x);
void sprinkle_vault_loot(int n, int y, int x);
void try_place_trap_near(int y, int x, int dy, int dx);
void place_traps_near(int n, int y, int x, int dy, int dx);
// Whether every grid of the rectangle (whole) or of its outline has the code.
bool rect_terrain_matches(int y1, int y2, int x1, int x2, bool whole, int code);
