// Inventory letters, slots and labels, the item filter, tags, the sub-windows, the overlays
// and the window swap.
#include "inventory_list_fixture.h"
#include "objects/object_name.h"

namespace {

// Sets slots, filter globals and options directly, then checks return values or the text that the
// lists leave on the memory terminal.
class InventoryLists : public InventoryScreen {};

TEST_F(InventoryLists, EquipmentSlotsLettersAndLabels) {
  struct row {
    int tval;
    int slot;
  } rows[] = {
      {TVAL_BOW, SLOT_BOW},        {TVAL_DIGGER, SLOT_WEAPON},  {TVAL_SWORD, SLOT_WEAPON},
      {TVAL_BOOTS, SLOT_FEET},     {TVAL_GLOVES, SLOT_HANDS},   {TVAL_CROWN, SLOT_HEAD},
      {TVAL_DRAGON_SHIELD, SLOT_SHIELD}, {TVAL_CLOAK, SLOT_CLOAK}, {TVAL_DRAGON_ARMOR, SLOT_BODY},
      {TVAL_LIGHT, SLOT_LIGHT},    {TVAL_AMULET, SLOT_NECK},    {TVAL_RING, SLOT_RIGHT_RING},
      {TVAL_POTION, -1},           {TVAL_ARROW, -1},
  };
  for (const row &r : rows) {
    object_record o{};
    // Only the tval is filled in; the slot is chosen from it, and -1 in the table stands for
    // things that are not worn.
    o.tval = static_cast<uint8_t>(r.tval);
    EXPECT_EQ(equipment_slot_for_object(&o), r.slot) << r.tval;
  }
  object_record ring{};
  ring.tval = TVAL_RING;
  // A ring goes to the right hand first; with that slot filled, the left one is offered.
  carry(SLOT_RIGHT_RING, shipped_object_data::kind_of(TVAL_RING, 24));
  EXPECT_EQ(equipment_slot_for_object(&ring), SLOT_LEFT_RING);
  object_record quest = make(dagger);
  // The same dagger without this bit would belong in the weapon slot, so the state overrides the
  // tval.
  quest.state |= OBJECT_STATE_QUEST_ITEM;
  EXPECT_EQ(equipment_slot_for_object(&quest), -1);

  EXPECT_EQ(inventory_index_to_letter(0), 'a');
  EXPECT_EQ(inventory_index_to_letter(SLOT_OVERFLOW), 'x');
  // Letters start again at 'a' for the equipment, beginning with SLOT_WEAPON, so 'f' is the sixth
  // equipment slot and not pack index 5.
  EXPECT_EQ(inventory_index_to_letter(SLOT_LIGHT), 'f');
  EXPECT_EQ(equipment_letter_to_slot('a'), -1) << "an empty slot";
  carry(SLOT_WEAPON, dagger);
  EXPECT_EQ(equipment_letter_to_slot('a'), SLOT_WEAPON);
  EXPECT_EQ(equipment_letter_to_slot('m'), -1);

  EXPECT_EQ(utf8(equipment_slot_short_name(SLOT_NECK)), U(u8"  首"));
  EXPECT_EQ(utf8(equipment_slot_phrase(SLOT_FEET)), U(u8"足にはいている"));
  // Index 3 lies in the pack, so the pack's own name comes back instead of a body part.
  EXPECT_EQ(utf8(equipment_slot_short_name(3)), U(u8"ザック"));
  // A weapon heavier than the strength allows is only carried.
  player->stat_index[STAT_STR] = 0;  // wields 2 pounds
  // Weights are in tenths of a pound: 30 is 3 pounds, over the 2 that this strength can wield.
  // Raising the strength below changes the label without touching the weapon.
  inventory_slots[SLOT_WEAPON].weight = 30;
  EXPECT_EQ(utf8(equipment_slot_short_name(SLOT_WEAPON)), U(u8"運搬中"));
  EXPECT_EQ(utf8(equipment_slot_phrase(SLOT_WEAPON)), U(u8"持つだけで精一杯の"));
  player->stat_index[STAT_STR] = 18;
  EXPECT_EQ(utf8(equipment_slot_short_name(SLOT_WEAPON)), U(u8"打撃用"));
}

TEST_F(InventoryLists, FilterFloorPilesAndTags) {
  carry(0, dagger);
  carry(1, arrow, 5);
  carry(2, shipped_object_data::kind_of(TVAL_GOLD, 1));
  EXPECT_FALSE(item_passes_filter(3)) << "empty slot";
  EXPECT_FALSE(item_passes_filter(2)) << "gold";
  EXPECT_TRUE(item_passes_filter(0));
  item_filter_tval = TVAL_ARROW;
  EXPECT_FALSE(item_passes_filter(0));
  EXPECT_TRUE(item_passes_filter(1));
  item_filter_tval = 0;
  // The dagger has a count of 1 and fails, while the 5 arrows pass.
  item_filter_hook = [](const object_record *o) { return o->number > 1; };
  EXPECT_FALSE(item_passes_filter(0));
  EXPECT_TRUE(item_passes_filter(1));
  // With this flag even the empty slot 3 passes, so callers cannot take a pass to mean that an
  // object is there.
  item_filter_show_all = 1;
  EXPECT_TRUE(item_passes_filter(3));
  item_filter_show_all = 0;
  item_filter_hook = nullptr;

  int seen = drop_here(dagger);
  int unseen = drop_here(arrow);
  object_list[unseen].marked = 0;
  int16_t list[FLOOR_LIST_MAX];
  // The last argument is a set of conditions. With 0 both objects are listed, 0x2 keeps the
  // noticed ones, and 0x1 applies the item filter. The unnoticed arrow is thus found with 0x1
  // alone.
  EXPECT_EQ(collect_floor_pile_indexes(list, FLOOR_LIST_MAX, player->row, player->col, 0), 2);
  ASSERT_EQ(collect_floor_pile_indexes(list, FLOOR_LIST_MAX, player->row, player->col, 0x2), 1);
  EXPECT_EQ(list[0], seen);
  item_filter_tval = TVAL_ARROW;
  ASSERT_EQ(collect_floor_pile_indexes(list, FLOOR_LIST_MAX, player->row, player->col, 0x1), 1);
  EXPECT_EQ(list[0], unseen);
  // A row outside the level gives an empty list.
  EXPECT_EQ(collect_floor_pile_indexes(list, FLOOR_LIST_MAX, -1, 0, 0), 0);
  item_filter_tval = 0;

  // "@w3" answers 3 only in the command w; "@3" in any.
  inscribe(inventory_slots[0], "@w3");
  // The tag stands behind other text, so the search has to look through the whole inscription and
  // not just its start.
  inscribe(inventory_slots[1], "!*@4");
  int slot = -1;
  player->command_key = 'q';
  EXPECT_FALSE(find_item_by_tag('3', &slot));
  EXPECT_TRUE(find_item_by_tag('4', &slot));
  EXPECT_EQ(slot, 1);
  player->command_key = 'w';
  EXPECT_TRUE(find_item_by_tag('3', &slot));
  EXPECT_EQ(slot, 0);
}

TEST_F(InventoryLists, InscriptionConfirmations) {
  carry(0, dagger);
  inscribe(inventory_slots[0], "!d!k");
  player->command_key = 'w';
  EXPECT_TRUE(confirm_item_by_inscription(0)) << "no question for another command";
  EXPECT_EQ(memory_term_script_left(&memory), 0);
  player->command_key = 'd';
  // The answer is queued before the call, because the question takes its key from the script.
  type("n");
  EXPECT_FALSE(confirm_item_by_inscription(0));
  // "!*" asks for any command, so 'q' is questioned here although "!d!k" would not name it.
  inscribe(inventory_slots[0], "!*");
  player->command_key = 'q';
  type("y");
  EXPECT_TRUE(confirm_item_by_inscription(0));
  EXPECT_EQ(memory_term_script_left(&memory), 0) << "the question was asked";
}

TEST_F(InventoryLists, PackAndEquipmentSubwindows) {
  carry(0, dagger);
  carry(1, arrow, 5);
  item_filter_tval = TVAL_ARROW;
  set_option(OPT_SHOW_WEIGHTS, true);
  // A mark in each row shows which rows the window erases, including those below the last item.
  for (int row = 0; row < 24; row++) put_text("#", row, 0);
  show_pack_subwindow();
  // Offsets count bytes before the conversion to UTF-8, where each kana takes two: 3 for the blank
  // letter field and 6 for the name make 9.
  EXPECT_EQ(utf8(screen_row(0).substr(0, 9)), U(u8"   ダガー")) << "no letter outside the filter";
  EXPECT_EQ(utf8(screen_row(1).substr(0, 11)), U(u8"b) 5本の 矢"));
  char weight[16];
  // A weight unit is 0.05 kg, or 5 hundredths, multiplied here by the 5 arrows. A single dagger of
  // weight 12 gives 60, shown as 0.60 kg further down.
  int hundredths = 5 * inventory_slots[1].weight * 5;
  std::snprintf(weight, sizeof weight, "%3d.%02d kg", hundredths / 100, hundredths % 100);
  // The weight text is 9 characters wide and ends the 80-column row, so it starts at 71. With
  // labels on, it moves left to 52 and the label follows at 61.
  EXPECT_EQ(screen_row(1).substr(71), weight);
  EXPECT_EQ(screen_row(2), "") << "rows below the pack are erased";
  item_filter_tval = 0;

  clear_term();
  carry(SLOT_WEAPON, dagger);
  set_option(OPT_SHOW_LABELS, true);
  show_equipment_subwindow();
  std::string weapon = screen_row(0);
  EXPECT_EQ(utf8(weapon.substr(0, 9)), U(u8"a) ダガー"));
  EXPECT_EQ(weapon.substr(52, 9), "  0.60 kg");
  EXPECT_EQ(utf8(weapon.substr(61)), U(u8"<-- 打撃用"));
  EXPECT_EQ(utf8(screen_row(1).substr(0, 9)), U(u8"   (なし)"));
}

TEST_F(InventoryLists, OverlaysStandRightOfTheWidestName) {
  set_option(OPT_SHOW_WEIGHTS, false);
  set_option(OPT_SHOW_LABELS, false);
  carry(0, dagger);
  carry(1, torch, 2);
  // Filled rows show exactly which columns and rows the overlay replaces.
  for (int row = 0; row < 24; row++) put_text(std::string(80, '#').c_str(), row, 0);
  overlay_pack_list();
  // Both names are short: the width is the minimum 29, so column 50.
  EXPECT_EQ(screen_row(1).substr(0, 48), std::string(48, '#'));
  // The two blanks in columns 48 and 49 belong to the overlay and set the list apart from the
  // screen behind it.
  EXPECT_EQ(utf8(screen_row(1).substr(48)), U(u8"  a) ダガー(1d4)<未知>"));
  EXPECT_EQ(screen_row(3), std::string(48, '#')) << "the row after the list is erased";
  EXPECT_EQ(screen_row(4), std::string(80, '#'));

  inscribe(inventory_slots[1], std::string(30, 'i').c_str());
  overlay_pack_list();
  std::string torch_row = screen_row(2);
  char name[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, &inventory_slots[1], true, OBJECT_NAME_FULL);
  // Makes sure that the name still fits, so the next check tests the computed column and not the
  // fallback to column 0.
  ASSERT_LT(std::strlen(name) + 3, 75u);
  // The 3 is the width of "b) ". A name of 50 bytes would start the row at 79 - 53 = 26.
  EXPECT_EQ(torch_row.find("b)"), 79 - (std::strlen(name) + 3)) << "the widest row ends at column 79";
  inscribe(inventory_slots[1], std::string(80, 'i').c_str());
  overlay_pack_list();
  EXPECT_EQ(screen_row(2).find("b)"), 0u) << "too wide: from column 0";

  // Equipment with labels: the short name and ": " before the item's name.
  clear_term();
  set_option(OPT_SHOW_LABELS, true);
  carry(SLOT_LIGHT, torch);
  overlay_equipment_list();
  // The name is 19 bytes: 19 + 3 + 9 = 31, so column 48.
  EXPECT_EQ(utf8(screen_row(1).substr(48)), U(u8"f)  光源  : 松明(0ターンの寿命)"));
}

TEST_F(InventoryLists, SwappingSubwindows) {
  memory_term second{};
  memory_term_init(&second, 80, 24, 16);
  term_list[1] = &second.term;
  options->window_flags[0] = 0;
  options->window_flags[1] = window_pack | window_messages;
  options->window_flags[2] = window_equipment;  // no terminal: left alone
  swap_pack_equipment_windows();
  // Only the pack and equipment bits trade places; the message flag in the same window stays.
  EXPECT_EQ(options->window_flags[1], window_equipment | window_messages);
  EXPECT_EQ(options->window_flags[2], window_equipment);
  // Both kinds are marked for redrawing, since a swapped window needs its new contents.
  EXPECT_EQ(player->pending_window_flags & (window_pack | window_equipment), window_pack | window_equipment);
  // The terminal is a local, so the global list must let go of it before it is freed.
  term_list[1] = nullptr;
  memory_term_nuke(&second);
}

}  // namespace
