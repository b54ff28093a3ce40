// Making monsters: creation rules and values, the theft alert, the level rating, groups,
// escorts, random placement, summons and breeding.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "commands/theft_and_traps.h"
#include "data/allocation.h"
#include "data/flag_names.h"
#include "data/player_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "monster_fixture.h"
#include "monsters/place_monster.h"
#include "monsters/race_select.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Tests how monsters come into being, from the single-grid creation rules up to groups, escorts,
// summons and breeding. The fixture swaps the global allocation table for one built from its own
// races, so random picks draw on known entries. Level number, theft alert, race filter and quest
// array also steer creation; tests change them before calling and TearDown puts the swapped
// pointers back. Tests that place on the same grid repeatedly call clear_all_monsters first,
// because an occupied grid is refused.
class Placement : public MonsterWorld {
 protected:
  void SetUp() override {
    MonsterWorld::SetUp();
    saved_table = monster_alloc_table;
    saved_count = monster_alloc_count;
    saved_quests = quest_array;
    race_filter_hook = nullptr;
    theft_alert_level = 0;
    player->level_number = 2;  // danger depth 5
    use_table_of_all();
  }
  void TearDown() override {
    theft_alert_level = 0;
    race_filter_hook = nullptr;
    // The global must let go of rows here, since that vector is destroyed with the fixture object.
    monster_alloc_table = saved_table;
    monster_alloc_count = saved_count;
    quest_array = saved_quests;
    MonsterWorld::TearDown();
  }
  // Every fixture race in the allocation table with weight 10.
  void use_table_of_all() {
    rows.clear();
    // Going through the levels in order keeps the table sorted by level. Race 0 is left out
    // because it stands for no monster. Rows copy the race's level, so a test that changes levels
    // and then picks at random needs to rebuild the table.
    for (int level = 0; level <= 127; level++)
      for (int r = 1; r < RACE_COUNT; r++)
        if (races[r].level == level) rows.push_back({static_cast<int16_t>(r), races[r].level, 10, 0, 0});
    // Rebuilding can move the vector's storage, so the pointer is taken again after the last
    // push_back.
    monster_alloc_table = rows.data();
    monster_alloc_count = static_cast<uint16_t>(rows.size());
    // The new rows start with a filtered weight of 0. This call fills that weight in under the
    // current filter; without it nothing could be drawn.
    apply_race_filter_to_allocation();
  }
  static int at(int y, int x) { return grid_monster[y][x] > 0 ? monster_list[grid_monster[y][x]].race : 0; }

  // Owns the memory that monster_alloc_table points at while a test runs.
  std::vector<alloc_entry> rows;
  alloc_entry *saved_table = nullptr;
  uint16_t saved_count = 0;
  quest_record *saved_quests = nullptr;
};

TEST_F(Placement, CreationRefusesForbiddenGridsAndRaces) {
  grid_terrain[3][3] = TERRAIN_GLYPH;
  grid_terrain[3][4] = TERRAIN_MONSTER_TRAP_FIRST + 2;
  // The wall case sets both the terrain and the GRID_WALL bit, so the grid is consistent for code
  // that looks at either one.
  grid_terrain[3][5] = TERRAIN_GRANITE;
  grid_info[3][5] |= GRID_WALL;
  add(RACE_ORC, 3, 6);
  struct refusal {
    const char *name;
    int y, x, race;
  } cases[] = {
      {"glyph of warding", 3, 3, RACE_ORC}, {"monster trap", 3, 4, RACE_ORC}, {"wall", 3, 5, RACE_ORC},
      {"occupied", 3, 6, RACE_ORC},         {"the player", 10, 20, RACE_ORC}, {"outside", 30, 3, RACE_ORC},
      {"race 0", 4, 4, 0},                  {"no such race", 4, 4, RACE_COUNT},
  };
  for (const refusal &c : cases) EXPECT_FALSE(create_monster_on_grid(c.y, c.x, c.race, false)) << c.name;
  EXPECT_TRUE(create_monster_on_grid(4, 4, RACE_ORC, false));

  // The count is raised by hand, with no such monster on the level, so the population limit alone
  // explains the refusal.
  races[RACE_UNIQUE].alive_count = 1;
  EXPECT_FALSE(create_monster_on_grid(5, 5, RACE_UNIQUE, false)) << "at its population limit";
  races[RACE_UNIQUE].alive_count = 0;

  level_feeling = 11;
  EXPECT_FALSE(create_monster_on_grid(5, 5, RACE_ORC, false)) << "a ready themed level";
  // level_feeling is still 11 and the grid is the same; the ready flag is the one thing that
  // differs from the refused call.
  level_ready = 0;
  EXPECT_TRUE(create_monster_on_grid(5, 5, RACE_ORC, false)) << "while the themed level is built";
}

