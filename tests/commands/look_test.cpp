// Describing grids and the interactive look and target mode.
#include <string>
#include <vector>

#include "command_fixture.h"
#include "commands/look.h"
#include "objects/object.h"
#include "commands/target.h"
#include "dungeon/view.h"
#include "level_fixture.h"
#include "player/options.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "player/player.h"
#include "testing/world/scoped_data.h"

namespace {

const char *const HELP = "HELP";

class look_test : public level_test {
protected:
  // The shipped kinds name the objects.
  static void SetUpTestSuite() { data = new shipped_data; }
  static void TearDownTestSuite() {
    delete data;
    data = nullptr;
  }
  static inline shipped_data *data = nullptr;

  look_test() {
    install_test_terrain();
    draw({"XXXXXXXXXXXX",
          "X..........X",
          "X....@.+...X",
          "X...1......X",
          "X.........,X",
          "XXXXXXXXXXXX"});
    see_everything();
    grid_info[4][10] &= static_cast<uint16_t>(~(GRID_SEEN | GRID_IN_VIEW));
  }
  // The top lines shown, in order.
  std::vector<std::string> top_lines() const {
    return shown_rows.empty() ? std::vector<std::string>{""} : shown_rows;
  }
  // The name the look command gives an object, and a kind.
  static std::string name_of(int index) {
    char name[OBJECT_NAME_SIZE];
    build_object_name(name, sizeof name, &object(index), true, OBJECT_NAME_FULL);
    return name;
  }
  static std::string kind_name_of(int kind) {
    char name[OBJECT_NAME_SIZE];
    build_kind_name(name, sizeof name, kind);
    return name;
  }
  int describe(int row, int col, int mode, const std::string &keys) {
    answer_waits(keys);
    return describe_grid_interactively(row, col, mode, HELP);
  }
};

TEST_F(look_test, a_pile_under_the_player_with_easy_floor) {
  set_option(OPT_EASY_FLOOR, true);
  add_object(2, 5, find_kind_by_tval_sval(TVAL_SWORD, 4));
  add_object(2, 5, find_kind_by_tval_sval(TVAL_SPIKE, 0));
  add_object(2, 5, find_kind_by_tval_sval(TVAL_SWORD, 4));
  EXPECT_EQ(describe(2, 5, LOOK_MODE_LOOK, "\x1b"), '\x1b');
  EXPECT_EQ(top_lines().back(), "あなたは3個のアイテムの山の上にいる[r思 HELP]");
}

TEST_F(look_test, objects_one_by_one_then_the_key_that_ended_it) {
  set_option(OPT_EASY_FLOOR, false);
  const int dagger = add_object(2, 5, find_kind_by_tval_sval(TVAL_SWORD, 4));
  const int spikes = add_object(2, 5, find_kind_by_tval_sval(TVAL_SPIKE, 0), true, 3);
  add_object(2, 5, find_kind_by_tval_sval(TVAL_SWORD, 4), false);  // unseen
  // Pile order is top first: the spikes, then the dagger; space goes on in look mode.
  EXPECT_EQ(describe(2, 5, LOOK_MODE_LOOK, "  "), ' ');
  EXPECT_EQ(top_lines(), (std::vector<std::string>{"あなたは" + name_of(spikes) + "の上にいる[HELP]",
                                                   "それらは" + name_of(dagger) + "の上に見える[HELP]"}));
  // In targeting mode a space ends the description at once.
  EXPECT_EQ(describe(2, 5, LOOK_MODE_TARGET, " "), ' ');
  EXPECT_EQ(top_lines(), std::vector<std::string>{"あなたは" + name_of(spikes) + "の上にいる[HELP]"});
}

TEST_F(look_test, a_monster_its_health_what_it_carries_and_its_place) {
  const int m = add_monster(2, 7);  // on the door
  monster(m).hp = monster(m).max_hp = 9;
  const int ring = give_monster_object(m, find_kind_by_tval_sval(TVAL_SPIKE, 0));
  const int dagger = give_monster_object(m, find_kind_by_tval_sval(TVAL_SWORD, 4));
  EXPECT_EQ(describe(2, 7, LOOK_MODE_LOOK, "\r\r\r\x1b"), '\x1b');
  EXPECT_EQ(top_lines(), (std::vector<std::string>{"Grip(無傷)が見える[r思,HELP]",
                                                   "それは" + name_of(dagger) + "を持っている [HELP]",
                                                   "それは" + name_of(ring) + "をまた持っている [HELP]",
                                                   "それはドアの中にいる[HELP]"}));
  // (the first object shown is the one that takes "を")
  EXPECT_EQ(player->health_monster, m);
  EXPECT_EQ(player->recall_race, 1);

  // A guardian's object stays hidden unless peeking.
  object(dagger).state |= OBJECT_STATE_VAULT_GUARDIAN;
  EXPECT_EQ(describe(2, 7, LOOK_MODE_LOOK, "\rq"), 'q');
  EXPECT_EQ(top_lines().back(), "それは" + name_of(ring) + "を持っている [HELP]");
  set_option(OPT_CHEAT_PEEK, true);
  EXPECT_EQ(describe(2, 7, LOOK_MODE_LOOK, "\rq"), 'q');
  EXPECT_EQ(top_lines().back(), "それは" + name_of(dagger) + "を持っている [HELP]");
}

TEST_F(look_test, a_mimic_shows_its_object_and_no_health) {
  const int m = add_monster(1, 3);
  const int potion = find_kind_by_tval_sval(TVAL_POTION, 33);
  monster(m).mimic_kind = static_cast<int16_t>(potion);
  EXPECT_EQ(describe(1, 3, LOOK_MODE_LOOK, "q"), 'q');
  EXPECT_EQ(top_lines().back(), kind_name_of(potion) + "が見える [HELP]");
  EXPECT_EQ(player->health_monster, 0);
  EXPECT_FALSE(is_targetable_monster(m));
}

TEST_F(look_test, terrain_shops_unknown_grids_and_hallucination) {
  EXPECT_EQ(describe(3, 4, LOOK_MODE_LOOK, "q"), 'q');
  EXPECT_EQ(top_lines().back(), "雑貨屋の入口が見える[HELP]");
  EXPECT_EQ(describe(2, 7, LOOK_MODE_LOOK, "q"), 'q');
  EXPECT_EQ(top_lines().back(), "ドアが見える[HELP]");
  EXPECT_EQ(describe(4, 10, LOOK_MODE_LOOK, "q"), 'q');
  EXPECT_EQ(top_lines().back(), "未知の地形が見える[HELP]");
  // Return describes the grid again.
  EXPECT_EQ(describe(2, 5, LOOK_MODE_LOOK, "\rq"), 'q');
  EXPECT_EQ(top_lines().back(), "あなたは床の上にいる[HELP]");
  player->wizard = 1;
  EXPECT_EQ(describe(2, 5, LOOK_MODE_LOOK, "q"), 'q');
  EXPECT_EQ(top_lines().back(), "あなたは床の上にいる[HELP] (2:5)");
  player->wizard = 0;
  set_hallucination_turns(20);
  add_monster(1, 3);
  EXPECT_EQ(describe(1, 3, LOOK_MODE_LOOK, "q"), 'q');
  EXPECT_EQ(top_lines().back(), "何か奇妙な物が見える [HELP]");
}

TEST_F(look_test, targeting_a_monster) {
  const int m = add_monster(1, 3);
  add_monster(4, 8, false);
  type("t");
  cmd_target();
  EXPECT_EQ(player->target_state, 1);
  EXPECT_EQ(player->target_monster, m);
  EXPECT_EQ(player->health_monster, m);
  EXPECT_EQ(messages(1), std::vector<std::string>{"ターゲット決定。"});
  EXPECT_EQ(temp_grid_count, 0);
  // Escape clears the target.
  type("\x1b");
  cmd_target();
  EXPECT_EQ(player->target_state, 0);
  EXPECT_EQ(messages(1), std::vector<std::string>{"ターゲット解除。"});
}

TEST_F(look_test, the_projection_path_is_drawn_while_targeting) {
  grid_terrain[2][7] = TERRAIN_FLOOR;  // the door would stop the path
  grid_info[2][7] &= static_cast<uint16_t>(~GRID_WALL);
  add_monster(2, 9);
  // The map row of the player and the monster (level row 2 is screen row 3, column 13 + x).
  answer_waits("q", 3);
  EXPECT_FALSE(look_or_target_interactively(LOOK_MODE_TARGET));
  ASSERT_EQ(shown_rows.size(), 1u);
  EXPECT_EQ(shown_rows[0].substr(19, 4), "****");
  EXPECT_EQ(screen_row(3).find('*'), std::string::npos);  // erased afterwards
}

TEST_F(look_test, list_mode_ends_at_the_wrap_unless_expand_list) {
  add_monster(1, 3);
  // Two entries: the player and the monster (and the door and the shop): '+' four times.
  set_option(OPT_EXPAND_LIST, false);
  type("++++");
  EXPECT_FALSE(look_or_target_interactively(LOOK_MODE_LOOK));
  EXPECT_EQ(memory_term_script_left(&memory), 0);
  set_option(OPT_EXPAND_LIST, true);
  type("+++++q");
  EXPECT_FALSE(look_or_target_interactively(LOOK_MODE_LOOK));
  EXPECT_EQ(memory_term_script_left(&memory), 0);
  // '-' from the first entry ends too.
  set_option(OPT_EXPAND_LIST, false);
  type("-");
  EXPECT_FALSE(look_or_target_interactively(LOOK_MODE_LOOK));
}

TEST_F(look_test, a_grid_without_a_monster_is_no_target) {
  type("t");
  memory_term_type_after(&memory, 1, "q", 1);
  EXPECT_FALSE(look_or_target_interactively(LOOK_MODE_LOOK));
  EXPECT_EQ(messages(1), std::vector<std::string>{"無効なターゲットです！"});
}

TEST_F(look_test, free_mode_targets_a_grid) {
  // 'o' leaves the list at the player's grid; two steps right and one down; 't'.
  type("o663t");
  cmd_look();
  EXPECT_EQ(player->target_state, 1);
  EXPECT_EQ(player->target_monster, 0);
  EXPECT_EQ(player->target_row, 3);
  EXPECT_EQ(player->target_col, 8);
  EXPECT_EQ(messages(1), std::vector<std::string>{"ターゲット決定。"});
  // The free cursor stays on the panel (here, the level): from the player, far up and 't'.
  type("o88888888t");
  EXPECT_FALSE(look_or_target_interactively(LOOK_MODE_LOOK));
  EXPECT_EQ(player->target_state, 0);  // the cursor stopped at the edge row, which is no target
}

TEST_F(look_test, direction_keys_pick_the_next_grid_that_way) {
  const int right = add_monster(2, 9);
  const int left = add_monster(2, 1);
  // Both are 4 columns away; the tie keeps the row-major order, so (2,1) comes first and
  // '6' goes on to (2,9).
  type("6t");
  EXPECT_TRUE(look_or_target_interactively(LOOK_MODE_TARGET));
  EXPECT_EQ(player->target_monster, right);
  // Nothing lies left of (2,1): the cursor stays.
  type("4t");
  EXPECT_TRUE(look_or_target_interactively(LOOK_MODE_TARGET));
  EXPECT_EQ(player->target_monster, left);
}

}  // namespace
