// Projection paths: the grids a bolt, beam, ball, arrow or thrown object passes, traced over
// the view table so that what the player can see and what a projection can reach agree; the
// test whether a projection from one grid reaches another; and a random grid near a point
// and in its line of sight.
#pragma once

#include <cstdint>

// Projection flag bits that shape a path.
constexpr uint32_t pf_adjacent_walls = 0x80;
constexpr uint32_t pf_through_walls = 0x100;
constexpr uint32_t pf_stop_at_monster = 0x200000;
constexpr uint32_t pf_past_target = 0x800000;
constexpr uint32_t pf_note_monsters = 0x1000000;

// Fills path (room for at least range grid keys, in travel order, without the start) and
// returns the number of grids; the negative of it when pf_note_monsters was given and the
// path crossed an occupied grid other than the target; 0 when range <= 0, the target is the
// start, or no path exists. On return (*y2, *x2) is the last grid of the path (a target
// beyond distance 20 is first moved closer along the same line).
int trace_projection_path(int *path, int range, int y1, int x1, int *y2, int *x2, uint32_t flags);
// 0 when a projection from the first grid does not arrive at the second; 2 when it arrives,
// flags include pf_stop_at_monster or pf_note_monsters and the path was clean; else 1.
int projection_reaches(int y1, int x1, int y2, int x2, uint32_t flags);
// A random grid within d of (cy, cx), in the level's interior and in its line of sight.
void pick_nearby_grid_in_los(int *y, int *x, int cy, int cx, int d);