TEST_F(Placement, QuestUniquesForceDepthAndGhostsNeedTheirConditions) {
  // Entry 0 is left blank and the quest under test is entry 1, hence a quest_count of 2.
  std::vector<quest_record> quests(2);
  quests[1].type = QUEST_TYPE_HUNT_4;
  quests[1].race = RACE_UNIQUE;
  quests[1].level = 4;
  quest_array = quests.data();
  limits.quest_count = 2;
  player->level_number = 3;
  EXPECT_FALSE(create_monster_on_grid(5, 5, RACE_UNIQUE, false)) << "away from its quest level";
  player->level_number = 4;
  EXPECT_TRUE(create_monster_on_grid(5, 5, RACE_UNIQUE, false));

  // FORCE_DEPTH compares the race's level with the level number, not with the danger depth. Level
  // number 4 is refused for a level-5 race even though its depth is 13; level number 5 is enough.
  races[RACE_DEEP].flags[0] |= RF1_FORCE_DEPTH;
  races[RACE_DEEP].level = 5;
  EXPECT_FALSE(create_monster_on_grid(6, 6, RACE_DEEP, false)) << "level number 4 (depth 13) is too shallow";
  player->level_number = 5;
  EXPECT_TRUE(create_monster_on_grid(6, 6, RACE_DEEP, false));

  set_option(OPT_ADULT_NO_PLAYER_GHOSTS, false);
  EXPECT_FALSE(create_monster_on_grid(7, 7, RACE_GHOST, false)) << "no bones file can be loaded";
  // The sex flag is what marks the ghost template as filled in, so no bones file has to be loaded.
  races[RACE_GHOST].flags[0] |= RF1_MALE;  // a template already made from its bones
  EXPECT_TRUE(create_monster_on_grid(7, 7, RACE_GHOST, false));
  // With room for two in the population, the refusal comes from the rule for ghosts and not from
  // the general limit.
  races[RACE_GHOST].max_alive = 2;
  EXPECT_FALSE(create_monster_on_grid(7, 8, RACE_GHOST, false)) << "one ghost at a time";
}

TEST_F(Placement, NewMonstersGetSleepHitPointsEnergyAndVariableSpeed) {
  races[RACE_ORC].alertness = 20;
  races[RACE_ORC].max_mana = 7;
  races[RACE_BREEDER].flags[0] |= RF1_FORCE_MAXHP | RF1_FORCE_SLEEP;
  // The sets collect the values seen over 300 rounds, so the range ends and the possible speed
  // states can be checked afterwards.
  std::set<int> sleeps;
  std::set<uint32_t> variable;
  for (int i = 0; i < 300; i++) {
    // Frees the three grids and resets the unique's population, which would otherwise block it
    // from the second round on.
    clear_all_monsters();
    ASSERT_TRUE(create_monster_on_grid(5, 5, RACE_ORC, true));
    const monster_record &orc = monster_list[grid_monster[5][5]];
    sleeps.insert(orc.sleep);
    // The hit dice are 2d5, so 2 to 10. FORCE_MAXHP below always gives the 10.
    EXPECT_GE(orc.hp, 2);
    EXPECT_LE(orc.hp, 10);
    EXPECT_EQ(orc.hp, orc.max_hp);
    EXPECT_EQ(orc.mana, 7);
    EXPECT_LT(orc.energy, 25);
    variable.insert(orc.state & MONSTER_STATE_VARIABLE_SPEED);
    ASSERT_TRUE(create_monster_on_grid(6, 6, RACE_BREEDER, true));
    const monster_record &breeder = monster_list[grid_monster[6][6]];
    EXPECT_EQ(breeder.hp, 10) << "FORCE_MAXHP";
    EXPECT_LT(breeder.energy, 10) << "FORCE_SLEEP";
    EXPECT_EQ(breeder.sleep, 0) << "no alertness, no sleep";
    ASSERT_TRUE(create_monster_on_grid(7, 7, RACE_UNIQUE, false));
    EXPECT_EQ(monster_list[grid_monster[7][7]].state & MONSTER_STATE_VARIABLE_SPEED, 0u) << "uniques";
  }
  // Sleep runs from half the alertness to the full value: 10 to 20 for an alertness of 20. With 11
  // possible values, 300 rounds are plenty to meet both ends.
  EXPECT_EQ(*sleeps.begin(), 10);
  EXPECT_EQ(*sleeps.rbegin(), 20);
  // An ordinary monster gets no speed variation, variation A or variation B, and all three turn
  // up.
  EXPECT_EQ(variable, (std::set<uint32_t>{0, MONSTER_STATE_VARIABLE_SPEED_A, MONSTER_STATE_VARIABLE_SPEED_B}));
  clear_all_monsters();
  ASSERT_TRUE(create_monster_on_grid(5, 5, RACE_ORC, false));
  EXPECT_EQ(monster_list[grid_monster[5][5]].sleep, 0) << "awake when not asked to sleep";
}

