// The object record's constructors, the known rule, items and the start-up steps.
#include <cstring>

#include "data/startup_steps.h"
#include "data/world_records.h"
#include "object_fixture.h"

using ObjectRecord = ObjectWorld;

// The call returns the kind's cost, 10 here, and also derives state from it: a positive cost
// leaves the dagger's state at 0.
TEST_F(ObjectRecord, FillFromKindCopiesTheKindAndSetsStateFromCostAndFlags) {
  kinds[KIND_DAGGER].pval = 2;
  kinds[KIND_DAGGER].to_h = 3, kinds[KIND_DAGGER].to_d = 4, kinds[KIND_DAGGER].to_a = 5;
  kinds[KIND_DAGGER].ac = 6, kinds[KIND_DAGGER].weight = 12;
  object_record o;
  std::memset(&o, 0xA5, sizeof o);  // every field is overwritten
  EXPECT_EQ(init_object_from_kind(&o, KIND_DAGGER), 10);
  EXPECT_EQ(o.kind, KIND_DAGGER);
  EXPECT_EQ(o.tval, TVAL_SWORD);
  EXPECT_EQ(o.sval, 1);
  EXPECT_EQ(o.pval, 2);
  EXPECT_EQ(o.number, 1);
  EXPECT_EQ(o.weight, 12);
  EXPECT_EQ(o.to_hit, 3);
  EXPECT_EQ(o.to_dam, 4);
  EXPECT_EQ(o.to_ac, 5);
  EXPECT_EQ(o.armor, 6);
  EXPECT_EQ(o.dice_count, 1);
  EXPECT_EQ(o.dice_sides, 4);
  EXPECT_EQ(o.state, 0u);
  EXPECT_EQ(o.discount, 0);
  EXPECT_EQ(o.next, 0);
  EXPECT_EQ(o.carrier, 0);
  EXPECT_EQ(o.inscription, 0);
  EXPECT_EQ(o.extra_powers, 0u);

  // One record is refilled for each row, so state has to be assigned, not added to: BROKEN from
  // the junk row must be gone in the cursed row, and the potion must end at 0 right after the
  // balanced sword.
  struct {
    int kind;
    uint32_t state;
  } cases[] = {
      {KIND_JUNK, OBJECT_STATE_BROKEN},
      {KIND_CURSED_SWORD, OBJECT_STATE_CURSED},
      {KIND_BALANCED_SWORD, OBJECT_STATE_WELL_BALANCED},
      {KIND_POTION, 0},
  };
  for (const auto &c : cases) {
    init_object_from_kind(&o, c.kind);
    EXPECT_EQ(o.state, c.state) << "kind " << c.kind;
  }
  // The same kind gave state 0 in the loop above, so the cost alone makes the difference: -5 comes
  // back unclamped and the record is marked broken.
  kinds[KIND_POTION].cost = -5;
  EXPECT_EQ(init_object_from_kind(&o, KIND_POTION), -5);
  EXPECT_EQ(o.state, OBJECT_STATE_BROKEN);
}

TEST_F(ObjectRecord, KnownByTheBitOrByAnAwareEasyKnowKind) {
  object_record wand{}, easy{};
  init_object_from_kind(&wand, KIND_WAND);
  init_object_from_kind(&easy, KIND_EASY_WAND);
  EXPECT_FALSE(object_is_known(&wand));
  EXPECT_FALSE(object_is_known(&easy));
  kinds[KIND_WAND].aware = 1;
  kinds[KIND_EASY_WAND].aware = 1;
  EXPECT_FALSE(object_is_known(&wand));  // aware alone is not enough
  EXPECT_TRUE(object_is_known(&easy));
  wand.state |= OBJECT_STATE_KNOWN;
  EXPECT_TRUE(object_is_known(&wand));
}

// An item number of 0 or more is an inventory slot; a negative one is a floor object's list index
// negated, so index 7 is item -7. The first number past either range gives a null pointer.
TEST_F(ObjectRecord, ItemsNameInventorySlotsOrFloorObjects) {
  int index = place(KIND_POTION, 3, 3);
  EXPECT_EQ(object_for_item(0), &inventory_slots[0]);
  EXPECT_EQ(object_for_item(SLOT_OVERFLOW), &inventory_slots[23]);
  EXPECT_EQ(object_for_item(SLOT_FEET), &inventory_slots[35]);
  EXPECT_EQ(object_for_item(INVENTORY_SLOT_COUNT), nullptr);
  EXPECT_EQ(object_for_item(-index), &object_list[index]);
  EXPECT_EQ(object_for_item(-object_list_size), nullptr);
}

TEST_F(ObjectRecord, StartUpStepsSizeTheListByTheLimitAndEmptyTheInventory) {
  limits_record limits{};
  limits.object_list_size = 300;
  limits_record *saved = game_limits;
  // The global now points at a local, so the old pointer has to go back before the function ends.
  // EXPECT checks carry on after a failure, so the restoring line is still reached.
  game_limits = &limits;
  inventory_slots[5].kind = KIND_POTION;
  init_object_list();
  init_inventory_slots();
  EXPECT_EQ(object_list_size, 300);
  // Slot 0 counts towards the high-water mark even with no live objects.
  EXPECT_EQ(object_list_high_water, 1);
  EXPECT_EQ(live_object_count, 0);
  EXPECT_EQ(object_list[299].kind, 0);
  EXPECT_EQ(inventory_slots[5].kind, 0);
  free_object_list();
  free_inventory_slots();
  EXPECT_EQ(object_list, nullptr);
  EXPECT_EQ(object_list_size, 0);
  game_limits = saved;
}
