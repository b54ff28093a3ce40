// What the level code sees of objects through its links.
#include "dungeon/level_links.h"
#include "object_fixture.h"

// Checks the object side's answers to the level code on top of the ObjectWorld fixture. The links
// are set after the world is built and reset before it is torn down, so they do not outlast the
// arrays they read.
class ObjectLinks : public ObjectWorld {
 protected:
  void SetUp() override {
    ObjectWorld::SetUp();
    link_objects();
  }
  void TearDown() override {
    reset_dungeon_links();
    ObjectWorld::TearDown();
  }
};

TEST_F(ObjectLinks, TheLevelSeesFloorPilesAndTheirMarks) {
  kinds[KIND_WAND].aware = 1;
  kinds[KIND_WAND].pickup_state = KIND_SQUELCH;
  // place puts objects at the front, so the wand heads the pile and the quest item follows. Both
  // are of the same squelched kind, which leaves the quest bit as the only difference.
  int quest = place(KIND_WAND, 3, 3), wand = place(KIND_WAND, 3, 3);
  object_list[quest].state |= OBJECT_STATE_QUEST_ITEM;
  level_object_view view{};
  ASSERT_TRUE(view_level_object(static_cast<int16_t>(wand), &view));
  EXPECT_EQ(view.kind, KIND_WAND);
  EXPECT_EQ(view.next, quest);
  EXPECT_FALSE(view.marked);
  EXPECT_TRUE(view.shows_squelch_mark);
  mark_level_object(static_cast<int16_t>(wand), true);
  EXPECT_EQ(object_list[wand].marked, 1);
  ASSERT_TRUE(view_level_object(static_cast<int16_t>(quest), &view));
  EXPECT_FALSE(view.shows_squelch_mark);  // a quest item never shows it
  EXPECT_FALSE(view_level_object(0, &view));
  EXPECT_FALSE(view_level_object(static_cast<int16_t>(object_list_size), &view));

  EXPECT_FALSE(object_list_is_full());
  // Raising the mark to the capacity makes the list count as full without filling it.
  object_list_high_water = static_cast<int16_t>(object_list_size);
  EXPECT_TRUE(object_list_is_full());
  // Slots 1 and 2 are in use, so 3 is the true mark, put back before the pile is deleted.
  object_list_high_water = 3;
  delete_grid_pile(3, 3);
  EXPECT_EQ(live_object_count, 0);
}
