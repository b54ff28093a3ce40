// The placement routines behind the hooks of level generation, the commands and the game
// loop.
#include "objects/place_links.h"

#include "commands/command_links.h"
#include "dungeon/level_links.h"
#include "game/game_links.h"
#include "objects/floor_pile.h"
#include "objects/place_objects.h"
#include "objects/place_terrain.h"

namespace {

void drop_near_grid(object_record *object, int break_chance, int row, int col) {
  drop_object_nearby(object, break_chance, row, col);
}

}  // namespace

void link_object_placement() {
  dungeon_links.place_random_object = place_random_object;
  dungeon_links.place_random_gold = place_random_gold;
  dungeon_links.place_quest_artifact = place_quest_artifact;
  dungeon_links.place_hidden_trap = place_hidden_trap;
  dungeon_links.place_random_door = place_random_door;
  command_links.reveal_hidden_trap = reveal_hidden_trap;
  game_links.drop_object_nearby = drop_near_grid;
}
