// The worn objects as the player code reads them from the inventory's equipment slots.
#include <cstring>

#include "data/flag_names.h"
#include "data/object_records.h"
#include "objects/object.h"
#include "player/equipment_view.h"
#include "player_fixture.h"

namespace {

class WornObjects : public PlayerTest {
 public:
  object_kind kinds[4]{};
  artifact_record artifacts[2]{};
  ego_item_record egos[2]{};
  flavor_record flavors[2]{};

  void SetUp() override {
    PlayerTest::SetUp();
    std::memset(inventory_slots, 0, sizeof inventory_slots);
    limits.object_kind_count = 4;
    limits.artifact_count = 2;
    limits.ego_item_count = 2;
    limits.flavor_count = 2;
    object_kind_array = kinds;
    artifact_array = artifacts;
    ego_item_array = egos;
    flavor_array = flavors;
    // 1: a ring of strength with a flavor; 2: an EASY_KNOW amulet; 3: a sword.
    kinds[1] = object_kind{};
    kinds[1].tval = 45, kinds[1].flags[0] = TR1_STR, kinds[1].display_attr = C_RED;
    kinds[1].display_char = '=', kinds[1].flavor = 1;
    flavors[1].display_attr = C_GREEN, flavors[1].display_char = '*';
    kinds[2].tval = 40, kinds[2].flags[2] = TR3_EASY_KNOW | TR3_FREE_ACT, kinds[2].aware = 1;
    kinds[2].display_attr = C_ORANGE, kinds[2].display_char = '"';
    kinds[3].tval = 23, kinds[3].flags[2] = TR3_SHOW_MODS, kinds[3].display_attr = C_WHITE;
    kinds[3].display_char = '|';
    artifacts[1].flags[1] = TR2_RES_FIRE;
    egos[1].flags[2] = TR3_BLESSED;
  }
  void TearDown() override {
    std::memset(inventory_slots, 0, sizeof inventory_slots);
    object_kind_array = nullptr;
    artifact_array = nullptr;
    ego_item_array = nullptr;
    flavor_array = nullptr;
    PlayerTest::TearDown();
  }

  static object_record object(int kind, uint8_t tval) {
    object_record o{};
    o.kind = static_cast<int16_t>(kind);
    o.tval = tval;
    o.number = 1;
    return o;
  }
};

TEST_F(WornObjects, SlotsShowTheirObjects) {
  equipment_slot_view v;
  EXPECT_FALSE(view_worn_object(SLOT_LEFT_RING, &v));
  EXPECT_FALSE(view_worn_object(3, &v));  // a pack slot

  object_record ring = object(1, 45);
  ring.pval = 2;
  ring.to_ac = 3;
  ring.state = OBJECT_STATE_KNOWN;
  inventory_slots[SLOT_LEFT_RING] = ring;
  ASSERT_TRUE(view_worn_object(SLOT_LEFT_RING, &v));
  EXPECT_EQ(v.pval, 2);
  EXPECT_EQ(v.to_ac, 3);
  EXPECT_TRUE(v.known);
  EXPECT_EQ(v.flags[0], TR1_STR);
  EXPECT_EQ(v.symbol_attr, C_GREEN);  // the flavor's glyph
  EXPECT_EQ(v.symbol_char, '*');

  // An amulet of an aware EASY_KNOW kind counts as known without its known bit.
  inventory_slots[SLOT_NECK] = object(2, 40);
  ASSERT_TRUE(view_worn_object(SLOT_NECK, &v));
  EXPECT_TRUE(v.known);
  EXPECT_EQ(v.symbol_char, '"');

  // An artifact has its own words in place of its kind's; an ego adds its words; a base
  // resistance gives its ignore flag.
  object_record sword = object(3, 23);
  sword.artifact = 1;
  sword.ego = 1;
  inventory_slots[SLOT_WEAPON] = sword;
  ASSERT_TRUE(view_worn_object(SLOT_WEAPON, &v));
  EXPECT_FALSE(v.known);
  EXPECT_TRUE(v.artifact);
  EXPECT_EQ(v.flags[1], TR2_RES_FIRE);
  EXPECT_EQ(v.flags[2], TR3_BLESSED | TR3_IGNORE_FIRE);

  // A kind outside the loaded array is no object.
  inventory_slots[SLOT_FEET] = object(9, 30);
  EXPECT_FALSE(view_worn_object(SLOT_FEET, &v));
}

TEST_F(WornObjects, BonusesAndSidebarFollowTheInventory) {
  object_record ring = object(1, 45);
  ring.pval = 3;
  inventory_slots[SLOT_RIGHT_RING] = ring;
  inventory_slots[SLOT_NECK] = object(2, 40);
  calc_bonuses();
  EXPECT_EQ(player->stat_shown[STAT_STR], 13);
  EXPECT_TRUE(player->free_action);
  player->pending_redraw_flags = redraw_equipment_symbols;
  process_redraw_flags();
  EXPECT_EQ(screen_text(7, 0, 12), "   *\"");  // right ring, then neck
}

}  // namespace
