// Wounds, fear and death of monsters: kill messages, experience with its fraction, fame and
// lore of uniques, carried objects falling, coin kinds and the fixed quests' stairs and win.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/flag_names.h"
#include "data/player_records.h"
#include "dungeon/grid.h"
#include "interface/message_log.h"
#include "monster_fixture.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_lore.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Builds on MonsterWorld with a new character of level 1 on dungeon level 1 and an experience
// factor of 100, so the expected numbers need no racial adjustment. The tests put monsters on the
// grid, wound them mostly through damage_monster with DAMAGE_SOURCE_PLAYER, and then read the
// outcome from shared globals: the player, the lore, the grids, the quest array and the message
// log. Those globals carry over from one step of a test to the next, so the order of kills inside
// a test matters.
class MonsterDamage : public MonsterWorld {
 protected:
  void SetUp() override {
    MonsterWorld::SetUp();
    player->exp_factor = 100;
    player->char_level = player->max_char_level = 1;
    player->level_number = 1;
    // The quest test points quest_array at an array on its own stack, so the pointer has to be
    // kept here and put back after the test body has ended.
    saved_quests = quest_array;
  }
  void TearDown() override {
    quest_array = saved_quests;
    limits.quest_count = 0;
    MonsterWorld::TearDown();
  }
  // A visible monster of the race on a grid.
  int add_visible(int race, int y, int x) {
    int m = add(race, y, x);
    monster_list[m].visible = 1;
    return m;
  }
  quest_record *saved_quests = nullptr;
};

// A monster from add has 10 hit points: a wound of 10 leaves exactly 0 and it stays active, one
// more takes it to -1 and removes it from the grid and the list.
TEST_F(MonsterDamage, ZeroHitPointsLivesBelowZeroDies) {
  int m = add_visible(RACE_ORC, 5, 5);
  bool fear = false;
  EXPECT_FALSE(damage_monster(m, 10, &fear, nullptr, DAMAGE_SOURCE_PLAYER));
  EXPECT_EQ(monster_list[m].hp, 0);
  EXPECT_TRUE(monster_list[m].state & MONSTER_STATE_ACTIVE);
  EXPECT_TRUE(damage_monster(m, 1, &fear, nullptr, DAMAGE_SOURCE_PLAYER));
  EXPECT_EQ(grid_monster[5][5], 0);
  EXPECT_FALSE(fear);
  expect_list_consistent();
}

// A null text picks the default wording by visibility and kind, a text that begins like a
// predicate is joined to the monster's name, and "x" kills in silence.
TEST_F(MonsterDamage, KillMessagesByVisibilityKindAndText) {
  struct kill_case {
    int race;
    bool visible;
    const char *text;
    const char *message;  // null: nothing is said
  } cases[] = {
      {RACE_ORC, true, nullptr, "orcを葬り去った。"},
      {RACE_EMPTY, true, nullptr, "orcを倒した。"},  // 'g': never alive
      {RACE_ORC, false, nullptr, "何かを殺した。"},
      {RACE_ORC, true, "は死んだ。", "Orcは死んだ。"},
      {RACE_ORC, true, "x", nullptr},
  };
  for (const kill_case &c : cases) {
    // The log is emptied for each case, so the first entry can only come from this kill.
    free_message_log();
    init_message_log();
    int m = add(c.race, 5, 5);
    monster_list[m].visible = c.visible;
    ASSERT_TRUE(damage_monster(m, 100, nullptr, c.text, DAMAGE_SOURCE_PLAYER));
    std::vector<std::string> said = messages();
    if (c.message) {
      ASSERT_FALSE(said.empty()) << c.message;
      EXPECT_EQ(said.front(), c.message);
    } else {
      // The streamed front() is evaluated only when the expectation fails, which is when the
      // vector has an entry, so an empty log is no problem here.
      EXPECT_TRUE(said.empty()) << said.front();
    }
  }
}