TEST_F(Placement, TownDwellersAreHarmlessLevelZeroTownsfolkCatsAndDogs) {
  player->level_number = 0;
  // The spell chance rules out 't' at 10 but not 'f' at 10, so the test for harmlessness applies
  // to townsfolk and not to cats. An 'o' of level 0 does not qualify at all.
  struct dweller_case {
    char symbol;
    int spell_chance;
    bool dweller;
  } cases[] = {{'t', 0, true}, {'t', 10, false}, {'f', 10, true}, {'C', 0, true}, {'o', 0, false}};
  for (const dweller_case &c : cases) {
    clear_all_monsters();
    races[RACE_ORC].level = 0;
    races[RACE_ORC].default_char = static_cast<uint8_t>(c.symbol);
    races[RACE_ORC].spell_chance = static_cast<uint8_t>(c.spell_chance);
    ASSERT_TRUE(create_monster_on_grid(5, 5, RACE_ORC, false));
    EXPECT_EQ((monster_list[grid_monster[5][5]].state & MONSTER_STATE_TOWN_DWELLER) != 0, c.dweller) << c.symbol;
  }
  clear_all_monsters();
  player->level_number = 1;
  // 'C' was accepted in the town with the same level 0, so the level number decides here.
  races[RACE_ORC].default_char = 'C';
  ASSERT_TRUE(create_monster_on_grid(5, 5, RACE_ORC, false));
  EXPECT_FALSE(monster_list[grid_monster[5][5]].state & MONSTER_STATE_TOWN_DWELLER) << "only in the town";
}

TEST_F(Placement, AHighTheftAlertPutsEveryNewMonsterOnTheLookout) {
  theft_alert_level = 35;
  // High alertness and a request to sleep would normally give a long sleep; the 0 below shows that
  // the alert overrides both.
  races[RACE_ORC].alertness = 50;
  for (int i = 0; i < 100; i++) {
    clear_all_monsters();
    ASSERT_TRUE(create_monster_on_grid(5, 5, RACE_ORC, true));
    ASSERT_TRUE(create_monster_on_grid(5, 6, RACE_UNIQUE, true));
    const monster_record &orc = monster_list[grid_monster[5][5]];
    const monster_record &unique = monster_list[grid_monster[5][6]];
    EXPECT_TRUE(orc.state & MONSTER_STATE_WARY);
    EXPECT_EQ(orc.state & MONSTER_STATE_VARIABLE_SPEED, MONSTER_STATE_VARIABLE_SPEED_B);
    EXPECT_EQ(orc.sleep, 0);
    // The haste is ten turns for each point of alert plus 0 to 9: 35 * 10 gives 350 to 359.
    EXPECT_GE(orc.haste_turns, 350);
    EXPECT_LT(orc.haste_turns, 360);
    EXPECT_GE(orc.speed, 119) << "hasted";
    EXPECT_TRUE(unique.state & MONSTER_STATE_WARY);
    // Uniques become wary as well but never take on a speed variation.
    EXPECT_EQ(unique.state & MONSTER_STATE_VARIABLE_SPEED, 0u);
  }
  for (int level_number : {1, 0}) {
    // The loop value does double duty: level 1 tests the limit itself, where 30 is not enough, and
    // level 0 tests the town, where even 40 has no effect.
    theft_alert_level = level_number ? 30 : 40;  // not above 30, or in the town
    player->level_number = static_cast<int16_t>(level_number);
    for (int i = 0; i < 50; i++) {
      clear_all_monsters();
      ASSERT_TRUE(create_monster_on_grid(5, 5, RACE_ORC, true));
      EXPECT_FALSE(monster_list[grid_monster[5][5]].state & MONSTER_STATE_WARY);
    }
  }
}

