// The objects met on arrival, and the pickup command, on the shipped object kinds.
#include <string>
#include <vector>

#include "command_fixture.h"
#include "commands/movement.h"
#include "commands/movement_commands.h"
#include "data/object_records.h"
#include "interface/message_log.h"
#include "level_fixture.h"
#include "objects/floor_pile.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "player/options.h"
#include "player/player.h"
#include "testing/world/scoped_data.h"

namespace {

class pickup_test : public level_test {
protected:
  static void SetUpTestSuite() { data = new shipped_data; }
  static void TearDownTestSuite() {
    delete data;
    data = nullptr;
  }
  pickup_test() {
    init_string_table();
    allocate_object_list(256);
    link_objects();
    draw({"XXXXXXX",
          "X.....X",
          "X..@..X",
          "X.....X",
          "XXXXXXX"});
    for (object_record &slot : inventory_slots) clear_object_record(&slot);
    player->pack_count = player->equipment_count = 0;
    player->total_weight = 0;
    dagger_kind = find_kind_by_tval_sval(TVAL_SWORD, 4);
    ration_kind = find_kind_by_tval_sval(TVAL_FOOD, 35);
    gold_kind = find_kind_by_tval_sval(TVAL_GOLD, 1);
  }
  ~pickup_test() override {
    for (int k : {dagger_kind, ration_kind}) {
      object_kind_array[k].aware = 0;
      object_kind_array[k].pickup_state = KIND_PICKUP_NONE;
    }
    for (object_record &slot : inventory_slots) clear_object_record(&slot);
    release_object_list();
    free_string_table();
  }
  // Puts an object of a kind on the player's grid (number items); its index.
  int drop(int kind, int number = 1) {
    object_record object{};
    init_object_from_kind(&object, kind);
    object.number = static_cast<uint8_t>(number);
    object.marked = 1;  // seen, as the view marks what lies under the player
    return add_to_floor_pile(player->row, player->col, &object);
  }
  std::string name_of(int index) {
    char name[OBJECT_NAME_SIZE];
    build_object_name(name, sizeof name, &object_list[index], true, OBJECT_NAME_FULL);
    return name;
  }
  std::string base_name_of(int index) {
    char name[OBJECT_NAME_SIZE];
    build_object_name(name, sizeof name, &object_list[index], true, OBJECT_NAME_BASE);
    return name;
  }
  int pile_size() const {
    int count = 0;
    for (object_record *o = first_object_at_grid(player->row, player->col); o; o = next_object_in_pile(o)) count++;
    return count;
  }
  void fill_pack() {
    for (int slot = 0; slot < INVENTORY_PACK_SLOTS; slot++) {
      init_object_from_kind(&inventory_slots[slot], ration_kind);
      inventory_slots[slot].inscription = static_cast<int16_t>(slot + 1);  // keeps them apart
    }
    player->pack_count = INVENTORY_PACK_SLOTS;
  }
  static shipped_data *data;
  int dagger_kind = 0, ration_kind = 0, gold_kind = 0;
};
shipped_data *pickup_test::data;

TEST_F(pickup_test, an_object_is_only_told_of_without_the_pickup_request) {
  const int dagger = drop(dagger_kind);
  const std::string name = name_of(dagger);
  handle_floor_items_on_arrival(false);
  EXPECT_EQ(messages(1), std::vector<std::string>{name + "がある。"});
  EXPECT_EQ(pile_size(), 1);
}

TEST_F(pickup_test, with_the_request_it_is_picked_up_or_asked_about) {
  set_option(OPT_CARRY_QUERY_FLAG, false);
  const int dagger = drop(dagger_kind);
  const std::string floor_name = base_name_of(dagger);
  handle_floor_items_on_arrival(true);
  EXPECT_EQ(pile_size(), 0);
  ASSERT_EQ(inventory_slots[0].kind, dagger_kind);
  char carried[OBJECT_NAME_SIZE];
  build_object_name(carried, sizeof carried, &inventory_slots[0], true, OBJECT_NAME_FULL);
  EXPECT_EQ(messages(2), (std::vector<std::string>{floor_name + "を拾った。", std::string(carried) + "(a)を持っている。"}));

  // With carry_query_flag each object is asked about (easy_floor off).
  set_option(OPT_CARRY_QUERY_FLAG, true);
  set_option(OPT_EASY_FLOOR, false);
  drop(ration_kind);
  answer_waits("n");
  handle_floor_items_on_arrival(true);
  EXPECT_EQ(pile_size(), 1);
  ASSERT_EQ(shown_rows.size(), 1u);
  EXPECT_NE(shown_rows[0].find("を拾いますか? [y/n]"), std::string::npos);
  answer_waits("y");
  handle_floor_items_on_arrival(true);
  EXPECT_EQ(pile_size(), 0);
}

TEST_F(pickup_test, easy_floor_counts_the_pile) {
  set_option(OPT_EASY_FLOOR, true);
  drop(dagger_kind);
  drop(ration_kind, 3);
  handle_floor_items_on_arrival(false);
  EXPECT_EQ(messages(1), std::vector<std::string>{"2個のアイテムの山がある。"});
  // Without queries everything is picked up at once.
  set_option(OPT_CARRY_QUERY_FLAG, false);
  handle_floor_items_on_arrival(true);
  EXPECT_EQ(pile_size(), 0);
  EXPECT_EQ(player->pack_count, 2);
}

TEST_F(pickup_test, easy_floor_with_queries_picks_a_lone_object_and_asks_for_one_of_several) {
  set_option(OPT_EASY_FLOOR, true);
  set_option(OPT_CARRY_QUERY_FLAG, true);
  set_option(OPT_ALWAYS_PICKUP, false);
  drop(dagger_kind);
  handle_floor_items_on_arrival(true);
  EXPECT_EQ(pile_size(), 0);
  drop(dagger_kind);
  drop(ration_kind);
  // The item prompt on the floor: the first choice, then Escape.
  answer_waits("a\x1b");
  handle_floor_items_on_arrival(true);
  EXPECT_EQ(pile_size(), 1);
}

TEST_F(pickup_test, gold_is_always_taken) {
  const int gold = drop(gold_kind);
  object_list[gold].pval = 250;
  const std::string name = name_of(gold);
  player->gold = 10;
  handle_floor_items_on_arrival(false);
  EXPECT_EQ(player->gold, 260);
  EXPECT_EQ(pile_size(), 0);
  EXPECT_EQ(messages(1), std::vector<std::string>{" $250 の価値がある" + name + "を見つけた。"});
  EXPECT_TRUE(player->pending_redraw_flags & redraw_gold);
}

TEST_F(pickup_test, kind_settings_and_inscriptions) {
  // "=g" is picked up without the request.
  const int dagger = drop(dagger_kind);
  object_list[dagger].inscription = static_cast<int16_t>(intern_string("@w1=g"));
  handle_floor_items_on_arrival(false);
  EXPECT_EQ(pile_size(), 0);
  // A kind set to never be picked up is only told of, even on request.
  object_kind_array[ration_kind].aware = 1;
  object_kind_array[ration_kind].pickup_state = KIND_PICKUP_NEVER;
  const int ration = drop(ration_kind);
  handle_floor_items_on_arrival(true);
  EXPECT_EQ(messages(1), std::vector<std::string>{name_of(ration) + "がある。"});
  // A squelched kind is deleted in silence; a quest item of it is passed over in silence.
  object_kind_array[ration_kind].pickup_state = KIND_SQUELCH;
  clear_messages();
  handle_floor_items_on_arrival(true);
  EXPECT_EQ(message_count(), 0);
  EXPECT_EQ(pile_size(), 0);
  object_list[drop(ration_kind)].state |= OBJECT_STATE_QUEST_ITEM;
  handle_floor_items_on_arrival(true);
  EXPECT_EQ(message_count(), 0);
  EXPECT_EQ(pile_size(), 1);
  // A kind set to always be picked up comes along unasked.
  object_kind_array[ration_kind].pickup_state = KIND_PICKUP_ALWAYS;
  handle_floor_items_on_arrival(false);
  EXPECT_EQ(pile_size(), 0);
}

TEST_F(pickup_test, a_full_pack_refuses_and_the_object_stays) {
  fill_pack();
  set_option(OPT_CARRY_QUERY_FLAG, false);
  const int dagger = drop(dagger_kind);
  const std::string name = name_of(dagger);
  handle_floor_items_on_arrival(true);
  EXPECT_EQ(messages(1), std::vector<std::string>{"ザックには" + name + "を入れる隙間がない。"});
  EXPECT_EQ(pile_size(), 1);
  EXPECT_FALSE(pickup_one_floor_item(dagger));
  EXPECT_EQ(pile_size(), 1);
  // The command says the same of the whole pile.
  cmd_pickup();
  EXPECT_EQ(messages(1), std::vector<std::string>{"ザックにはアイテムを入れる隙間がない。."});
}

TEST_F(pickup_test, the_pickup_command) {
  cmd_pickup();
  EXPECT_EQ(messages(1), std::vector<std::string>{"あなたの足下にはアイテムはありません。"});
  drop(dagger_kind);
  drop(ration_kind);
  answer_waits("aa");
  cmd_pickup();
  EXPECT_EQ(pile_size(), 0);
  EXPECT_EQ(player->pack_count, 2);
  EXPECT_EQ(messages(1), std::vector<std::string>{"あなたの足下にはもうアイテムはありません"});
  drop(dagger_kind);
  answer_waits("\x1b");
  cmd_pickup();
  EXPECT_EQ(pile_size(), 1);
}

TEST_F(pickup_test, stepping_and_staying_take_the_pickup_sense_of_the_command) {
  set_option(OPT_CARRY_QUERY_FLAG, false);
  set_option(OPT_ALWAYS_PICKUP, false);
  // Walking onto an object leaves it; jumping onto it picks it up (the sense is reversed).
  place_player(2, 2);
  drop(dagger_kind);
  place_player(2, 3);
  move_player_one_step(4, false);
  EXPECT_EQ(pile_size(), 1);
  place_player(2, 3);
  move_player_one_step(4, true);
  EXPECT_EQ(pile_size(), 0);
  // 'g' picks up, ',' does not (always_pickup off).
  drop(ration_kind);
  cmd_hold();
  EXPECT_EQ(pile_size(), 1);
  cmd_stay();
  EXPECT_EQ(pile_size(), 0);
}

}  // namespace