// The base value is race level times race experience over character level. In the second case 320
// + 300 = 620: the 220 above 400 become 200, giving 600, then the 80 above 520 become 73, giving
// 593, a gain of 273.
TEST_F(MonsterDamage, ExperienceForKillShrinksPastTheHighestLevelReached) {
  monster_race &deep = monster_race_array[RACE_DEEP];  // level 30
  deep.experience = 100;
  struct exp_case {
    int level, max_level, exp, expected;
  } cases[] = {
      {10, 10, 0, 300},    // far below the next level: the whole 30 * 100 / 10
      {10, 10, 320, 273},  // past 400 (x 10/11) and 520 (x 11/12)
      {10, 12, 320, 300},  // levels already reached before do not shrink it
      {50, 50, 0, 60},     // at the top nothing shrinks
  };
  for (const exp_case &c : cases) {
    player->char_level = static_cast<int16_t>(c.level);
    player->max_char_level = static_cast<int16_t>(c.max_level);
    player->exp = c.exp;
    EXPECT_EQ(experience_for_kill(RACE_DEEP), c.expected) << c.level << "/" << c.max_level << " at " << c.exp;
  }
  monster_race_array[RACE_ORC].experience = 0;
  EXPECT_EQ(experience_for_kill(RACE_ORC), 0);
}

TEST_F(MonsterDamage, KillsGiveExperienceAndKeepTheFraction) {
  // Level 1 race worth 1 at character level 3: no whole point, a third of one each kill.
  monster_race_array[RACE_BREEDER].experience = 1;
  player->char_level = player->max_char_level = 3;
  player->exp = player->max_exp = 30;
  // Three stored thirds still fall short of a whole point, so the total moves from 30 to 31 only
  // at the fourth kill.
  for (int kill = 1; kill <= 4; kill++) {
    int m = add_visible(RACE_BREEDER, 5, 5);
    ASSERT_TRUE(damage_monster(m, 100, nullptr, nullptr, DAMAGE_SOURCE_PLAYER));
    EXPECT_EQ(player->exp, kill < 4 ? 30 : 31) << "kill " << kill;
  }
  // A kill worth 100 that crosses three levels: shrunk past 45, 70 and 100 to 69, and each
  // level is announced.
  monster_race_array[RACE_DEEP].experience = 10;
  free_message_log();
  init_message_log();
  // From 31 the kill's 30 * 10 / 3 = 100 would reach 131. The 86 above 45 shrink by 3/4 to 64
  // (109), the 39 above 70 by 4/5 to 31 (101), and the 1 above 100 by 5/6 to 0, which leaves
  // exactly 100.
  int m = add_visible(RACE_DEEP, 5, 5);
  ASSERT_TRUE(damage_monster(m, 100, nullptr, nullptr, DAMAGE_SOURCE_PLAYER));
  EXPECT_EQ(player->exp, 100);
  EXPECT_EQ(player->char_level, 6);
  std::vector<std::string> said = messages();
  for (const char *welcome : {"レベル 4 にようこそ。", "レベル 5 にようこそ。", "レベル 6 にようこそ。"})
    EXPECT_NE(std::find(said.begin(), said.end(), welcome), said.end()) << welcome;
}

TEST_F(MonsterDamage, WoundsFrightenAndEndFear) {
  int m = add_visible(RACE_ORC, 5, 5);
  monster_list[m].max_hp = 100;
  monster_list[m].hp = 6;
  // Set beforehand so that the check below proves the panic cleared it.
  monster_list[m].state |= MONSTER_STATE_WARY;
  bool fear = false;
  EXPECT_FALSE(damage_monster(m, 5, &fear, nullptr, DAMAGE_SOURCE_PLAYER));  // 1% left: always panics
  EXPECT_TRUE(fear);
  EXPECT_GE(monster_list[m].fear, MONSTER_PANIC_TURNS);
  EXPECT_LE(monster_list[m].fear, MONSTER_PANIC_TURNS + 10);
  EXPECT_FALSE(monster_list[m].state & MONSTER_STATE_WARY);

  // A wound at least as large as the fear ends it.
  monster_list[m].hp = 50;
  monster_list[m].fear = 1;
  monster_list[m].min_range = MONSTER_RANGE_FLEE;
  // Starts true so that a false afterwards shows the call itself withdrew the fear, not that it
  // was never set.
  fear = true;
  EXPECT_FALSE(damage_monster(m, 5, &fear, nullptr, DAMAGE_SOURCE_PLAYER));
  EXPECT_FALSE(fear);
  EXPECT_EQ(monster_list[m].fear, 0);
  EXPECT_EQ(monster_list[m].min_range, 0);

  // A fearless race never panics.
  monster_race_array[RACE_ORC].flags[2] |= RF3_NO_FEAR;
  monster_list[m].hp = 2;
  for (int i = 0; i < 20; i++) {
    fear = false;
    // Refilled on each pass, since every wound leaves 1 of 100, the same share at which the
    // ordinary orc panicked above; without the refill the third wound would kill it.
    monster_list[m].hp = 2;
    damage_monster(m, 1, &fear, nullptr, DAMAGE_SOURCE_PLAYER);
    EXPECT_FALSE(fear);
  }
}

