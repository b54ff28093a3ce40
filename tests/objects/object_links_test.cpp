// What the level and the player code see of objects through their links.
#include "data/world_records.h"
#include "dungeon/level_links.h"
#include "object_fixture.h"
#include "player/player_links.h"

class ObjectLinks : public ObjectWorld {
 protected:
  void SetUp() override {
    ObjectWorld::SetUp();
    saved_player_links = player_links;
    link_objects();
  }
  void TearDown() override {
    reset_dungeon_links();
    player_links = saved_player_links;
    ObjectWorld::TearDown();
  }
  player_links_record saved_player_links;
};

TEST_F(ObjectLinks, TheLevelSeesFloorPilesAndTheirMarks) {
  kinds[KIND_WAND].aware = 1;
  kinds[KIND_WAND].pickup_state = KIND_SQUELCH;
  int quest = place(KIND_WAND, 3, 3), wand = place(KIND_WAND, 3, 3);
  object_list[quest].state |= OBJECT_STATE_QUEST_ITEM;
  level_object_view view{};
  ASSERT_TRUE(dungeon_links.view_object(static_cast<int16_t>(wand), &view));
  EXPECT_EQ(view.kind, KIND_WAND);
  EXPECT_EQ(view.next, quest);
  EXPECT_FALSE(view.marked);
  EXPECT_TRUE(view.shows_squelch_mark);
  dungeon_links.mark_object(static_cast<int16_t>(wand), true);
  EXPECT_EQ(object_list[wand].marked, 1);
  ASSERT_TRUE(dungeon_links.view_object(static_cast<int16_t>(quest), &view));
  EXPECT_FALSE(view.shows_squelch_mark);  // a quest item never shows it
  EXPECT_FALSE(dungeon_links.view_object(0, &view));
  EXPECT_FALSE(dungeon_links.view_object(static_cast<int16_t>(object_list_size), &view));

  EXPECT_FALSE(dungeon_links.object_list_full());
  object_list_high_water = static_cast<int16_t>(object_list_size);
  EXPECT_TRUE(dungeon_links.object_list_full());
  object_list_high_water = 3;
  dungeon_links.delete_grid_objects(3, 3);
  EXPECT_EQ(live_object_count, 0);
}

TEST_F(ObjectLinks, ThePlayerSeesTheWornObjects) {
  flavor_record flavors[3] = {};
  flavors[2].display_attr = 7, flavors[2].display_char = '=';
  flavor_record *saved_flavors = flavor_array;
  flavor_array = flavors;
  limits.flavor_count = 3;
  kinds[KIND_RING].flavor = 2;
  kinds[KIND_DAGGER].display_attr = 4, kinds[KIND_DAGGER].display_char = '|';

  init_object_from_kind(&inventory_slots[SLOT_WEAPON], KIND_DAGGER);
  inventory_slots[SLOT_WEAPON].to_hit = 3;
  inventory_slots[SLOT_WEAPON].state |= OBJECT_STATE_KNOWN;
  init_object_from_kind(&inventory_slots[SLOT_LEFT_RING], KIND_RING);
  inventory_slots[SLOT_LEFT_RING].pval = 2;
  init_object_from_kind(&inventory_slots[0], KIND_POTION);

  equipment_slot_view view{};
  ASSERT_TRUE(player_links.view_equipment_slot(SLOT_WEAPON, &view));
  EXPECT_EQ(view.kind, KIND_DAGGER);
  EXPECT_EQ(view.to_hit, 3);
  EXPECT_TRUE(view.known);
  EXPECT_EQ(view.symbol_attr, 4);
  EXPECT_EQ(view.symbol_char, '|');
  ASSERT_TRUE(player_links.view_equipment_slot(SLOT_LEFT_RING, &view));
  EXPECT_EQ(view.pval, 2);
  EXPECT_FALSE(view.known);
  EXPECT_EQ(view.flags[0], kinds[KIND_RING].flags[0]);  // flags whether known or not
  EXPECT_EQ(view.symbol_attr, 7);
  EXPECT_EQ(view.symbol_char, '=');
  EXPECT_FALSE(player_links.view_equipment_slot(SLOT_BODY, &view));  // empty
  EXPECT_FALSE(player_links.view_equipment_slot(0, &view));          // a pack slot

  flavor_array = saved_flavors;
}
