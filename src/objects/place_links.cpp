// The placement routines behind the hooks of level generation.
#include "objects/place_links.h"

#include "dungeon/level_links.h"
#include "objects/place_objects.h"
#include "objects/place_terrain.h"

void link_object_placement() {
  dungeon_links.place_random_object = place_random_object;
  dungeon_links.place_random_gold = place_random_gold;
  dungeon_links.place_quest_artifact = place_quest_artifact;
}