TEST_F(Placement, OutOfDepthMonstersRaiseTheRatingButGroupMembersDoNot) {
  level_rating = 0;
  // The messages checked below appear because this option is on.
  set_option(OPT_CHEAT_HEAR, true);
  ASSERT_TRUE(create_monster_on_grid(5, 5, RACE_DEEP, false));  // level 30 at depth 5
  // An ordinary monster adds half of its excess level: (30 - 5) / 2 is 12 in whole numbers.
  EXPECT_EQ(level_rating, 25 / 2);
  ASSERT_TRUE(create_monster_on_grid(5, 6, RACE_UNIQUE, false));  // level 10
  // A unique adds double its excess: (10 - 5) * 2 is 10, for a total of 22.
  EXPECT_EQ(level_rating, 12 + 10);
  // Exactly at depth, so nothing is added to the rating, yet a unique is still announced.
  races[RACE_QUESTOR].level = 5;
  ASSERT_TRUE(create_monster_on_grid(5, 7, RACE_QUESTOR, false));
  EXPECT_EQ(level_rating, 22);
  EXPECT_EQ(messages(), (std::vector<std::string>{"深層のモンスター (orc).", "深層のユニーク・モンスター (orc)。",
                                                   "ユニーク・モンスター (orc)。"}));
  place_race_group_around(18, 5, 5, RACE_DEEP, false);
  // The members are as far out of depth as their leader, which would have added 12 apiece.
  EXPECT_EQ(level_rating, 22);
  EXPECT_GT(live_monster_count, 3);
}

TEST_F(Placement, GroupsGrowBreadthFirstToTheirSize) {
  ASSERT_TRUE(create_monster_on_grid(10, 10, RACE_ORC, false));
  // The size includes the leader already standing there, so six are added. The leader has eight
  // neighbouring grids, so none of the six needs to go further than distance 1.
  place_race_group_around(7, 10, 10, RACE_ORC, false);  // in depth: exactly 7 with the leader
  EXPECT_EQ(live_monster_count, 7);
  for (int m = 1; m < monster_list_high_water; m++) {
    EXPECT_LE(grid_distance(10, 10, monster_list[m].row, monster_list[m].col), 1) << "the leader's neighbours fill first";
  }
  clear_all_monsters();
  ASSERT_TRUE(create_monster_on_grid(10, 10, RACE_ORC, false));
  place_race_group_around(40, 10, 10, RACE_ORC, false);
  EXPECT_EQ(live_monster_count, 18) << "at most 18";
  clear_all_monsters();
  ASSERT_TRUE(create_monster_on_grid(10, 10, RACE_ORC, false));
  place_race_group_around(0, 10, 10, RACE_ORC, false);
  EXPECT_EQ(live_monster_count, 2) << "at least 2";
  expect_list_consistent();
}

TEST_F(Placement, EscortsShareTheLeadersSymbolAndRestoreTheFilter) {
  // Leader: a level-20 'o' with ESCORT; candidates: the level-5 orc (yes), the level-30 orc
  // (too deep), 'P' races (other symbol).
  races[RACE_QUESTOR].default_char = 'o';
  // Plain assignment drops the unique flag, so the leader counts as an ordinary race.
  races[RACE_QUESTOR].flags[0] = RF1_ESCORT;
  // With a limit of 100, the population cannot be the reason why no second leader appears among
  // the escorts.
  races[RACE_QUESTOR].max_alive = 100;
  races[RACE_ORC].flags[0] |= RF1_FRIEND;
  use_table_of_all();
  // Level 20 lets the level-5 orc be chosen and keeps out the level-30 race that has the same
  // symbol.
  monster_generation_level = 20;
  // Choosing escorts puts another filter in place for a while. A recognisable outer filter lets
  // the test see that it comes back afterwards.
  bool (*outer_filter)(int) = [](int race) { return race != RACE_BREEDER; };
  race_filter_hook = outer_filter;
  apply_race_filter_to_allocation();
  ASSERT_TRUE(place_monster_with_company(10, 10, RACE_QUESTOR, false, true));
  EXPECT_EQ(race_filter_hook, outer_filter);
  // Restoring the hook is not enough: the weights stored in the table must match it again, or
  // later random picks would still follow the escort filter.
  for (const alloc_entry &row : rows) EXPECT_EQ(row.filtered_weight, row.index == RACE_BREEDER ? 0 : 10);
  std::map<int, int> count;
  for (int m = 1; m < monster_list_high_water; m++) count[monster_list[m].race]++;
  EXPECT_EQ(count[RACE_QUESTOR], 1);
  EXPECT_GE(count[RACE_ORC], 4) << "4-6 escorts, each FRIEND escort with a small group";
  EXPECT_EQ(count.size(), 2u);
  expect_list_consistent();
}

