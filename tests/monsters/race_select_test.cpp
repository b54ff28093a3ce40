// Race selection: the filter, drawing by level, polymorph, mimic kinds and harmless races.
#include <map>
#include <set>
#include <vector>

#include "data/allocation.h"
#include "data/flag_names.h"
#include "data/player_records.h"
#include "monster_fixture.h"
#include "monsters/race_select.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/random_sequence.h"

namespace {

class RaceSelect : public MonsterWorld {
 protected:
  void SetUp() override {
    MonsterWorld::SetUp();
    saved_table = monster_alloc_table;
    saved_count = monster_alloc_count;
    race_filter_hook = nullptr;
  }
  void TearDown() override {
    race_filter_hook = nullptr;
    monster_alloc_table = saved_table;
    monster_alloc_count = saved_count;
    quest_array = saved_quests;
    MonsterWorld::TearDown();
  }
  // The table holds these races (sorted by level), each with the weight, filter applied.
  void use_table(std::vector<int> table_races, uint8_t weight = 10) {
    rows.clear();
    std::stable_sort(table_races.begin(), table_races.end(),
                     [&](int a, int b) { return races[a].level < races[b].level; });
    for (int r : table_races) rows.push_back({static_cast<int16_t>(r), races[r].level, weight, 0, 0});
    monster_alloc_table = rows.data();
    monster_alloc_count = static_cast<uint16_t>(rows.size());
    apply_race_filter_to_allocation();
  }
  // How often each race came up in n draws at the level.
  std::map<int, int> draws(int level, int n) {
    std::map<int, int> seen;
    for (int i = 0; i < n; i++) seen[pick_random_race_for_level(level)]++;
    return seen;
  }
  void use_quests(std::vector<quest_record> list) {
    quests = std::move(list);
    saved_quests = quest_array;
    quest_array = quests.data();
    limits.quest_count = static_cast<uint16_t>(quests.size());
  }

