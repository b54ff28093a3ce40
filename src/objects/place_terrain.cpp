// Traps and doors on the level.
#include "objects/place_terrain.h"

#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "player/player.h"
#include "support/random.h"
#include "town/quest_lookup.h"

namespace {

// The trap drawn for a themed level must not be this one (it would undo the theme).
constexpr int TRAP_REFUSED_ON_THEMED_LEVEL = 20;
// Level feelings from this value up belong to themed levels.
constexpr int THEMED_LEVEL_FEELING = 11;

// A trap door would let the player leave a quest level or fall below the deepest level.
bool trap_door_refused() {
  if (player->level_number >= DEEPEST_LEVEL_NUMBER) return true;
  return quest_type_at_level(player->level_number) != 0;
}

// Doors are placed only inside the level's arrays.
void set_door(int y, int x, int code) {
  if (grid_in_bounds(y, x)) set_grid_terrain(y, x, code);
}

}  // namespace

void reveal_hidden_trap(int y, int x) {
  if (!grid_in_bounds(y, x) || grid_terrain[y][x] != TERRAIN_HIDDEN_TRAP) return;
  const bool no_trap_door = trap_door_refused();
  const bool themed = level_feeling >= THEMED_LEVEL_FEELING;
  // At most two of the seventeen traps are refused, so the draw ends at once in practice;
  // the bound only guards against a generator gone wrong.
  int trap = TERRAIN_TRAP_FIRST;
  for (int tries = 0; tries < 1000; tries++) {
    int drawn = TERRAIN_TRAP_FIRST + random_below(TERRAIN_TRAP_LAST - TERRAIN_TRAP_FIRST + 1);
    if (drawn == TERRAIN_TRAP_DOOR && no_trap_door) continue;
    if (drawn == TRAP_REFUSED_ON_THEMED_LEVEL && themed) continue;
    trap = drawn;
    break;
  }
  set_grid_terrain(y, x, trap);
}

void place_hidden_trap(int y, int x) {
  if (!grid_in_bounds(y, x)) return;
  if (grid_terrain[y][x] != TERRAIN_FLOOR || grid_object[y][x] != 0 || grid_monster[y][x] != 0) return;
  set_grid_terrain(y, x, TERRAIN_HIDDEN_TRAP);
}

void place_secret_door(int y, int x) { set_door(y, x, TERRAIN_SECRET_DOOR); }

void place_closed_door(int y, int x) {
  int draw = random_below(400);
  if (draw < 300) {
    set_door(y, x, TERRAIN_CLOSED_DOOR);
  } else if (draw == 399) {
    set_door(y, x, TERRAIN_STUCK_DOOR_FIRST + random_below(8));
  } else {
    set_door(y, x, TERRAIN_LOCKED_DOOR_FIRST + random_below(7));
  }
}

void place_random_door(int y, int x) {
  int draw = random_below(1000);
  if (draw < 300) {
    set_door(y, x, TERRAIN_OPEN_DOOR);
  } else if (draw < 400) {
    set_door(y, x, TERRAIN_BROKEN_DOOR);
  } else if (draw < 600) {
    place_secret_door(y, x);
  } else {
    place_closed_door(y, x);
  }
}
