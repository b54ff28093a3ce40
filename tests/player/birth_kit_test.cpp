// The starting kit on the shipped data.
#include <string>
#include <vector>

#include "birth_fixture.h"
#include "data/object_records.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "player/birth.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/random_sequence.h"

namespace {

struct carried_item {
  int tval, sval, number, timeout;
};

// What the pack holds, in its order.
std::vector<carried_item> carried() {
  std::vector<carried_item> items;
  // Only pack slots are scanned, so worn items are left out. Empty slots (kind 0) are skipped,
  // which makes an index in the result a position among the held items, not a slot number.
  for (int slot = 0; slot < INVENTORY_PACK_SLOTS; slot++) {
    const object_record &o = inventory_slots[slot];
    if (o.kind) items.push_back({o.tval, o.sval, o.number, o.timeout});
  }
  return items;
}

// An object's name as the kit's messages give it.
std::string full_name(const object_record &object) {
  char name[160];
  build_object_name(name, sizeof name, &object, true, 3);
  return name;
}

class birth_kit_test : public birth_test {
protected:
  // The data is loaded once and shared by all tests of the suite, so a test that changes it must
  // have the change undone.
  static void SetUpTestSuite() { data = new shipped_data; }
  static void TearDownTestSuite() {
    delete data;
    data = nullptr;
  }
  birth_kit_test() {
    for (object_record &slot : inventory_slots) clear_object_record(&slot);
    // Turning quick mode off and starting from a fixed seed keeps an earlier test's generator
    // state from affecting the draws.
    random_quick_mode = false;
    start_random_sequence(61);
    // Only the first two start items of class 0 are saved; a test that edits other entries must
    // restore them itself.
    saved_kit = p_class_array[0].start_items[0];
    saved_second = p_class_array[0].start_items[1];
  }
  ~birth_kit_test() override {
    // This destructor runs before the base one and before the suite deletes the data, so the array
    // is still there to write to.
    p_class_array[0].start_items[0] = saved_kit;
    p_class_array[0].start_items[1] = saved_second;
    for (object_record &slot : inventory_slots) clear_object_record(&slot);
  }
  static shipped_data *data;
  class_start_item saved_kit{}, saved_second{};
};
shipped_data *birth_kit_test::data;

TEST_F(birth_kit_test, the_kit_is_worn_or_carried_and_known) {
  player->player_class = 0;  // a sword, soft armor, a sling and 15-25 shots
  give_starting_equipment();
  const object_record &weapon = inventory_slots[SLOT_WEAPON];
  ASSERT_NE(weapon.kind, 0);
  EXPECT_EQ(weapon.tval, 23);
  EXPECT_EQ(weapon.number, 1);
  EXPECT_TRUE(object_kind_array[weapon.kind].aware);
  EXPECT_TRUE(object_is_known(&weapon));
  EXPECT_EQ(inventory_slots[SLOT_BODY].tval, 36);
  EXPECT_EQ(inventory_slots[SLOT_BOW].tval, 19);
  EXPECT_EQ(player->equipment_count, 3);
  const object_record &shots = inventory_slots[0];
  // The fixture zeroed the player, so the total is the kit alone. A stack counts its weight once
  // per piece: 20 shots add 20 times the weight of one.
  EXPECT_EQ(player->total_weight, weapon.weight + inventory_slots[SLOT_BODY].weight + inventory_slots[SLOT_BOW].weight +
                                      shots.weight * shots.number);
  const std::vector<carried_item> pack = carried();
  ASSERT_EQ(pack.size(), 1u);
  EXPECT_EQ(pack[0].tval, 16);
  EXPECT_GE(pack[0].number, 15);
  EXPECT_LE(pack[0].number, 25);
  // The list is oldest first, so it also checks the order of wearing: weapon, body armor, then
  // sling.
  const std::vector<std::string> said = messages(3);
  EXPECT_EQ(said[0], full_name(weapon) + "(a)を打撃用に装備した。");
  EXPECT_EQ(said[1], full_name(inventory_slots[SLOT_BODY]) + "(g)を装備した。");
  EXPECT_EQ(said[2], full_name(inventory_slots[SLOT_BOW]) + "(b)を射撃用に装備した。");
  EXPECT_TRUE(player->pending_update_flags & update_bonuses);
}

TEST_F(birth_kit_test, food_and_torches) {
  // The amounts are random, so the ranges are checked over thirty rounds.
  for (int i = 0; i < 30; i++) {
    for (object_record &slot : inventory_slots) clear_object_record(&slot);
    // Clearing the slots does not touch this counter, so it is reset by hand to match the empty
    // pack.
    player->pack_count = 0;
    give_starting_food_and_torches();
    const std::vector<carried_item> pack = carried();
    ASSERT_EQ(pack.size(), 2u);
    EXPECT_EQ(pack[0].tval, 80);
    EXPECT_EQ(pack[0].sval, 35);
    EXPECT_GE(pack[0].number, 3);
    EXPECT_LE(pack[0].number, 7);
    EXPECT_EQ(pack[1].tval, 39);
    EXPECT_GE(pack[1].number, 3);
    EXPECT_LE(pack[1].number, 7);
    EXPECT_GE(pack[1].timeout, 1500);
    EXPECT_LE(pack[1].timeout, 3500);
    // Together with the limits above this leaves five values: 1500, 2000, 2500, 3000 and 3500.
    EXPECT_EQ(pack[1].timeout % 500, 0);
  }
}

TEST_F(birth_kit_test, a_missing_kind_is_skipped_and_a_taken_slot_sends_the_item_to_the_pack) {
  player->player_class = 0;
  p_class_array[0].start_items[0].sval = 250;  // no such sword
  // This entry replaces the armor and comes before the class's own sling, so it is the first to
  // reach the bow slot.
  p_class_array[0].start_items[1] = {19, 2, 1, 1};  // a second sling
  give_starting_equipment();
  EXPECT_EQ(inventory_slots[SLOT_WEAPON].kind, 0);
  EXPECT_EQ(inventory_slots[SLOT_BOW].tval, 19);
  // Only one sling is worn: the sword's kind is missing and the armor's entry was overwritten.
  EXPECT_EQ(player->equipment_count, 1);
  const std::vector<carried_item> pack = carried();
  ASSERT_EQ(pack.size(), 2u);
  EXPECT_EQ(pack[0].tval, 19);  // the sling that found its slot taken, and the shots
  EXPECT_EQ(pack[1].tval, 16);
  // The quoted text says that there is no item; the skipped sword must not leave such a message
  // among the latest three.
  for (const std::string &m : messages(3)) EXPECT_EQ(m.find("アイテムがない"), std::string::npos);
}

}  // namespace
