// Teleportation of the player and of monsters: away by a distance, to a point, and (the
// player) to another level.
#pragma once

// The monster in slot m goes to a random open grid about distance away (nothing for an empty
// slot). The range doubles while no grid is found; a level with no grid at all leaves it.
void teleport_monster_away(int m, int distance);
// The player goes to random empty floor (outside vaults) about distance away; a level with no
// such grid leaves the player where they are.
void teleport_player_away(int distance);
// The player goes to the empty floor grid nearest a point that random draws find.
void teleport_player_to_grid(int y, int x);
// The monster on (my, mx) goes to an open grid near (y, x).
void teleport_monster_to_grid(int my, int mx, int y, int x);
// Through the ceiling or the floor; own_action when the player chose it (a quest may end).
void teleport_player_level(bool own_action);

// The farthest a monster is teleported in one search.
constexpr int MONSTER_TELEPORT_RANGE_MAX = 200;