TEST_F(Placement, CompanyForFriendsAndRandomPlacementAwayFromThePlayer) {
  races[RACE_ORC].flags[0] |= RF1_FRIENDS;
  ASSERT_TRUE(place_monster_with_company(5, 5, RACE_ORC, false, true));
  EXPECT_GE(live_monster_count, 6);
  EXPECT_LE(live_monster_count, 10);
  clear_all_monsters();
  // The last argument allows company. With false, even a FRIENDS race comes alone.
  ASSERT_TRUE(place_monster_with_company(5, 5, RACE_ORC, false, false));
  EXPECT_EQ(live_monster_count, 1);

  clear_all_monsters();
  races[RACE_ORC].flags[0] &= ~RF1_FRIENDS;
  monster_generation_level = 1;
  for (int i = 0; i < 20; i++) EXPECT_TRUE(place_random_monster_away_from_player(10, true));
  for (int m = 1; m < monster_list_high_water; m++) {
    // A slot with race 0 is empty and its position means nothing.
    if (!monster_list[m].race) continue;
    EXPECT_GT(grid_distance(10, 20, monster_list[m].row, monster_list[m].col), 10);
  }
  set_option(OPT_CHEAT_HEAR, true);
  // No grid can be 100 away, so the search has to give up and report failure instead of placing
  // the monster closer.
  EXPECT_FALSE(place_random_monster_away_from_player(100, true));
  EXPECT_EQ(messages().back(), "警告！新たなモンスターを配置できません。");
}

