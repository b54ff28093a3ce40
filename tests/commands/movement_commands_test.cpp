// Stairs, walking, staying, resting, searching and search mode.
#include <string>
#include <vector>

#include "command_fixture.h"
#include "commands/movement_commands.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "level_fixture.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/random_sequence.h"

namespace {

class movement_commands_test : public level_test {
protected:
  movement_commands_test() {
    draw({"XXXXXXXXXX",
          "X.w#:+...X",
          "X...@..1.X",
          "X<>{}....X",
          "XXXXXXXXXX"});
    // With quick mode off and a fixed start of 11, the random rolls repeat from run to run.
    random_quick_mode = false;
    start_random_sequence(11);
    // One quest record besides the guild's, waiting on no level yet.
    saved_quests = quest_array;
    // game_limits may be null here, and then an all-zero record serves. The new quest count goes
    // into this copy, not into the shared record.
    quest_limits = game_limits ? *game_limits : limits_record{};
    quest_limits.quest_count = 2;
    game_limits = &quest_limits;
    quest_array = quests;
    // The pack is global, so slot 0 may still hold an item of an earlier test.
    clear_object_record(&inventory_slots[0]);
  }
  // quest_array points into this fixture while a test runs, so it goes back to the saved array
  // before the records are gone.
  ~movement_commands_test() override {
    quest_array = saved_quests;
    clear_object_record(&inventory_slots[0]);
  }
  // The quest record waits on a level with a type.
  void set_quest(int type, int level_number) {
    // Record 0 is the guild's, so only record 1 is written.
    quests[1].type = static_cast<uint8_t>(type);
    quests[1].active_level = static_cast<uint8_t>(level_number);
  }
  // The guild quest's item in the pack, or an empty pack.
  static void carry_quest_item(bool carried) {
    object_record &item = inventory_slots[0];
    clear_object_record(&item);
    if (!carried) return;
    item.kind = 1;
    item.number = 1;
    item.state = OBJECT_STATE_QUEST_ITEM;
  }
  limits_record quest_limits{};
  quest_record quests[2]{};
  quest_record *saved_quests = nullptr;
  // Moves the player by hand to row 3, where columns 1 to 4 hold the stairs and shafts. A -1 in
  // grid_monster stands for the player, so the old square is cleared before the new one is marked.
  // The results of the last command are reset too, as a leftover leaving flag would let the next
  // case pass by itself.
  void stand_on(int col) {
    grid_monster[player->row][player->col] = 0;
    player->row = 3;
    player->col = static_cast<int16_t>(col);
    grid_monster[3][col] = -1;
    player->energy_used = 0;
    player->leaving = 0;
    player->create_stair_terrain = 0;
  }
};

// A staircase goes one level, a shaft two. The terrain made for the arrival leads back and matches
// the distance: 5 to 3 gives a down shaft, 3 to 2 a down staircase. A shaft that manages only one
// step, as from 10 to 11, leaves a staircase too.
TEST_F(movement_commands_test, stairs_and_shafts) {
  struct {
    int col;  // 1 up, 2 down, 3 up shaft, 4 down shaft
    bool up;
    int from, to, stair;
  } cases[] = {
      {1, true, 3, 2, TERRAIN_DOWN_STAIRCASE},
      {2, false, 3, 4, TERRAIN_UP_STAIRCASE},
      {3, true, 1, 0, TERRAIN_DOWN_STAIRCASE},  // a shaft from level 1 reaches the town only
      {3, true, 5, 3, TERRAIN_DOWN_SHAFT},
      {4, false, 9, 11, TERRAIN_UP_SHAFT},
      {4, false, 10, 11, TERRAIN_UP_STAIRCASE},  // the second step needs a level below 11
      {4, false, 1, 3, TERRAIN_UP_SHAFT},
  };
  for (const auto &c : cases) {
    stand_on(c.col);
    player->level_number = static_cast<int16_t>(c.from);
    c.up ? cmd_go_up_stairs() : cmd_go_down_stairs();
    EXPECT_EQ(player->level_number, c.to) << c.col << " " << c.from;
    EXPECT_EQ(player->create_stair_terrain, c.stair) << c.col << " " << c.from;
    EXPECT_TRUE(player->leaving);
    EXPECT_EQ(player->energy_used, 100);
  }
  // The last three cases all go down, so their equal messages fold into one with <3x>.
  EXPECT_EQ(messages(1), std::vector<std::string>{"階段を下りて新たなる迷宮へと足を踏み入れた。 <3x>"});
  // A quest on the level passed over stops the shaft's second step.
  stand_on(4);
  player->level_number = 2;
  // With the quest on level 3, the shaft from 2 ends there and not at 4.
  set_quest(3, 3);
  cmd_go_down_stairs();
  EXPECT_EQ(player->level_number, 3);
  EXPECT_EQ(player->create_stair_terrain, TERRAIN_UP_STAIRCASE);
}

TEST_F(movement_commands_test, stairs_refused) {
  stand_on(5);
  cmd_go_up_stairs();
  EXPECT_EQ(messages(1), std::vector<std::string>{"ここには上り階段が見当たらない。"});
  cmd_go_down_stairs();
  EXPECT_EQ(messages(1), std::vector<std::string>{"ここには下り階段が見当たらない。"});
  EXPECT_EQ(player->energy_used, 0);
  EXPECT_FALSE(player->leaving);

  stand_on(1);
  set_option(OPT_ADULT_IRONMAN, true);
  cmd_go_up_stairs();
  EXPECT_EQ(messages(1), std::vector<std::string>{"何も起きなかった！"});
  EXPECT_FALSE(player->leaving);
  set_option(OPT_ADULT_IRONMAN, false);

  // Nothing lies below the deepest level.
  stand_on(2);
  player->level_number = 12;
  cmd_go_down_stairs();
  EXPECT_FALSE(player->leaving);
  EXPECT_EQ(player->level_number, 12);
}

TEST_F(movement_commands_test, leaving_a_quest_level_asks_first) {
  set_option(OPT_VERIFY_LEAVE_QUESTS, true);
  // Types 3 and 4 warn that the quest may fail; 5, 6 and 8 that it will. Type 5 asks only while
  // the quest item is not in the pack, and type 1 does not ask.
  struct {
    int type;
    bool carries;
    const char *question;  // null: no question
  } cases[] = {
      {3, false, "クエストに失敗するかもしれませんがよろしいですか? [y/n] "},
      {4, false, "クエストに失敗するかもしれませんがよろしいですか? [y/n] "},
      {5, false, "クエストに失敗しますがよろしいですか? [y/n] "},
      {5, true, nullptr},
      {6, false, "クエストに失敗しますがよろしいですか? [y/n] "},
      {8, false, "クエストに失敗しますがよろしいですか? [y/n] "},
      {1, false, nullptr},
  };
  for (const auto &c : cases) {
    stand_on(2);
    player->level_number = 4;
    set_quest(c.type, 4);
    carry_quest_item(c.carries);
    answer_waits("n");
    cmd_go_down_stairs();
    if (c.question) {
      ASSERT_EQ(shown_rows.size(), 1u) << c.type;
      // The shown row has no trailing blanks, so the space that ends the question is cut off
      // before comparing.
      EXPECT_EQ(shown_rows[0], std::string(c.question).substr(0, std::string(c.question).size() - 1)) << c.type;
      EXPECT_FALSE(player->leaving);
      EXPECT_EQ(player->energy_used, 0);
    } else {
      EXPECT_TRUE(shown_rows.empty());
      EXPECT_TRUE(player->leaving);
    }
  }
  stand_on(2);
  set_quest(6, 4);
  answer_waits("y");
  cmd_go_down_stairs();
  EXPECT_TRUE(player->leaving);
}

TEST_F(movement_commands_test, walking_into_walls) {
  // The direction is set beforehand, so no key is scripted. From column 4 of row 2, direction 7
  // meets the wall at column 3 of row 1, 8 the rubble at column 4 and 9 the door at column 5. From
  // column 3, 7 meets the 'w' at column 2, a wall the player does not know yet.
  auto walk_from = [](int col, int direction) {
    grid_monster[player->row][player->col] = 0;
    player->row = 2;
    player->col = static_cast<int16_t>(col);
    grid_monster[2][col] = -1;
    player->command_direction = static_cast<int16_t>(direction);
    player->energy_used = 0;
    cmd_walk();
  };
  // Remembered walls, rubble and doors are refused before any turn passes.
  walk_from(4, 7);
  EXPECT_EQ(messages(1), std::vector<std::string>{"行く手に壁がある！"});
  EXPECT_EQ(player->energy_used, 0);
  walk_from(4, 8);
  EXPECT_EQ(messages(1), std::vector<std::string>{"行く手に岩石がある！"});
  EXPECT_EQ(player->energy_used, 0);
  walk_from(4, 9);
  EXPECT_EQ(messages(1), std::vector<std::string>{"行く手にドアがある！"});
  EXPECT_EQ(player->energy_used, 0);
  // With easy_alter the door is no refusal: the step turns into the alter command, which
  // opens it.
  set_option(OPT_EASY_ALTER, true);
  walk_from(4, 9);
  EXPECT_EQ(grid_terrain[1][5], TERRAIN_OPEN_DOOR);
  EXPECT_EQ(player->energy_used, 100);
  EXPECT_EQ(player->row, 2);

  // A wall not yet known costs the turn and becomes known; the next try is refused free.
  walk_from(3, 7);
  EXPECT_EQ(messages(1), std::vector<std::string>{"壁が行く手をはばんでいるようだ。"});
  EXPECT_EQ(player->energy_used, 100);
  walk_from(3, 7);
  EXPECT_EQ(messages(1), std::vector<std::string>{"行く手に壁がある！"});
  EXPECT_EQ(player->energy_used, 0);
}

TEST_F(movement_commands_test, walking_with_a_count_and_while_confused) {
  player->command_direction = 6;
  player->command_argument = 5;
  cmd_walk();
  EXPECT_EQ(player->col, 5);
  // The first of the five steps is taken at once, which leaves 4. The argument is cleared, so the
  // repeats do not start the count again.
  EXPECT_EQ(player->command_repeat, 4);
  EXPECT_EQ(player->command_argument, 0);
  // Confused steps may go astray into a wall: the turn is spent there.
  set_confused_turns(100);
  // The square to the south is open floor, so a try that ends where it began must have gone
  // another way. How many do so is chance, hence the loose checks for more than 0.
  int refused = 0, moved = 0;
  for (int i = 0; i < 200; i++) {
    place_player(2, 5);
    player->command_direction = 2;
    player->energy_used = 0;
    cmd_walk();
    EXPECT_EQ(player->energy_used, 100);
    if (player->row == 2 && player->col == 5) refused++;
    else moved++;
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(moved, 0);
}

TEST_F(movement_commands_test, staying_and_shop_entrances) {
  cmd_hold();
  EXPECT_EQ(player->energy_used, 100);
  player->command_argument = 3;
  // One of the three turns is spent now, which leaves two.
  cmd_hold();
  EXPECT_EQ(player->command_repeat, 2);
  // On a shop entrance staying enters the shop for free.
  player->col = 7;
  // Column 7 of row 2 is the entrance '1'. The first hold set energy_used to 100, so a 0 here
  // shows that the command clears the cost; going in is left to the queued key.
  cmd_hold();
  EXPECT_EQ(player->queued_command_key, '_');
  EXPECT_EQ(player->energy_used, 0);
}

TEST_F(movement_commands_test, rest_counts_and_modes) {
  // One field holds either a turn count or a REST_ code. An empty answer accepts the offered text
  // and rests as needed, while 0, a negative number, letters or Escape start no rest and cost
  // nothing.
  struct {
    std::string answer;
    int resting;  // 0: nothing happens
  } cases[] = {{"&\r", REST_AS_NEEDED}, {"*\r", REST_UNTIL_HP_AND_MANA}, {"12\r", 12},
               {"0\r", 0},              {"-5\r", 0},                    {"\r", REST_AS_NEEDED},
               {"\x1b", 0},             {"abc\r", 0}};
  for (const auto &c : cases) {
    player->resting = 0;
    player->energy_used = 0;
    player->search_mode = 1;
    type(c.answer);
    cmd_rest();
    EXPECT_EQ(player->resting, c.resting) << c.answer;
    EXPECT_EQ(player->energy_used, c.resting ? 100 : 0) << c.answer;
    if (c.resting) {
      EXPECT_EQ(player->search_mode, 0) << c.answer;
    }
  }
  // A numeric argument needs no prompt and is capped at 9999.
  player->command_argument = 20000;
  cmd_rest();
  EXPECT_EQ(player->resting, 9999);
  EXPECT_EQ(player->command_argument, 0);
  EXPECT_EQ(memory_term_script_left(&memory), 0);
}

TEST_F(movement_commands_test, searching_and_search_mode) {
  player->command_argument = 4;
  cmd_search();
  EXPECT_EQ(player->energy_used, 100);
  // Four searches were asked for, and this one counts as the first.
  EXPECT_EQ(player->command_repeat, 3);
  player->energy_used = 0;
  player->pending_redraw_flags = 0;
  cmd_toggle_search_mode();
  EXPECT_EQ(player->search_mode, 1);
  EXPECT_EQ(player->energy_used, 0);
  EXPECT_TRUE(player->pending_update_flags & update_bonuses);
  EXPECT_TRUE(player->pending_redraw_flags & redraw_speed);
  // Cleared again, or the speed bit from switching on would still be set. Switching off asks for
  // the activity display instead.
  player->pending_redraw_flags = 0;
  cmd_toggle_search_mode();
  EXPECT_EQ(player->search_mode, 0);
  EXPECT_FALSE(player->pending_redraw_flags & redraw_speed);
  EXPECT_TRUE(player->pending_redraw_flags & redraw_activity);
}

}  // namespace
