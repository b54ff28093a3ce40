// Directions, the step and aim prompts and the confused step.
#include <string>

#include "command_fixture.h"
#include "commands/directions.h"
#include "commands/target.h"
#include "interface/keys.h"
#include "interface/screen_text.h"
#include "level_fixture.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/random_sequence.h"

namespace {

class directions_test : public level_test {
protected:
  directions_test() {
    draw({"XXXXXXX",
          "X.....X",
          "X..@..X",
          "X.....X",
          "XXXXXXX"});
    see_everything();
    repeat_buffer = {};
    random_quick_mode = false;
    start_random_sequence(99);
  }
  ~directions_test() override {
    set_keymap_action(0, 'l', nullptr);
    set_keymap_action(0, 'k', nullptr);
    repeat_buffer = {};
  }
};

TEST_F(directions_test, key_to_direction) {
  for (int d = 1; d <= 9; d++) EXPECT_EQ(key_to_direction('0' + d), d == 5 ? 0 : d);
  EXPECT_EQ(key_to_direction('0'), 0);
  EXPECT_EQ(key_to_direction('x'), 0);
  // A key takes the last digit of its keymap action; an action ending in 5 gives 0.
  set_keymap_action(0, 'l', ";16");
  EXPECT_EQ(key_to_direction('l'), 6);
  set_keymap_action(0, 'k', "\x1b" "5");
  EXPECT_EQ(key_to_direction('k'), 0);
  // The roguelike set is the one read with rogue_like_commands.
  set_option(OPT_ROGUE_LIKE_COMMANDS, true);
  EXPECT_EQ(key_to_direction('l'), 0);
}

TEST_F(directions_test, direction_between_grids) {
  struct {
    int y2, x2, direction;
  } cases[] = {{5, 5, 5}, {5, 9, 6}, {5, 1, 4}, {9, 5, 2}, {1, 5, 8},
               {9, 9, 3}, {9, 1, 1}, {1, 9, 9}, {1, 1, 7}, {6, 40, 3}};
  for (const auto &c : cases) EXPECT_EQ(direction_between_grids(5, 5, c.y2, c.x2), c.direction);
}

TEST_F(directions_test, step_direction_from_the_stored_direction_the_prompt_or_escape) {
  int dir = 0;
  player->command_direction = 3;
  EXPECT_TRUE(get_step_direction(&dir));
  EXPECT_EQ(dir, 3);
  EXPECT_EQ(repeat_buffer.count, 1);

  player->command_direction = 0;
  type("x");
  memory_term_type_after(&memory, 1, "4", 1);
  EXPECT_TRUE(get_step_direction(&dir));
  EXPECT_EQ(dir, 4);
  EXPECT_EQ(player->command_direction, 4);
  EXPECT_EQ(messages(1), std::vector<std::string>{"無効な方向です！"});

  player->command_direction = 0;
  type("\x1b");
  EXPECT_FALSE(get_step_direction(&dir));

  // A command being repeated takes its direction from the recording at once.
  repeat_buffer = {};
  push_repeat_key(9);
  repeat_buffer.position = 0;
  EXPECT_TRUE(get_step_direction(&dir));
  EXPECT_EQ(dir, 9);
}

TEST_F(directions_test, aim_direction_and_the_target) {
  int dir = 0;
  const int m = add_monster(1, 5);
  // '5' without a valid target is refused; then a direction.
  type("5");
  memory_term_type_after(&memory, 1, "6", 1);
  EXPECT_TRUE(get_aim_direction(&dir));
  EXPECT_EQ(dir, 6);
  // With a target, '5' (and 't') mean it.
  set_target_monster(m);
  ASSERT_TRUE(is_target_valid());
  player->command_direction = 0;
  type("t");
  EXPECT_TRUE(get_aim_direction(&dir));
  EXPECT_EQ(dir, 5);
  // use_old_target aims at it without a prompt.
  player->command_direction = 0;
  set_option(OPT_USE_OLD_TARGET, true);
  EXPECT_TRUE(get_aim_direction(&dir));
  EXPECT_EQ(dir, 5);
  // A replayed 5 is used only while the target holds.
  set_option(OPT_USE_OLD_TARGET, false);
  repeat_buffer = {};
  push_repeat_key(5);
  push_repeat_key(5);
  repeat_buffer.position = 0;
  player->command_direction = 0;
  EXPECT_TRUE(get_aim_direction(&dir));
  EXPECT_EQ(dir, 5);
  monster(m).visible = 0;
  player->command_direction = 0;
  type("2");
  EXPECT_TRUE(get_aim_direction(&dir));
  EXPECT_EQ(dir, 2);
}

TEST_F(directions_test, a_confused_player_aims_at_random_even_at_the_target) {
  const int m = add_monster(1, 5);
  set_target_monster(m);
  set_confused_turns(50);
  int astray = 0;
  for (int i = 0; i < 200; i++) {
    int dir = 0;
    player->command_direction = 5;
    ASSERT_TRUE(get_aim_direction(&dir));
    EXPECT_NE(dir, 5);
    EXPECT_EQ(player->command_direction, 5);
    if (dir != 5) astray++;
  }
  EXPECT_EQ(astray, 200);
}

TEST_F(directions_test, confused_steps_go_astray_three_times_in_four) {
  int dir = 6;
  EXPECT_FALSE(confuse_direction(&dir));
  EXPECT_EQ(dir, 6);
  set_confused_turns(50);
  int changed = 0;
  const int tries = 4000;
  for (int i = 0; i < tries; i++) {
    dir = 6;
    if (confuse_direction(&dir)) {
      changed++;
      EXPECT_NE(dir, 6);
    } else {
      EXPECT_EQ(dir, 6);
    }
  }
  // 75 in 100 replaced, and 7 in 8 of those differ: about 66 in 100.
  EXPECT_GT(changed, tries * 60 / 100);
  EXPECT_LT(changed, tries * 72 / 100);
  for (int i = 0; i < 50; i++) {
    dir = 5;
    EXPECT_TRUE(confuse_direction(&dir));
    EXPECT_NE(dir, 5);
  }
}

}  // namespace