TEST_F(Placement, SummonKindsAdmitTheirRaces) {
  static char names[] = "\0orc\0Brakkur the Troll\0Grip\0";
  monster_race_names = names;
  // Rewrites one race in place for each case, so everything the summon rules read from these
  // fields comes from the current row. Blows are not touched, which matters for the thief check at
  // the end.
  auto race_like = [&](char symbol, uint32_t flags1, uint32_t flags3, int level = 10, uint32_t name = 1) {
    monster_race &r = races[RACE_ORC];
    r.default_char = static_cast<uint8_t>(symbol);
    r.flags[0] = flags1;
    r.flags[1] = 0;
    r.flags[2] = flags3;
    r.level = static_cast<uint8_t>(level);
    r.name_en = name;
    return RACE_ORC;
  };
  // Looked up by name, so the test does not depend on the position of the effect in the table.
  const int eat_item = find_name_position(blow_effect_names, BLOW_EFFECT_NAME_COUNT, "EAT_ITEM");
  struct summon_case {
    const char *name;
    int kind;
    char symbol;
    uint32_t flags1, flags3;
    int level;
    uint32_t name_offset;
    bool admitted;
  } cases[] = {
      {"any", SUMMON_ANY, 'o', 0, 0, 10, 1, true},
      {"ant", SUMMON_ANT, 'a', 0, 0, 10, 1, true},
      {"unique ant", SUMMON_ANT, 'a', RF1_UNIQUE, 0, 10, 1, false},
      {"hound Z", SUMMON_HOUND, 'Z', 0, 0, 10, 1, true},
      {"demon", SUMMON_DEMON, 'u', 0, RF3_DEMON, 10, 1, true},
      {"unique demon", SUMMON_DEMON, 'u', RF1_UNIQUE, RF3_DEMON, 10, 1, false},
      {"high undead V", SUMMON_HI_UNDEAD, 'V', RF1_UNIQUE, 0, 10, 1, true},
      {"wraith unique", SUMMON_WRAITH, 'W', RF1_UNIQUE, 0, 10, 1, true},
      {"wraith common", SUMMON_WRAITH, 'W', 0, 0, 10, 1, false},
      {"unique of 65", SUMMON_HI_UNIQUE, 'p', RF1_UNIQUE, 0, 65, 1, true},
      {"unique of 64", SUMMON_HI_UNIQUE, 'p', RF1_UNIQUE, 0, 64, 1, false},
      {"kin", SUMMON_KIN, 'k', 0, 0, 10, 1, true},
      {"not kin", SUMMON_KIN, 'o', 0, 0, 10, 1, false},
      {"brother", SUMMON_BROTHERS, 'T', RF1_UNIQUE, 0, 10, 5, true},
      {"other troll", SUMMON_BROTHERS, 'T', RF1_UNIQUE, 0, 10, 24, false},
      {"unknown kind", 40, 'o', 0, 0, 10, 1, false},
  };
  // The kin rule compares symbols with this global, so it has to be set before the rows run.
  summon_kin_symbol = 'k';
  // The rows come in pairs that differ in one property: the unique flag for ants, demons and
  // wraiths, level 65 against 64 for high uniques, the symbol for kin, and the name for brothers,
  // where offset 5 is "Brakkur the Troll".
  for (const summon_case &c : cases) {
    int race = race_like(c.symbol, c.flags1, c.flags3, c.level, c.name_offset);
    EXPECT_EQ(race_answers_summon(race, c.kind), c.admitted) << c.name;
  }
  race_like('p', 0, 0);
  // The symbol 'p' alone does not make a thief. The stealing blow added next does.
  EXPECT_FALSE(race_answers_summon(RACE_ORC, SUMMON_THIEF));
  races[RACE_ORC].blows[0] = {1, static_cast<uint8_t>(eat_item), 1, 1};
  EXPECT_TRUE(race_answers_summon(RACE_ORC, SUMMON_THIEF));
  EXPECT_FALSE(race_answers_summon(RACE_GHOST, SUMMON_ANY)) << "never a ghost";
}

TEST_F(Placement, SummonsComeNextToTheGridAwakeAndNeverOnAThemedLevel) {
  races[RACE_ORC].alertness = 50;
  // The mimic flag and the alertness would normally give a disguised, sleeping monster. The checks
  // below show that a summoned one arrives undisguised and awake.
  races[RACE_ORC].flags[0] |= RF1_CHAR_MIMIC;
  races[RACE_ORC].default_char = 'a';
  ASSERT_TRUE(summon_monster_near(5, 5, 5, SUMMON_ANT));
  // The summon works through a filter of its own and must leave none behind, or later random
  // placement would yield ants alone.
  EXPECT_EQ(race_filter_hook, nullptr);
  ASSERT_EQ(live_monster_count, 1);
  // The list was empty, so the new monster takes index 1.
  const monster_record &ant = monster_list[1];
  EXPECT_EQ(ant.race, RACE_ORC);
  EXPECT_EQ(ant.sleep, 0);
  EXPECT_EQ(ant.mimic_kind, 0);
  EXPECT_LE(grid_distance(5, 5, ant.row, ant.col), 2);
  EXPECT_FALSE(summon_monster_near(5, 5, 5, SUMMON_DRAGON)) << "no dragon in the table";
  level_feeling = 11;
  // The same call succeeded above; the themed level is what stops it now.
  EXPECT_FALSE(summon_monster_near(5, 5, 5, SUMMON_ANT));
}

TEST_F(Placement, BreedersFillOpenNeighboursOnly) {
  // From (1, 1) the open neighbours are (1, 2), (2, 1) and (2, 2), since row 0 and column 0 are
  // the border. Three births fill them and the fourth attempt fails.
  int m = add(RACE_BREEDER, 1, 1);  // a corner of the interior
  ASSERT_NE(m, 0);
  for (int i = 0; i < 3; i++) EXPECT_TRUE(breed_monster(m));
  EXPECT_FALSE(breed_monster(m)) << "its three interior neighbours are full";
  // The parent is counted too: one plus three offspring.
  EXPECT_EQ(breeder_count, 4);
  for (int g = 1; g < monster_list_high_water; g++) EXPECT_LE(grid_distance(1, 1, monster_list[g].row, monster_list[g].col), 1);
  expect_list_consistent();
}

}  // namespace