// The fixture's races are worth no experience, so the character stays at level 5 through all these
// kills and the level comparisons behind the fame hold to the end.
TEST_F(MonsterDamage, UniquesGiveFameAndCountInTheLoreEvenUnseen) {
  player->char_level = player->max_char_level = 5;  // the unique is level 10
  int unique = add(RACE_UNIQUE, 5, 5);              // unseen
  ASSERT_TRUE(damage_monster(unique, 100, nullptr, nullptr, DAMAGE_SOURCE_PLAYER));
  EXPECT_EQ(player->fame, 1);
  EXPECT_EQ(monster_race_array[RACE_UNIQUE].max_alive, 0) << "never generated again";
  EXPECT_EQ(lore_of_race(RACE_UNIQUE)->kills_this_character, 1);
  EXPECT_EQ(lore_of_race(RACE_UNIQUE)->kills_all_characters, 1);
  EXPECT_EQ(player->recall_race, RACE_UNIQUE);

  int unseen = add(RACE_ORC, 5, 6);
  ASSERT_TRUE(damage_monster(unseen, 100, nullptr, nullptr, DAMAGE_SOURCE_PLAYER));
  EXPECT_EQ(lore_of_race(RACE_ORC)->kills_this_character, 0) << "an unseen kill teaches nothing";
  int seen = add_visible(RACE_ORC, 5, 6);
  ASSERT_TRUE(damage_monster(seen, 100, nullptr, nullptr, DAMAGE_SOURCE_PLAYER));
  EXPECT_EQ(lore_of_race(RACE_ORC)->kills_this_character, 1);
  EXPECT_EQ(player->fame, 1) << "ordinary monsters give no fame";

  // A player ghost gives fame; its template's bones number leaves no file to delete.
  ghost_bones_number = 130;
  monster_race_array[RACE_GHOST].level = 1;  // below the character: no fame as a unique
  // At level 1 against a character of level 5 this unique earns nothing for its level, so the step
  // from 1 to 2 is owed to its being a player ghost.
  int ghost = add_visible(RACE_GHOST, 6, 6);
  ASSERT_TRUE(damage_monster(ghost, 100, nullptr, nullptr, DAMAGE_SOURCE_PLAYER));
  EXPECT_EQ(player->fame, 2);
  EXPECT_EQ(ghost_bones_number, 0);
}

// The stack may land beside the monster's grid, so the square of two grids around it is searched.
// Three potions in one live object show that the stack fell whole, neither split nor copied.
TEST_F(MonsterDamage, CarriedObjectsFallWhenItDies) {
  int m = add_visible(RACE_ORC, 5, 5);
  object_record potion{};
  init_object_from_kind(&potion, KIND_POTION);
  potion.number = 3;
  ASSERT_NE(give_object_to_monster(m, &potion), 0);
  ASSERT_TRUE(damage_monster(m, 100, nullptr, nullptr, DAMAGE_SOURCE_PLAYER));
  int found = 0;
  for (int y = 3; y <= 7; y++) {
    for (int x = 3; x <= 7; x++) {
      for (object_record *o = first_object_at_grid(y, x); o; o = next_object_in_pile(o)) {
        EXPECT_EQ(o->carrier, 0);
        found += o->number;
      }
    }
  }
  EXPECT_EQ(found, 3);
  EXPECT_EQ(live_object_count, 1);
}

TEST_F(MonsterDamage, CoinKindByEnglishName) {
  // Static because monster_race_names still points here after the test body returns, until
  // TearDown restores it. Names are found by offset: the first fills 1 to 21 with its terminator
  // at 22, so the second begins at 23.
  static char names[] = "\0Creeping copper coins\0Creeping Adamantite coins\0Bullroarer the gold hoarder\0Golden orc\0";
  monster_race_names = names;
  struct coin_case {
    char symbol;
    uint32_t name;
    int sval;
  } cases[] = {{'$', 1, 3}, {'$', 23, 18}, {'g', 50, 11}, {'o', 1, 0}, {'$', 78, 0}};
  // The symbol counts as well as the name: offset 1 gives coin kind 3 for '$' but 0 for 'o'.
  for (const coin_case &c : cases) {
    monster_race_array[RACE_ORC].default_char = static_cast<uint8_t>(c.symbol);
    monster_race_array[RACE_ORC].name_en = c.name;
    EXPECT_EQ(coin_kind_for_monster(RACE_ORC), c.sval) << names + c.name;
  }
}

