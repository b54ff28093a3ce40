// Start-up gives the level code the placement routines.
#include <gtest/gtest.h>

#include "data/startup_steps.h"
#include "dungeon/level_links.h"
#include "game/game_links.h"
#include "objects/object.h"
#include "objects/place_objects.h"

TEST(PlaceLinks, TheObjectListStartUpStepFillsThePlacementHooks) {
  reset_dungeon_links();
  reset_game_links();
  init_object_list();
  EXPECT_EQ(dungeon_links.place_random_object, &place_random_object);
  EXPECT_EQ(dungeon_links.place_random_gold, &place_random_gold);
  EXPECT_EQ(dungeon_links.place_quest_artifact, &place_quest_artifact);
  // The object list's own link for the level code.
  EXPECT_NE(dungeon_links.object_list_full, nullptr);
  free_object_list();
  reset_dungeon_links();
  reset_game_links();
}
