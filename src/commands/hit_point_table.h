// Rerolling the character's hit-point table in play (the debug command and nexus use it).
#pragma once

// Rolls the per-level hit points anew with the character's hit die until their total at level
// 50 lies in the usual band (a bounded number of tries, the last roll kept), then brings the
// hit points and their displays up to date.
void reroll_hit_point_table();
