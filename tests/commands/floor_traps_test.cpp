// The floor traps' effects.
#include <string>
#include <vector>

#include "command_fixture.h"
#include "commands/movement.h"
#include "level_fixture.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/random_sequence.h"

namespace {


// Hit points are full at the start of each test, high enough that no trap kills.
constexpr int FULL_HP = 20000;

class floor_traps_test : public level_test {
protected:
  floor_traps_test() {
    draw({"XXXXX",
          "X...X",
          "X.@.X",
          "X...X",
          "XXXXX"});
    random_quick_mode = false;
    start_random_sequence(7);
    player->level_number = 3;
    heal();
  }
  // The hit points a trap took since the last heal.
  static int harm_taken() { return FULL_HP - player->hp; }
  static void heal() { player->hp = player->max_hp = FULL_HP; }
  void spring(int code) {
    grid_terrain[2][2] = static_cast<uint8_t>(code);
    grid_info[2][2] |= GRID_REMEMBERED;
    trigger_floor_trap(2, 2);
  }
};

TEST_F(floor_traps_test, pits_and_the_trap_door) {
  spring(17);
  EXPECT_EQ(messages(1), std::vector<std::string>{"落し穴に落ちてしまった！"});
  EXPECT_GE(harm_taken(), 2);
  EXPECT_LE(harm_taken(), 12);

  heal();
  spring(16);
  EXPECT_EQ(player->level_number, 4);
  EXPECT_TRUE(player->leaving);
  EXPECT_GE(harm_taken(), 2);

  // Feather fall: soft landings, but the trap door still drops the player a level.
  heal();
  player->feather_fall = 1;
  player->leaving = 0;
  clear_messages();
  spring(16);
  EXPECT_EQ(messages(2), (std::vector<std::string>{"床が抜けて下の階に落ちてしまった！", "下の階に柔らかに着地した。"}));
  EXPECT_EQ(player->level_number, 5);
  EXPECT_TRUE(player->leaving);
  spring(17);
  EXPECT_EQ(messages(1), std::vector<std::string>{"落し穴の底に柔らかに着地した。"});
  clear_messages();
  spring(15);
  EXPECT_EQ(messages(2), (std::vector<std::string>{"落し穴の底に柔らかに着地した。", "敷かれていたダガーに触らずに済んだ。"}));
  spring(19);
  EXPECT_EQ(messages(1), std::vector<std::string>{"敷かれていたスパイクに触らずに済んだ。"});
  EXPECT_EQ(harm_taken(), 0);
  EXPECT_EQ(player->cut_level, 0);
}

TEST_F(floor_traps_test, a_poisoned_pit_can_deal_four_times_its_roll) {
  int most = 0;
  bool poisoned = false;
  for (int i = 0; i < 300; i++) {
    heal();
    set_poisoned_turns(0);
    set_cut_level(0);
    spring(19);
    most = std::max(most, harm_taken());
    EXPECT_LE(harm_taken(), 48);
    if (player->poisoned_turns) poisoned = true;
  }
  EXPECT_GT(most, 24);  // past twice the largest roll of 2d6
  EXPECT_TRUE(poisoned);

  // With poison resistance the spikes still cut, the poison does nothing. (A temporary
  // resistance: the permanent ones are recomputed from the equipment by every setter.)
  set_poison_resist_turns(1000);
  for (int i = 0; i < 100; i++) {
    heal();
    set_poisoned_turns(0);
    spring(19);
    EXPECT_LE(harm_taken(), 24);
    EXPECT_EQ(player->poisoned_turns, 0);
  }
}

TEST_F(floor_traps_test, daggers_cut_and_add_up) {
  for (int i = 0; i < 200; i++) {
    heal();
    set_cut_level(0);
    spring(15);
    // 2d6 and one to five additions of 2d3.
    EXPECT_GE(harm_taken(), 4);
    EXPECT_LE(harm_taken(), 12 + 5 * 6);
    EXPECT_GE(player->cut_level, 1);
    EXPECT_LE(player->cut_level, harm_taken());
  }
  const std::vector<std::string> last = messages(3);  // then the cut's own message
  EXPECT_EQ(last[0], "ダガーがあちこちに刺さった！");
  EXPECT_EQ(last[1], "ダガーに突き刺された！");
}

TEST_F(floor_traps_test, runes_elements_darts_and_gases) {
  spring(20);  // what it summons: the summoning scenario
  EXPECT_EQ(grid_terrain[2][2], TERRAIN_FLOOR);
  EXPECT_FALSE(grid_info[2][2] & GRID_REMEMBERED);
  spring(21);
  EXPECT_FALSE(player->row == 2 && player->col == 2) << "the teleport rune moves the player";
  EXPECT_EQ(grid_monster[player->row][player->col], -1);
  // Fire and acid go through the elemental harm (no armor, nothing in the pack: the plain 4d6).
  for (int code : {22, 23}) {
    heal();
    spring(code);
    EXPECT_GE(harm_taken(), 4) << code;
    EXPECT_LE(harm_taken(), 24) << code;
  }
  heal();
  player->resist_fire = 1;
  player->fire_resist_turns = 10;
  spring(22);
  EXPECT_LE(harm_taken(), 3) << "two resistances leave a ninth";
  player->resist_fire = 0;
  player->fire_resist_turns = 0;

  // Darts against no armor hit 95 times in 100.
  player->base_ac = 0;
  int hits = 0;
  for (int i = 0; i < 100; i++) {
    set_slow_turns(0);
    spring(24);
    if (player->slow_turns) {
      hits++;
      EXPECT_GE(player->slow_turns, 20);
      EXPECT_LE(player->slow_turns, 39);
    }
  }
  EXPECT_GT(hits, 80);
  const int stats[] = {STAT_STR, STAT_DEX, STAT_CON};
  for (int code = 25; code <= 27; code++) {
    const int stat = stats[code - 25];
    player->stat_cur[stat] = player->stat_max[stat] = 15;
    for (int i = 0; i < 20 && player->stat_cur[stat] == 15; i++) spring(code);
    EXPECT_LT(player->stat_cur[stat], 15) << "the dart of trap " << code << " drains its stat";
    EXPECT_EQ(player->stat_max[stat], 15) << "only for a while";
  }

  spring(28);
  EXPECT_GE(player->blind_turns, 25);
  spring(29);
  EXPECT_GE(player->confused_turns, 10);
  spring(30);
  EXPECT_GE(player->poisoned_turns, 10);
  spring(31);
  EXPECT_GE(player->paralyzed_turns, 5);
  EXPECT_LE(player->paralyzed_turns, 14);

  // Resistances keep the gases off.
  set_blind_turns(0);
  set_confused_turns(0);
  set_poisoned_turns(0);
  set_paralyzed_turns(0);
  player->resist_blindness = player->resist_confusion = player->immune_poison = player->free_action = 1;
  for (int code = 28; code <= 31; code++) spring(code);
  EXPECT_EQ(player->blind_turns + player->confused_turns + player->poisoned_turns + player->paralyzed_turns, 0);
  EXPECT_EQ(messages(1), std::vector<std::string>{"奇妙な白い霧に包まれた！"});
}

TEST_F(floor_traps_test, a_trap_can_kill_and_is_the_cause_of_death) {
  player->hp = 3;
  for (int i = 0; i < 10 && !player->is_dead; i++) spring(17);
  EXPECT_TRUE(player->is_dead);
  EXPECT_STREQ(player->died_from, "トラップ");
}

}  // namespace