  std::vector<alloc_entry> rows;
  std::vector<quest_record> quests;
  alloc_entry *saved_table = nullptr;
  uint16_t saved_count = 0;
  quest_record *saved_quests = nullptr;
};

bool only_breeders(int race) { return race == RACE_BREEDER; }
bool nothing(int) { return false; }
bool only_deep(int race) { return race == RACE_DEEP; }

TEST_F(RaceSelect, FilterSetsFilteredWeights) {
  use_table({RACE_ORC, RACE_BREEDER, RACE_DEEP});
  for (const alloc_entry &row : rows) EXPECT_EQ(row.filtered_weight, 10);
  race_filter_hook = only_breeders;
  apply_race_filter_to_allocation();
  for (const alloc_entry &row : rows) EXPECT_EQ(row.filtered_weight, row.index == RACE_BREEDER ? 10 : 0);
  race_filter_hook = nullptr;
  apply_race_filter_to_allocation();
  for (const alloc_entry &row : rows) EXPECT_EQ(row.filtered_weight, 10);
}

TEST_F(RaceSelect, FloorDropsUntilAFilteredRaceQualifiesAndAnEmptyFilterGivesNone) {
  use_table({RACE_BREEDER, RACE_ORC, RACE_DEEP});
  race_filter_hook = only_breeders;  // level 1, far below the floor of 40 / 7
  apply_race_filter_to_allocation();
  EXPECT_EQ(draws(40, 50), (std::map<int, int>{{RACE_BREEDER, 50}}));
  race_filter_hook = nothing;
  apply_race_filter_to_allocation();
  EXPECT_EQ(pick_random_race_for_level(40), 0);
  EXPECT_EQ(pick_random_race_for_level(0), 0);
}

TEST_F(RaceSelect, RacesAboveTheLevelOrBelowTheFloorStayOut) {
  races[RACE_ORC].level = 0;  // a town race
  use_table({RACE_ORC, RACE_BREEDER, RACE_WEIRD, RACE_DEEP});
  std::map<int, int> town = draws(0, 200);
  EXPECT_EQ(town, (std::map<int, int>{{RACE_ORC, 200}})) << "the town draws level-0 races only";
  std::map<int, int> deeper = draws(3, 400);
  EXPECT_FALSE(deeper.count(RACE_ORC)) << "level-0 races stay in the town";
  EXPECT_FALSE(deeper.count(RACE_DEEP));
  EXPECT_TRUE(deeper.count(RACE_BREEDER) && deeper.count(RACE_WEIRD));
  // At level 30 the floor is 6: only the deep race; the others come back only through the
  // floor lowering when it is filtered out.
  EXPECT_EQ(draws(30, 100), (std::map<int, int>{{RACE_DEEP, 100}}));
}

TEST_F(RaceSelect, UniquesAtTheirLimitGhostsAndQuestBoundUniquesAreRefused) {
  use_table({RACE_UNIQUE, RACE_GHOST, RACE_ORC});
  set_option(OPT_ADULT_NO_PLAYER_GHOSTS, true);
  std::map<int, int> seen = draws(10, 600);
  EXPECT_FALSE(seen.count(RACE_GHOST)) << "ghosts are off";
  EXPECT_TRUE(seen.count(RACE_UNIQUE));
  set_option(OPT_ADULT_NO_PLAYER_GHOSTS, false);
  EXPECT_TRUE(draws(10, 600).count(RACE_GHOST));

  races[RACE_UNIQUE].alive_count = 1;
  EXPECT_FALSE(draws(10, 600).count(RACE_UNIQUE)) << "a unique at its limit";
  races[RACE_UNIQUE].alive_count = 0;

  quest_record quest{};
  quest.type = QUEST_TYPE_KILL_UNIQUE;
  quest.race = RACE_UNIQUE;
  quest.level = 7;
  quest.active_level = 7;
  use_quests({quest_record{}, quest});
  player->level_number = 3;
  EXPECT_FALSE(draws(10, 600).count(RACE_UNIQUE)) << "bound to level number 7";
  player->level_number = 7;
  EXPECT_TRUE(draws(10, 600).count(RACE_UNIQUE));
}

TEST_F(RaceSelect, ForceDepthComparesTheLevelNumberNotTheDepth) {
  races[RACE_ORC].flags[0] |= RF1_FORCE_DEPTH;  // level 5
  use_table({RACE_ORC, RACE_BREEDER});
  player->level_number = 4;  // danger depth 13
  EXPECT_FALSE(draws(13, 300).count(RACE_ORC));
  player->level_number = 5;
  EXPECT_TRUE(draws(17, 300).count(RACE_ORC));
}

TEST_F(RaceSelect, ExtraDrawsPreferTheDeeperRace) {
  // Equal weights at levels 1 and 5: one draw gives the deeper race half of the time, the
  // 60% and 10% extra draws raise that to 0.4/2 + 0.5 * 3/4 + 0.1 * 7/8 = 0.6625.
  races[RACE_DEEP].level = 5;
  use_table({RACE_BREEDER, RACE_DEEP});
  start_random_sequence(12345);
  std::map<int, int> seen = draws(5, 20000);
  EXPECT_NEAR(seen[RACE_DEEP] / 20000.0, 0.6625, 0.02);
}

TEST_F(RaceSelect, AQuestFightHasNoBoostsAndItsOwnFloor) {
  // Without boosts a level-1 draw never reaches a level-3 race.
  races[RACE_WEIRD].level = 3;
  use_table({RACE_BREEDER, RACE_WEIRD});
  set_option(OPT_AUTO_SCUM, true);
  quest_record quest{};
  quest.type = QUEST_TYPE_CLEAR_NEST;
  quest.level = 2;
  use_quests({quest});
  player->level_number = 2;
  EXPECT_EQ(draws(1, 3000), (std::map<int, int>{{RACE_BREEDER, 3000}}));
  player->level_number = 3;  // elsewhere the boosts reach it now and then
  EXPECT_TRUE(draws(1, 3000).count(RACE_WEIRD));
}

TEST_F(RaceSelect, PolymorphKeepsUniquesAndQuestMonstersAndStaysNearTheLevel) {
  // Weights of 100 survive two quarterings (a far level and another symbol).
  use_table({RACE_ORC, RACE_UNIQUE, RACE_BREEDER, RACE_WEIRD, RACE_EMPTY, RACE_DEEP}, 100);
  int unique = add(RACE_UNIQUE, 3, 3);
  EXPECT_EQ(pick_polymorph_race(unique), RACE_UNIQUE);
  int quest_orc = add(RACE_ORC, 3, 4);
  monster_list[quest_orc].state |= MONSTER_STATE_QUEST;
  EXPECT_EQ(pick_polymorph_race(quest_orc), RACE_ORC);
  // An orc of level 5: window 3..7 holds the two level-3 races.
  int orc = add(RACE_ORC, 3, 5);
  std::set<int> seen;
  for (int i = 0; i < 300; i++) seen.insert(pick_polymorph_race(orc));
  EXPECT_EQ(seen, (std::set<int>{RACE_WEIRD, RACE_EMPTY}));
  // Nothing in the window: it stays an orc.
  race_filter_hook = only_deep;
  apply_race_filter_to_allocation();
  EXPECT_EQ(pick_polymorph_race(orc), RACE_ORC);
}

TEST_F(RaceSelect, HarmlessMeansNoSpellsAndOnlyFeebleHonestBlows) {
  const int eat_gold = find_name_position(blow_effect_names, BLOW_EFFECT_NAME_COUNT, "EAT_GOLD");
  const int hurt = find_name_position(blow_effect_names, BLOW_EFFECT_NAME_COUNT, "HURT");
  struct harm_case {
    monster_blow first, second;
    int spell_chance;
    bool harmless;
  } cases[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}, 0, true},
      {{1, static_cast<uint8_t>(hurt), 1, 2}, {0, 0, 0, 0}, 0, true},
      {{1, static_cast<uint8_t>(hurt), 1, 2}, {0, 0, 0, 0}, 5, false},
      {{1, static_cast<uint8_t>(hurt), 1, 3}, {0, 0, 0, 0}, 0, false},
      {{1, static_cast<uint8_t>(eat_gold), 1, 1}, {0, 0, 0, 0}, 0, false},
      {{0, 0, 0, 0}, {1, static_cast<uint8_t>(hurt), 5, 5}, 0, true},  // blows end at the first empty one
  };
  for (const harm_case &c : cases) {
    races[RACE_ORC].blows[0] = c.first;
    races[RACE_ORC].blows[1] = c.second;
    races[RACE_ORC].spell_chance = static_cast<uint8_t>(c.spell_chance);
    EXPECT_EQ(race_is_harmless(RACE_ORC), c.harmless) << &c - cases;
  }
}

