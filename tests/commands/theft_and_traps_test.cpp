// Theft from monsters and the player's monster traps, in a whole game.
#include <string>
#include <vector>

#include "commands/theft_and_traps.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "interface/message_log.h"
#include "monsters/monster.h"
#include "monsters/place_monster.h"
#include "player/player.h"
#include "testing/world/game_world.h"

namespace {

// The map puts the player at row 3, column 5, with a wall tile right above at row 2. So direction
// 6 means grid (3, 6), 4 means (3, 4), 2 means (4, 5), all open floor, while 8 meets the wall. The
// tests below rely on these positions.
class theft_and_traps : public game_world {
 protected:
  void SetUp() override {
    game_world::SetUp();
    // The alert level and the trap count are globals that outlive a test, so they are zeroed here
    // and again in TearDown.
    theft_alert_level = 0;
    player_monster_trap_count = 0;
    draw_level({"XXXXXXXXXXX",
                "X.........X",
                "X....#....X",
                "X....@....X",
                "X.........X",
                "XXXXXXXXXXX"});
  }
  void TearDown() override {
    theft_alert_level = 0;
    player_monster_trap_count = 0;
    game_world::TearDown();
  }
  // Takes the lowest class index that has the flag. If none has it, the failure is recorded but
  // the test goes on with class 0.
  static int class_with(uint32_t flag) {
    for (int c = 0; c < game_limits->player_class_count; c++)
      if (p_class_array[c].flags & flag) return c;
    ADD_FAILURE() << "no class with the flag";
    return 0;
  }
  // A race of the first levels that carries loot.
  static int victim_race() {
    // Record 0 and the last record are skipped. One of the four drop flags is enough; uniques and
    // races above level 10 are passed over.
    for (int r = 1; r < game_limits->monster_race_count - 1; r++) {
      const monster_race &race = monster_race_array[r];
      const uint32_t drops = RF1_DROP_60 | RF1_DROP_90 | RF1_DROP_1D2 | RF1_DROP_2D2;
      if ((race.flags[0] & drops) && !(race.flags[0] & RF1_UNIQUE) && race.level <= 10) return r;
    }
    ADD_FAILURE() << "no race to steal from";
    return 0;
  }
  // Searches the last 30 messages for a substring, so a caller can leave out the part that holds
  // the monster's name.
  static bool logged_containing(const std::string &text) {
    for (const std::string &message : messages(30))
      if (message.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(theft_and_traps, OnlyATrapSetterSetsTrapsAndWithinItsLimit) {
  player->command_direction = 6;
  cmd_set_monster_trap();
  EXPECT_EQ(messages(1)[0], "トラップを仕掛ける能力を持っていない！");

  make_character(0, class_with(CF_SET_TRAPS));
  player->command_direction = 6;
  cmd_set_monster_trap();
  EXPECT_EQ(grid_terrain[3][6], TERRAIN_MONSTER_TRAP_FIRST);
  EXPECT_EQ(player_monster_trap_count, 1);
  EXPECT_EQ(player->energy_used, 100);

  // Zeroed so that the later check for 0 shows that a refused attempt costs no energy. The grid to
  // the west is plain floor, so only the limit can refuse it.
  player->energy_used = 0;
  player->command_direction = 4;
  cmd_set_monster_trap();
  EXPECT_EQ(messages(1)[0], "前に仕掛けたトラップを解除しなければ道具がない。");
  EXPECT_EQ(player->energy_used, 0);
  // The first trap still stands, yet the message is about the floor: the grid is tested before the
  // trap limit.
  player->command_direction = 8;
  cmd_set_monster_trap();
  EXPECT_EQ(messages(1)[0], "何もない床にしかトラップは仕掛けられない。");

  // Above level 25 two traps may stand.
  player->char_level = 26;
  // The same grid was refused above while only one trap was allowed.
  player->command_direction = 4;
  cmd_set_monster_trap();
  EXPECT_EQ(grid_terrain[3][4], TERRAIN_MONSTER_TRAP_FIRST);
  EXPECT_EQ(player_monster_trap_count, 2);
}

TEST_F(theft_and_traps, TheAdvancedMenuOffersTrapsByLevel) {
  make_character(0, class_with(CF_SET_TRAPS));
  set_grid_terrain(3, 6, TERRAIN_MONSTER_TRAP_FIRST);
  player->char_level = 5;
  // At level 5 the key b is not on offer, so it draws the invalid key message and the menu waits
  // again; the escape then leaves it.
  answer_waits("b\x1b");
  EXPECT_FALSE(modify_monster_trap(3, 6));
  EXPECT_EQ(grid_terrain[3][6], TERRAIN_MONSTER_TRAP_FIRST) << "an escaped menu leaves the basic trap";
  EXPECT_TRUE(message_logged("無効なキーです！"));
  // The first recorded screen shows the menu as it stood before b was answered.
  const std::vector<std::string> &menu = screens_at_waits.front();
  EXPECT_NE(menu[2].find("a) 頑丈なトラップ"), std::string::npos);
  EXPECT_EQ(menu[3].find("b) 減速のトラップ"), std::string::npos);

  player->char_level = 12;
  answer_waits("c");
  EXPECT_TRUE(modify_monster_trap(3, 6));
  // The letter's place in the menu is added to the basic trap: a gives +1, c gives +3.
  EXPECT_EQ(grid_terrain[3][6], TERRAIN_MONSTER_TRAP_FIRST + 3);
  EXPECT_EQ(messages(1)[0], "トラップを変更した。");

  // The command upgrades a basic trap and refuses every other grid.
  set_grid_terrain(3, 4, TERRAIN_MONSTER_TRAP_FIRST);
  // Queued before the command, since the menu asks for its key inside the call.
  answer_waits("a");
  player->command_direction = 4;
  player->energy_used = 0;
  cmd_set_monster_trap();
  EXPECT_EQ(grid_terrain[3][4], TERRAIN_MONSTER_TRAP_FIRST + 1);
  EXPECT_EQ(player->energy_used, 100);
}

TEST_F(theft_and_traps, TheTrapScrollWantsPlainEmptyFloor) {
  player->command_direction = 8;
  EXPECT_FALSE(place_monster_trap_in_direction());
  EXPECT_EQ(messages(1)[0], "何もない床にしかトラップは仕掛けることはできない。");
  player->command_direction = 2;
  // The grid to the south is empty floor, so blindness is the only reason left for a refusal.
  set_blind_turns(10);
  EXPECT_FALSE(place_monster_trap_in_direction());
  EXPECT_EQ(messages(1)[0], "目が見えないのでトラップを仕掛けられない。");
  set_blind_turns(0);
  // No trap-setting class was chosen: the character who is refused by the command in the first
  // test can still place a trap this way.
  EXPECT_TRUE(place_monster_trap_in_direction());
  EXPECT_EQ(grid_terrain[4][5], TERRAIN_MONSTER_TRAP_FIRST);
}

TEST_F(theft_and_traps, StealingNeedsTheSkillAndAVisibleVictim) {
  player->command_direction = 6;
  cmd_steal();
  EXPECT_EQ(messages(1)[0], "あなたには盗みの能力がない！");
  make_character(0, class_with(CF_ROGUE_COMBAT));
  player->command_direction = 6;
  cmd_steal();
  // No monster was created, so the skill check passes and the search for a victim fails without
  // using energy.
  EXPECT_EQ(messages(1)[0], "盗む相手が見あたらない。");
  EXPECT_EQ(player->energy_used, 0);
}

TEST_F(theft_and_traps, EachAlarmingTheftRaisesTheAlertUntilNothingCanBeStolen) {
  make_character(0, class_with(CF_ROGUE_COMBAT));
  player->level_number = 1;
  const int race = victim_race();
  // An assertion, because the victim's index is read from this grid next.
  ASSERT_TRUE(create_monster_on_grid(3, 6, race, false));
  const int victim = grid_monster[3][6];
  for (int theft = 1; theft <= 4; theft++) {
    monster_list[victim].sleep = 0;  // an awake victim always raises the alarm
    steal_from_monster(3, 6);
    // The alert climbs by 10 per theft: 10, 20, 30, 40.
    EXPECT_EQ(theft_alert_level, 10 * theft);
    EXPECT_TRUE(logged_containing("を怒らせた。"));
  }
  EXPECT_TRUE(logged_containing("ケルベーンが怒りに満ちている！"));
  EXPECT_TRUE(logged_containing("近くのモンスターたちが泥棒を捜し回る音が聞こえる。"));
  EXPECT_GT(monster_list[victim].haste_turns, 100);
  EXPECT_EQ(player->haste_turns, 2);

  // Emptying the log makes sure the refusal found below comes from the fifth attempt, which starts
  // at alert 40.
  free_message_log();
  init_message_log();
  steal_from_monster(3, 6);
  EXPECT_TRUE(logged_containing("誰もがあなたを警戒している。ここで盗みはできない。"));
  EXPECT_EQ(theft_alert_level, 50) << "the alarm still rises";
}

TEST_F(theft_and_traps, TheTownRisesAgainstAThief) {
  make_character(0, class_with(CF_ROGUE_COMBAT));
  player->level_number = 0;
  ASSERT_TRUE(create_monster_on_grid(3, 6, victim_race(), false));
  monster_list[grid_monster[3][6]].sleep = 0;
  steal_from_monster(3, 6);
  EXPECT_TRUE(logged_containing("怒った町の人々が泥棒を捜し始めた！"));
  // On level 0 the alert stays at 0; the townspeople's anger takes its place.
  EXPECT_EQ(theft_alert_level, 0);
}

}  // namespace
