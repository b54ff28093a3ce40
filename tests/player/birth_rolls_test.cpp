// Birth rolls: stats and their adjustments, the hit-point table, history, gold, the point-based
// screen and the auto-roller.
#include <cstring>
#include <string>

#include "birth_fixture.h"
#include "interface/message_log.h"
#include "player/birth.h"
#include "player/options.h"
#include "player/player.h"
#include "player/sidebar.h"
#include "support/random.h"
#include "testing/random_sequence.h"

namespace {

class birth_rolls_test : public birth_test {
protected:
  // Adjustments step by increments unless a test asks for adult_maximize.
  birth_rolls_test() { set_option(OPT_ADULT_MAXIMIZE, false); }
  made_race_and_class made;
};

TEST_F(birth_rolls_test, raise_stat_by_increments_with_fixed_steps) {
  struct {
    int steps, value, result;
  } cases[] = {
      {1, 17, 18},   {1, 18, 38},   {1, 87, 107},  {1, 88, 96},  {1, 107, 115},
      {1, 113, 114}, {1, 117, 118}, {1, 118, 118}, {3, 16, 38},  {0, 12, 12},
  };
  for (const auto &c : cases)
    EXPECT_EQ(raise_stat_by_increments(c.steps, c.value, true), c.result) << c.steps << " " << c.value;
  // Negative steps, and every step under adult_maximize, go through adjust_stat_value.
  EXPECT_EQ(raise_stat_by_increments(-2, 40, true), adjust_stat_value(40, -2));
  set_option(OPT_ADULT_MAXIMIZE, true);
  EXPECT_EQ(raise_stat_by_increments(2, 17, true), adjust_stat_value(17, 2));
}

TEST_F(birth_rolls_test, raise_stat_by_increments_with_random_steps_stays_in_its_bands) {
  start_random_sequence(7);
  for (int i = 0; i < 2000; i++) {
    const int from_18 = raise_stat_by_increments(1, 18, false);
    EXPECT_GE(from_18, 18 + 6);
    EXPECT_LE(from_18, 18 + 20);
    const int from_90 = raise_stat_by_increments(1, 90, false);
    EXPECT_GE(from_90, 93);
    EXPECT_LE(from_90, 98);
  }
}

TEST_F(birth_rolls_test, base_stats_stay_in_range_with_and_without_maximize) {
  made.race.stat_adj[STAT_STR] = 3;
  made.player_class.stat_adj[STAT_STR] = 2;
  made.race.stat_adj[STAT_INT] = -2;
  start_random_sequence(11);
  for (bool maximize : {false, true}) {
    set_option(OPT_ADULT_MAXIMIZE, maximize);
    for (int roll = 0; roll < 500; roll++) {
      roll_base_stats();
      for (int s = 0; s < PLAYER_STAT_COUNT; s++) {
        EXPECT_EQ(player->stat_cur[s], player->stat_max[s]);
        if (maximize) {
          EXPECT_GE(player->stat_max[s], 8);
          EXPECT_LE(player->stat_max[s], 17);
          const int adjustment = made.race.stat_adj[s] + made.player_class.stat_adj[s];
          EXPECT_EQ(birth_adjusted_stats[s], adjust_stat_value(player->stat_max[s], adjustment));
        } else {
          EXPECT_EQ(birth_adjusted_stats[s], player->stat_max[s]);
        }
      }
      if (maximize) {
        int sum = 0;
        for (int s = 0; s < PLAYER_STAT_COUNT; s++) sum += player->stat_max[s] - 5;
        EXPECT_GE(sum, 43);
        EXPECT_LE(sum, 53);
      } else {
        // Unadjusted stats keep their dice: +5 lifts 13..17 past 18, -2 lowers 8..17 by 2.
        EXPECT_GE(player->stat_max[STAT_INT], 6);
        EXPECT_LE(player->stat_max[STAT_INT], 15);
        EXPECT_GE(player->stat_max[STAT_STR], 13);
      }
    }
  }
}

TEST_F(birth_rolls_test, hit_point_table_lies_within_its_bounds) {
  start_random_sequence(3);
  for (int die : {0, 1, 2, 10, 25}) {
    made.race.hit_die = static_cast<uint8_t>(die);
    roll_hit_point_table();
    const int hd = die < 1 ? 1 : die;  // a die of nothing counts as one side
    EXPECT_EQ(player->hit_die, hd);
    EXPECT_EQ(player->max_hp, hd);
    EXPECT_EQ(player->hp_per_level[0], hd);
    for (int level = 1; level < PLAYER_MAX_LEVEL; level++) {
      EXPECT_GE(player->hp_per_level[level] - player->hp_per_level[level - 1], 1);
      EXPECT_LE(player->hp_per_level[level] - player->hp_per_level[level - 1], hd);
    }
    const int total = player->hp_per_level[PLAYER_MAX_LEVEL - 1];
    EXPECT_GE(total, (150 * hd - 150) / 8 + 50) << die;
    EXPECT_LE(total, (250 * hd - 250) / 8 + 50) << die;
  }
  made.race.hit_die = 10;
  roll_hit_point_table();
  EXPECT_GE(player->hp_per_level[49], 218);
  EXPECT_LE(player->hp_per_level[49], 331);
  EXPECT_EQ(player->char_level, 1);
  EXPECT_EQ(player->max_char_level, 1);
}

TEST_F(birth_rolls_test, history_follows_its_charts_and_survives_bad_data) {
  // Chart 1 always continues to chart 2; chart 2 has no row for rolls of 50 and up; chart 3
  // loops to itself.
  made.history_text = std::string("\0ONE \0TWO \0LOOP ", 17);
  made.history = {
      {1, 100, 1, 2, 60},
      {6, 50, 2, 0, 45},
      {11, 100, 3, 3, 55},
  };
  made.publish_history();
  start_random_sequence(5);
  made.race.history_chart = 1;
  bool short_story = false, full_story = false;
  for (int i = 0; i < 200; i++) {
    roll_history_and_social_class();
    const std::string history = player->history;
    if (history == "ONE ") short_story = true;
    else if (history == "ONE TWO ") full_story = true;
    else ADD_FAILURE() << history;
    EXPECT_GE(player->social_class, 1);
    EXPECT_LE(player->social_class, 100);
  }
  EXPECT_TRUE(short_story);
  EXPECT_TRUE(full_story);

  // A chart that points at itself stops after a bounded number of charts.
  made.race.history_chart = 3;
  roll_history_and_social_class();
  EXPECT_EQ(std::string(player->history), "LOOP LOOP LOOP LOOP LOOP LOOP LOOP LOOP LOOP LOOP LOOP LOOP "
                                          "LOOP LOOP LOOP LOOP LOOP LOOP LOOP LOOP ");
  EXPECT_EQ(player->social_class, 100);
}

TEST_F(birth_rolls_test, history_is_cut_on_a_character_boundary) {
  // One row of 50 kanji (100 bytes) that leads back to its own chart: the story reaches the
  // 249-byte limit, which falls inside a character.
  std::string row;
  for (int i = 0; i < 25; i++) row += "あい";
  made.history_text = std::string("\0", 1) + row;
  made.history = {{1, 100, 1, 1, 50}};
  made.publish_history();
  made.race.history_chart = 1;
  roll_history_and_social_class();
  EXPECT_EQ(std::strlen(player->history), 248u);
  EXPECT_EQ(std::string(player->history), row + row + row.substr(0, 48));
}

TEST_F(birth_rolls_test, age_height_and_weight_follow_sex) {
  start_random_sequence(9);
  for (int i = 0; i < 200; i++) {
    player->sex = static_cast<uint8_t>(i % 2);
    roll_age_height_weight();
    EXPECT_GE(player->age, 21);
    EXPECT_LE(player->age, 30);
    if (player->sex == 1) {
      EXPECT_NEAR(player->height, 70, 5 * 5);
      EXPECT_NEAR(player->body_weight, 180, 20 * 5);
    } else {
      EXPECT_NEAR(player->height, 65, 4 * 5);
      EXPECT_NEAR(player->body_weight, 140, 15 * 5);
    }
  }
}

TEST_F(birth_rolls_test, starting_gold) {
  struct {
    int stat, social;
    int low, high;  // the gold for six equal stats, roll 0..99
  } cases[] = {
      {8, 1, 307, 406},     // (stat - 8) * 10 = 0
      {3, 10, 361 + 300, 460 + 300},  // low stats add gold
      {18, 1, 100, 100},    // 6 x 100 taken: floor of 100
      {19, 50, 100, 100},   // 6 x 150
      {38, 100, 100, 100},  // 6 x 200 from 18/20
      {68, 100, 100, 100},
      {17, 50, 601 - 540, 700 - 540},
  };
  start_random_sequence(13);
  for (const auto &c : cases) {
    for (int16_t &s : birth_adjusted_stats) s = static_cast<int16_t>(c.stat);
    player->social_class = static_cast<int16_t>(c.social);
    for (int i = 0; i < 50; i++) {
      roll_starting_gold();
      const int low = c.low < 100 ? 100 : c.low;
      EXPECT_GE(player->gold, low) << c.stat;
      EXPECT_LE(player->gold, c.high < 100 ? 100 : c.high) << c.stat;
    }
  }
}

TEST_F(birth_rolls_test, point_based_buying) {
  // 16, 16, 14, 10, 14, 10 costs 46 and leaves 300 gold.
  type("666666" "2" "666666" "2" "6666" "22" "6666" "\r");
  EXPECT_TRUE(buy_stats_with_points());
  const int expected[PLAYER_STAT_COUNT] = {16, 16, 14, 10, 14, 10};
  for (int s = 0; s < PLAYER_STAT_COUNT; s++) EXPECT_EQ(player->stat_max[s], expected[s]);
  EXPECT_EQ(player->gold, 300);
  EXPECT_EQ(player->hp, player->max_hp);

  // All at 15 is refused at the fifth stat: 15, 15, 15, 15 cost 44, and the fifth stops at 13
  // (48); each refusal rings the bell and takes the point back. 'S' starts over.
  free_message_log();
  init_message_log();
  type("66666" "2" "66666" "2" "66666" "2" "66666" "2" "6666");
  type_after_bell("6");
  type_after_bell("S");
  EXPECT_FALSE(buy_stats_with_points());
  const int capped[PLAYER_STAT_COUNT] = {15, 15, 15, 15, 13, 10};
  for (int s = 0; s < PLAYER_STAT_COUNT; s++) EXPECT_EQ(player->stat_max[s], capped[s]) << s;
  EXPECT_EQ(player->gold, 100);
  EXPECT_EQ(messages(1), std::vector<std::string>{"ステータスの合計が多すぎる！ <2x>"});
}

TEST_F(birth_rolls_test, point_based_values_wrap_and_clamp) {
  made.race.stat_adj[STAT_CHR] = 2;
  // '8' from STR wraps to CHR; '4' never goes below 10.
  type("8" "66" "4444" "6" "\r");
  EXPECT_TRUE(buy_stats_with_points());
  EXPECT_EQ(player->stat_max[STAT_CHR], adjust_stat_value(11, 2));
  EXPECT_EQ(player->stat_max[STAT_STR], 10);
  EXPECT_EQ(player->gold, 4900 - 100 * 1);
}

TEST_F(birth_rolls_test, point_based_q_quits) {
  type("Q");
  EXPECT_THROW(buy_stats_with_points(), birth_quit);
}

TEST_F(birth_rolls_test, auto_roller_reaches_its_minimums) {
  start_random_sequence(17);
  auto_roll_count = 0;
  const int16_t targets[PLAYER_STAT_COUNT] = {16, 15, 14, 8, 8, 8};
  EXPECT_TRUE(auto_roll_to_targets(targets, false));
  for (int s = 0; s < PLAYER_STAT_COUNT; s++) EXPECT_GE(birth_adjusted_stats[s], targets[s]);
  EXPECT_GT(auto_roll_count, 1);
  EXPECT_EQ(auto_roll_successes[STAT_DEX], auto_roll_count);  // a minimum of 8 always holds
}

TEST_F(birth_rolls_test, auto_roller_stops_at_its_limit_and_then_takes_every_roll) {
  start_random_sequence(19);
  const int16_t impossible[PLAYER_STAT_COUNT] = {18 + 100, 18 + 100, 18 + 100, 18 + 100, 18 + 100, 18 + 100};
  // The count runs over the whole creation; start just short of the limit.
  auto_roll_count = AUTO_ROLL_LIMIT - 40;
  EXPECT_FALSE(auto_roll_to_targets(impossible, false));
  EXPECT_EQ(auto_roll_count, AUTO_ROLL_LIMIT);
  EXPECT_FALSE(auto_roll_to_targets(impossible, false));
  EXPECT_EQ(auto_roll_count, AUTO_ROLL_LIMIT + 1);
}

TEST_F(birth_rolls_test, auto_roller_stops_on_a_key) {
  start_random_sequence(23);
  auto_roll_count = 0;
  for (int32_t &successes : auto_roll_successes) successes = 0;
  const int16_t impossible[PLAYER_STAT_COUNT] = {18 + 100, 8, 8, 8, 8, 8};
  type("x");
  EXPECT_FALSE(auto_roll_to_targets(impossible, true));
  EXPECT_EQ(auto_roll_count, 1);
  EXPECT_EQ(memory_term_script_left(&memory), 0);
  // The progress shows the roll count and the rates.
  EXPECT_NE(screen_row(10).find("         1"), std::string::npos);
  EXPECT_NE(screen_row(3).find("(なし)"), std::string::npos);
  EXPECT_NE(screen_row(4).find("100.0%"), std::string::npos);
}

TEST_F(birth_rolls_test, auto_roller_screens_from_minimums_to_acceptance) {
  set_option(OPT_ADULT_AUTO_ROLLER, true);
  made.race.stat_adj[STAT_STR] = 1;
  start_random_sequence(29);
  // Minimums: STR 8 -> 14 (adjusted 15), CON 8 -> 12; a stray key rings the bell; 'Q' accepts.
  type("666666" "2222" "6666" "x");
  type_after_bell("Q");
  // The roll screen: 'r' rolls again, 'p' swaps back, Enter accepts. The keys arrive only
  // when the screen waits, so that they do not stop the rolling.
  type_after_bell("r");
  type_after_bell("p\r");
  EXPECT_TRUE(roll_character_with_optional_auto_roller());
  EXPECT_TRUE(previous_roll_exists);
  EXPECT_GE(auto_roll_count, 2);
  EXPECT_EQ(messages(1), std::vector<std::string>{"無効なキーです！"});
  EXPECT_EQ(player->fame, 0);
  EXPECT_GE(player->gold, 100);
  // After 'p' the shown roll is the first one, whose stats also met the minimums.
  EXPECT_GE(player->stat_max[STAT_STR], 15);
  EXPECT_GE(player->stat_max[STAT_CON], 12);
}

TEST_F(birth_rolls_test, auto_roller_refuses_impossible_minimums) {
  set_option(OPT_ADULT_AUTO_ROLLER, true);
  // Every minimum at 17: the sum of (base - 5) is 72; 'Q' is refused, the warning shows.
  std::string keys;
  for (int s = 0; s < PLAYER_STAT_COUNT; s++) keys += std::string(9, '6') + "2";
  type(keys + "Q");
  // Then back down to 8 on every stat and accept; Enter takes the roll.
  keys.clear();
  for (int s = 0; s < PLAYER_STAT_COUNT; s++) keys += std::string(9, '4') + "2";
  type_after_bell(keys + "Q");
  type_after_bell("\r");
  EXPECT_TRUE(roll_character_with_optional_auto_roller());
  bool warned = false;
  for (const std::string &m : messages(3)) warned |= m == "ステータスの合計が多すぎる！";
  EXPECT_TRUE(warned);
}

TEST_F(birth_rolls_test, roll_screen_keys) {
  start_random_sequence(31);
  // 'p' before any previous roll is an invalid key; 'S' starts over.
  // (Keys for the roll screen come after the input flush of a fresh roll.)
  type_after_bell("p");
  type_after_bell("S");
  EXPECT_FALSE(roll_character_with_optional_auto_roller());
  EXPECT_EQ(messages(1), std::vector<std::string>{"無効なキーです！"});
  type_after_bell("Q");
  EXPECT_THROW(roll_character_with_optional_auto_roller(), birth_quit);
}

TEST_F(birth_rolls_test, snapshot_swap_exchanges_the_two_rolls) {
  player->age = 20;
  player->gold = 500;
  player->stat_max[0] = 12;
  std::strcpy(player->history, "first");
  save_rolled_character_snapshot();
  player->age = 30;
  player->gold = 700;
  player->stat_max[0] = player->stat_cur[0] = 16;
  std::strcpy(player->history, "second");
  swap_with_previous_roll();
  EXPECT_EQ(player->age, 20);
  EXPECT_EQ(player->gold, 500);
  EXPECT_EQ(player->stat_max[0], 12);
  EXPECT_EQ(player->stat_cur[0], 12);
  EXPECT_STREQ(player->history, "first");
  EXPECT_EQ(previous_roll.age, 30);
  EXPECT_STREQ(previous_roll.history, "second");
}

}  // namespace