TEST_F(RaceSelect, MimicKindsBySymbolAndName) {
  // Kinds: 1 an aware potion, 2 gold of sval 3, 3 an unaware potion, 4 an INSTA_ART potion,
  // 5 gold of sval 6, 6-11 chests.
  kinds[KIND_POTION].aware = 1;
  kinds.resize(12, object_kind{});
  kinds[3].tval = TVAL_POTION;
  kinds[4].tval = TVAL_POTION;
  kinds[4].flags[2] = TR3_INSTA_ART;
  kinds[5].tval = TVAL_GOLD, kinds[5].sval = 6;
  const int chest_svals[] = {1, 2, 3, 5, 6, 7};  // kinds 6-11; sval 8 has no kind here
  for (int i = 0; i < 6; i++) kinds[6 + i].tval = TVAL_CHEST, kinds[6 + i].sval = static_cast<uint8_t>(chest_svals[i]);
  object_kind_array = kinds.data();
  limits.object_kind_count = static_cast<uint16_t>(kinds.size());
  static char names[] = "\0Creeping silver coins\0Creeping copper coins\0Wand mimic\0Lurker\0";
  monster_race_names = names;
  auto mimic = [&](char symbol, uint32_t name) {
    races[RACE_ORC].default_char = static_cast<uint8_t>(symbol);
    races[RACE_ORC].display_char = 'x';  // rules go by the data-file symbol
    races[RACE_ORC].name_en = name;
    return pick_mimic_kind(RACE_ORC);
  };
  EXPECT_EQ(mimic('!', 0), 3) << "the only unaware potion that is no artifact";
  EXPECT_EQ(mimic('?', 0), 0) << "no unaware scroll";
  EXPECT_EQ(mimic('$', 1), 5);
  EXPECT_EQ(mimic('$', 23), KIND_GOLD);
  EXPECT_EQ(mimic('$', 0), 0) << "no coin word";
  EXPECT_EQ(mimic('-', 45), 0) << "a wand mimic without unaware wands";
  EXPECT_EQ(mimic('-', 56), 0) << "neither wand nor rod";
  EXPECT_EQ(mimic('.', 0), 0);
  EXPECT_EQ(mimic('o', 0), 1);
  std::set<int> chests;
  for (int i = 0; i < 300; i++) {
    int k = mimic('~', 0);
    if (k) chests.insert(kinds[k].sval);
  }
  EXPECT_EQ(chests, (std::set<int>{1, 2, 3, 5, 6, 7}));
}

}  // namespace