// The first quest needs two orcs on level 3, the second one unique on level 5. The player's
// level_number must match the quest's level before the kills, and the finished first quest is what
// makes the second the last one.
TEST_F(MonsterDamage, FixedQuestsMakeStairsThenWinTheGame) {
  quest_record quests[2] = {};
  quests[0].type = QUEST_TYPE_KILL_RACE;
  quests[0].active_level = quests[0].level = 3;
  quests[0].race = RACE_ORC;
  quests[0].to_kill = 2;
  quests[1].type = QUEST_TYPE_KILL_UNIQUE;
  quests[1].active_level = quests[1].level = 5;
  quests[1].race = RACE_UNIQUE;
  quests[1].to_kill = 1;
  quest_array = quests;
  limits.quest_count = 2;
  player->level_number = 3;

  int first = add_visible(RACE_ORC, 5, 5);
  ASSERT_TRUE(damage_monster(first, 100, nullptr, nullptr, DAMAGE_SOURCE_PLAYER));
  EXPECT_EQ(quests[0].killed, 1);
  EXPECT_EQ(grid_terrain[5][5], TERRAIN_FLOOR);
  // Another's kill does not count.
  int other = add_visible(RACE_ORC, 5, 5);
  // Any source other than DAMAGE_SOURCE_PLAYER will do; the monster dies but the quest still
  // stands at one kill.
  ASSERT_TRUE(damage_monster(other, 100, nullptr, nullptr, 7));
  EXPECT_EQ(quests[0].killed, 1);
  int second = add_visible(RACE_ORC, 5, 5);
  ASSERT_TRUE(damage_monster(second, 100, nullptr, nullptr, DAMAGE_SOURCE_PLAYER));
  // A zero active_level marks the quest as finished; the stairs appear on the grid where the last
  // orc died.
  EXPECT_EQ(quests[0].active_level, 0);
  EXPECT_EQ(grid_terrain[5][5], TERRAIN_DOWN_STAIRCASE);
  EXPECT_EQ(player->fame, 10);
  EXPECT_FALSE(player->winner);

  player->level_number = 5;
  int boss = add_visible(RACE_UNIQUE, 8, 8);
  free_message_log();
  init_message_log();
  ASSERT_TRUE(damage_monster(boss, 100, nullptr, nullptr, DAMAGE_SOURCE_PLAYER));
  EXPECT_TRUE(player->winner);
  // 10 were held already, 1 is for a unique of level 10 above a character of level 1, and the
  // other 50 come with completing this quest.
  EXPECT_EQ(player->fame, 10 + 50 + 1);
  std::vector<std::string> said = messages();
  EXPECT_NE(std::find(said.begin(), said.end(), "あなたはゲームをコンプリートしました。"), said.end());
  // The final quest opens no way further down.
  EXPECT_NE(grid_terrain[8][8], TERRAIN_DOWN_STAIRCASE);
}

TEST_F(MonsterDamage, MagicStairsMoveThePileAndAvoidUnalterableGrids) {
  grid_terrain[5][5] = TERRAIN_UP_STAIRCASE;  // may not be altered
  place_object(KIND_POTION, 6, 6);
  // Repeated because the grid is not fixed when the requested one cannot be altered; more calls
  // make it likelier that the potion's grid at 6,6 is chosen.
  for (int i = 0; i < 20; i++) {
    place_magic_stairs(5, 5);
  }
  EXPECT_EQ(grid_terrain[5][5], TERRAIN_UP_STAIRCASE);
  int potions = 0, stairs = 0;
  // The whole level is scanned since the pile may have been moved more than once, and the count
  // must still be one.
  for (int y = 0; y < LEVEL_HEIGHT; y++) {
    for (int x = 0; x < LEVEL_WIDTH; x++) {
      if (grid_terrain[y][x] == TERRAIN_DOWN_STAIRCASE) {
        stairs++;
        EXPECT_EQ(grid_object[y][x], 0) << "no object is left on the new stairs";
      }
      for (object_record *o = first_object_at_grid(y, x); o; o = next_object_in_pile(o)) potions++;
    }
  }
  EXPECT_GE(stairs, 1);
  EXPECT_EQ(potions, 1) << "the pile moved, not destroyed";
}

}  // namespace
