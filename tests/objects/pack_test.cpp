// Pack management: quantities, carrying in the pack order, the overflow slot, taking off,
// combining, sorting, device charges and dropping.
#include "inventory_list_fixture.h"
#include "objects/object_name.h"
#include "objects/pack.h"
#include "data/player_records.h"

namespace {

// The tests run the pack routines on the player's real slots, with the whole level turned to open
// floor so that dropped objects have somewhere to land. Objects enter either through take(), where
// carry_into_pack keeps the counts and weight, or through the fixture's carry(). After carry() the
// tests set pack_count, equipment_count or total_weight by hand before the routine under test
// relies on them.
class Pack : public InventoryScreen {
 protected:
  void SetUp() override {
    InventoryScreen::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to check for it
    // before using the player's level.
    if (IsSkipped()) return;
    for (int y = 0; y < player->level_height; y++)
      for (int x = 0; x < player->level_width; x++) grid_terrain[y][x] = 1;  // open floor
  }
  // Carries a new object of the kind (a stack of number) and returns its slot.
  int take(int kind, int number = 1) {
    object_record o = make(kind, number);
    return carry_into_pack(&o);
  }
  std::vector<int> pack_kinds() {
    std::vector<int> kinds;
    // The overflow slot is read as well. Empty slots are left out, so the result shows the order
    // of the kinds and not their slot numbers.
    for (int i = 0; i <= SLOT_OVERFLOW; i++)
      if (inventory_slots[i].kind) kinds.push_back(inventory_slots[i].kind);
    return kinds;
  }
  int floor_here() { return grid_object[player->row][player->col]; }
};

TEST_F(Pack, QuantitiesAreClampedAndWeighed) {
  int slot = take(arrow, 100);
  ASSERT_EQ(slot, 0);
  int weight = inventory_slots[0].weight;
  EXPECT_EQ(player->total_weight, 100 * weight);
  // Starting from zero lets the exact comparisons below show only the flags that the quantity
  // change raises.
  player->pending_window_flags = player->pending_update_flags = player->pending_notice_flags = 0;
  // 100 + 200 would be 300, so the stack stops at 255. The weight must grow by the 155 arrows
  // really added and not by the 200 asked for.
  change_inventory_quantity(0, 200);
  EXPECT_EQ(inventory_slots[0].number, 255);
  EXPECT_EQ(player->total_weight, 255 * weight);
  EXPECT_EQ(player->pending_update_flags, update_bonuses | update_mana);
  EXPECT_EQ(player->pending_notice_flags, notice_combine);
  EXPECT_EQ(player->pending_window_flags, window_pack | window_equipment);
  // 255 - 300 stops at 0, and only the weight of 255 arrows is taken off, which brings the total
  // back to exactly 0.
  change_inventory_quantity(0, -300);
  EXPECT_EQ(inventory_slots[0].number, 0);
  EXPECT_EQ(player->total_weight, 0);
  // A slot with number 0 still holds its kind, so the report can name what has run out. It has to
  // come before remove_empty_inventory_item, which clears the slot and lowers pack_count.
  report_inventory_quantity(0);
  EXPECT_EQ(utf8(messages().back()), U(u8"もう矢(1d4)<未知>を持っていない。"));
  remove_empty_inventory_item(0);
  EXPECT_EQ(inventory_slots[0].kind, 0);
  EXPECT_EQ(player->pack_count, 0);

  int index = drop_here(arrow);
  // Floor stacks have the same ceiling: adding 300 passes 255 from any starting number.
  change_floor_quantity(index, 300);
  EXPECT_EQ(object_list[index].number, 255);
  report_floor_quantity(index);
  EXPECT_EQ(utf8(messages().back()), U(u8"床上には、まだ 255本の 矢(1d4)<未知>がある。"));
}

TEST_F(Pack, CarryingKeepsThePackOrder) {
  const int potion = shipped_object_data::kind_of(TVAL_POTION, 1);
  const int other_potion = shipped_object_data::kind_of(TVAL_POTION, 0);
  // Awareness takes part in the order, so all four kinds are made aware and only tval and sval
  // decide their places here.
  aware(potion), aware(other_potion), aware(dagger), aware(arrow);
  take(arrow, 5);
  take(potion);
  take(dagger);
  take(other_potion);
  // Higher tval first; within a tval lower sval first.
  EXPECT_EQ(pack_kinds(), (std::vector<int>{other_potion, potion, dagger, arrow}));
  EXPECT_EQ(player->pack_count, 4);
  // The arrows are last, in slot 3. Merging returns that slot, makes 5 + 3 = 8 and leaves
  // pack_count at 4.
  EXPECT_EQ(take(arrow, 3), 3) << "joins its stack";
  EXPECT_EQ(inventory_slots[3].number, 8);
  EXPECT_EQ(player->pack_count, 4);

  // An unaware kind goes after the aware ones of its tval.
  const int unaware = shipped_object_data::kind_of(TVAL_POTION, 4);
  // The aware potions hold slots 0 and 1, so the new one takes 2 and pushes the dagger to 3 and
  // the arrows to 4.
  EXPECT_EQ(take(unaware), 2);
  // Identified before not identified, for the same kind.
  object_record known = make(dagger);
  known.state |= OBJECT_STATE_KNOWN;
  known.to_hit = 5;  // so that it does not stack
  // The unidentified dagger was in slot 3; the identified one takes that slot and moves it down.
  EXPECT_EQ(carry_into_pack(&known), 3);
  // Books of the player's realm come first.
  std::vector<p_class_record> classes(1);
  classes[0].spell_book = TVAL_PRAYER_BOOK;
  p_class_record *saved = p_class_array;
  // The class table is swapped for a single row owned by this test, and player_class 0 selects it.
  // The old pointer must be back before the vector is destroyed.
  p_class_array = classes.data();
  player->player_class = 0;
  EXPECT_EQ(take(shipped_object_data::kind_of(TVAL_PRAYER_BOOK, 0)), 0);
  EXPECT_EQ(take(shipped_object_data::kind_of(TVAL_MAGIC_BOOK, 0)), 1) << "other books by tval";
  p_class_array = saved;
}

TEST_F(Pack, OverflowSlotAndRoom) {
  const int first_sword = shipped_object_data::kind_named("& Dagger~");
  for (int i = 0; i < INVENTORY_PACK_SLOTS; i++) {
    object_record o = make(first_sword);
    // Bonuses 0 to 22 differ from stack to stack, so each dagger needs a slot of its own.
    o.to_hit = static_cast<int16_t>(i);  // 23 stacks that never merge
    o.state |= OBJECT_STATE_KNOWN;
    ASSERT_GE(carry_into_pack(&o), 0) << i;
  }
  EXPECT_EQ(player->pack_count, 23);
  // A copy of slot 5 has the same bonus of 5, so it can merge with that stack and no other.
  object_record same = inventory_slots[5];
  same.number = 1;
  EXPECT_TRUE(pack_has_room_for(&same));
  object_record potion = make(shipped_object_data::kind_of(TVAL_POTION, 1));
  EXPECT_FALSE(pack_has_room_for(&potion));
  EXPECT_EQ(carry_into_pack(&same), 5) << "a full pack still takes what stacks";
  // By the usual order a potion would come before the daggers. With the 23 ordinary slots taken it
  // goes to the overflow slot instead, and the next potion, of another kind, is refused with -1
  // and leaves the count at 24.
  EXPECT_EQ(carry_into_pack(&potion), SLOT_OVERFLOW) << "the overflow slot, out of order";
  object_record more = make(shipped_object_data::kind_of(TVAL_POTION, 0));
  EXPECT_EQ(carry_into_pack(&more), -1);
  EXPECT_EQ(player->pack_count, 24);
}

TEST_F(Pack, CombiningAndSorting) {
  // Stacks that can merge, with the overflow slot among them.
  carry(0, arrow, 2);
  carry(1, dagger);
  carry(SLOT_OVERFLOW, arrow, 3);
  // The distinct bonuses keep these daggers apart, so the arrows in slot 0 and the overflow slot
  // are the pair that merges: 2 + 3 = 5, and 24 stacks become 23.
  for (int i = 2; i < SLOT_OVERFLOW; i++) {
    carry(i, dagger);
    inventory_slots[i].to_hit = static_cast<int16_t>(i);
    inventory_slots[i].state |= OBJECT_STATE_KNOWN;
  }
  player->pack_count = 24;
  merge_pack_stacks();
  EXPECT_EQ(inventory_slots[0].number, 5);
  EXPECT_EQ(inventory_slots[SLOT_OVERFLOW].kind, 0);
  EXPECT_EQ(player->pack_count, 23);
  EXPECT_EQ(utf8(messages().back()), U(u8"ザックの中のアイテムをまとめ直した。"));
  int before = message_count();
  merge_pack_stacks();
  EXPECT_EQ(message_count(), before) << "nothing merged, no message";

  // Sorting puts the daggers before the arrows.
  sort_pack();
  EXPECT_EQ(inventory_slots[0].kind, dagger);
  // The arrows move from slot 0 to slot 22, the last of the 23 used slots, and each dagger moves
  // up by one.
  EXPECT_EQ(inventory_slots[22].kind, arrow);
  EXPECT_EQ(utf8(messages().back()), U(u8"ザックの中のアイテムを並べ直した。"));
  before = message_count();
  sort_pack();
  EXPECT_EQ(message_count(), before);
}

TEST_F(Pack, DeviceChargesFollowTheItems) {
  const int wand = shipped_object_data::kind_named("Magic Missile");
  const int rod = shipped_object_data::kind_of(TVAL_ROD, 2);  // recharge time 10
  object_record wands = make(wand, 5);
  wands.pval = 10;
  object_record part = wands;
  part.number = 2;
  // Charges are shared by number: 10 * 2 / 5 = 4 go with the two wands and 6 stay.
  split_device_charges(&wands, &part, 2);
  EXPECT_EQ(part.pval, 4);
  EXPECT_EQ(wands.pval, 6);
  object_record rods = make(rod, 3);
  rods.pval = 30, rods.timeout = 25;
  object_record one = rods;
  one.number = 1;
  // The pval is shared by number, 30 * 1 / 3 = 10. The timeout is not: the single rod takes 10 of
  // the 25, as much as one rod needs to recharge, and 15 stay.
  split_device_charges(&rods, &one, 1);
  EXPECT_EQ(one.pval, 10);
  EXPECT_EQ(one.timeout, 10);
  EXPECT_EQ(rods.pval, 20);
  EXPECT_EQ(rods.timeout, 15);
  object_record all = rods;
  // Splitting moves charges and not numbers, so rods still counts 3 and this call asks for all of
  // them.
  split_device_charges(&rods, &all, 3);
  EXPECT_EQ(rods.pval, 20) << "the whole stack keeps its charges";
  // The wands still number 5 and hold 6 charges. Removing one takes 6 * 1 / 5 = 1 in whole
  // numbers, which leaves 5.
  deduct_removed_device_charges(&wands, 1);
  EXPECT_EQ(wands.pval, 5);
  object_record arrows = make(arrow, 4);
  arrows.pval = 8;
  deduct_removed_device_charges(&arrows, 1);
  EXPECT_EQ(arrows.pval, 8) << "only devices";

  // Dropping part of a stack of wands.
  aware(wand);
  object_record &carried = carry(0, wand, 5);
  carried.pval = 10, carried.state |= OBJECT_STATE_KNOWN;
  player->pack_count = 1;
  player->total_weight = 5 * carried.weight;
  // The same sharing holds through a real drop: two of five wands take 4 of the 10 charges to the
  // floor, and three keep 6.
  drop_inventory_item(0, 2);
  EXPECT_EQ(inventory_slots[0].number, 3);
  EXPECT_EQ(inventory_slots[0].pval, 6);
  ASSERT_NE(floor_here(), 0);
  EXPECT_EQ(object_list[floor_here()].pval, 4);
  EXPECT_EQ(object_list[floor_here()].number, 2);
  std::vector<std::string> log = messages();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(utf8(log[log.size() - 3]), U(u8"2本の マジック・ミサイルの魔法棒(4回分)(a)を落とした。"));
  EXPECT_EQ(utf8(log.back()), U(u8"まだ3本の マジック・ミサイルの魔法棒(6回分)(a)を持っている。"));
  report_inventory_charges(0);
  EXPECT_EQ(utf8(messages().back()), U(u8"あと 6 回分の魔力が残っている。"));
}

TEST_F(Pack, TakingOffAndDroppingEquipment) {
  carry(SLOT_LIGHT, torch);
  carry(SLOT_WEAPON, dagger);
  player->equipment_count = 2;
  // An amount of 0 takes nothing off and returns -1, so the torch is still there for the next
  // call, where 5 empties the slot.
  EXPECT_EQ(take_off_equipment(SLOT_LIGHT, 0), -1);
  EXPECT_EQ(take_off_equipment(SLOT_LIGHT, 5), 0);
  EXPECT_EQ(inventory_slots[SLOT_LIGHT].kind, 0);
  EXPECT_EQ(inventory_slots[0].kind, torch);
  EXPECT_EQ(player->equipment_count, 1);
  EXPECT_EQ(player->pack_count, 1);
  EXPECT_EQ(utf8(messages().back()), U(u8"松明(0ターンの寿命)(a)を光源からはずした。"));

  // A worn item passes through the pack on its way to the floor, so pack_count ends at 1, for the
  // torch alone.
  drop_inventory_item(SLOT_WEAPON, 1);
  EXPECT_EQ(inventory_slots[SLOT_WEAPON].kind, 0);
  EXPECT_EQ(player->pack_count, 1) << "taken off, then dropped from the pack";
  ASSERT_NE(floor_here(), 0);
  EXPECT_EQ(object_list[floor_here()].kind, dagger);

  // With no room at all, an item taken off falls to the floor instead of vanishing.
  for (int i = 0; i <= SLOT_OVERFLOW; i++) {
    carry(i, arrow);
    inventory_slots[i].to_hit = static_cast<int16_t>(i);
    inventory_slots[i].state |= OBJECT_STATE_KNOWN;
  }
  player->pack_count = 24;
  carry(SLOT_FEET, shipped_object_data::kind_named("& Pair~ of Sandals"));
  player->equipment_count = 1;
  // Here -1 means that the item has no pack slot, not that nothing happened: the equipment slot is
  // empty and the sandals are on the floor.
  EXPECT_EQ(take_off_equipment(SLOT_FEET, 1), -1);
  EXPECT_EQ(inventory_slots[SLOT_FEET].kind, 0);
  bool on_floor = false;
  // The whole list is searched from index 1, since index 0 stands for no object and the sandals
  // need not lie on the player's own grid.
  for (int i = 1; i < object_list_high_water; i++) on_floor |= object_list[i].tval == TVAL_BOOTS;
  EXPECT_TRUE(on_floor);
}

}  // namespace
