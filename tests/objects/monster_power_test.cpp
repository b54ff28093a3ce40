// The power rating of monster races and its table by native level.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/world_records.h"
#include "objects/monster_power.h"

namespace {

// A small race array of its own for the life of the test; the published arrays and the
// power table come back afterwards.
class MonsterPower : public ::testing::Test {
 protected:
  // The races and limits are reached through pointers, so keeping the old pointers is enough. The
  // power table is a plain array that the code under test overwrites, so its contents have to be
  // copied.
  void SetUp() override {
    saved_races = monster_race_array;
    saved_limits = game_limits;
    std::memcpy(saved_table, monster_power_by_level, sizeof saved_table);
    // Entry 0 stays blank, so the first race added gets index 1.
    races.assign(1, monster_race{});
    publish();
  }
  // Must put the pointers back before the fixture goes away, since races and limits are its
  // members and the globals would otherwise point at freed storage.
  void TearDown() override {
    monster_race_array = saved_races;
    game_limits = saved_limits;
    std::memcpy(monster_power_by_level, saved_table, sizeof saved_table);
  }
  // Needed after each growth of races: push_back may move the storage, which leaves the published
  // pointer stale, and the race count has to match as well.
  void publish() {
    monster_race_array = races.data();
    limits.monster_race_count = static_cast<uint16_t>(races.size());
    game_limits = &limits;
  }
  // A race at normal speed with the hit dice and the level; its index.
  int add(int dice, int sides, int level) {
    monster_race r{};
    r.hit_dice = static_cast<uint8_t>(dice);
    r.hit_sides = static_cast<uint8_t>(sides);
    r.level = static_cast<uint8_t>(level);
    r.speed = 110;
    races.push_back(r);
    publish();
    // Tests keep the index and not a reference, because the next add may move the races.
    return static_cast<int>(races.size()) - 1;
  }
  // Four hits of 4d10.
  int add_brawler(int level) {
    int i = add(10, 10, level);
    // A hit of 4d10 averages 4 x 5.5 = 22, so the four together give 88, the melee figure that the
    // cases start from.
    for (monster_blow &b : races[i].blows) b = {1, 1, 4, 10};
    return i;
  }

  std::vector<monster_race> races;
  limits_record limits{};
  monster_race *saved_races = nullptr;
  limits_record *saved_limits = nullptr;
  int32_t saved_table[MONSTER_POWER_LEVELS][2];
};

// Each case starts from a fresh brawler of level 5 and changes only what it names, so the expected
// number shows the effect of that change alone.
TEST_F(MonsterPower, OffenseIsTheBestOfSpellsBreathsAndMeleeTimesSpeed) {
  struct {
    const char *what;
    void (*shape)(monster_race &);
    // Written as integer arithmetic that drops fractions in the order the rating does: RAND_25
    // gives 88 x 78 / 100 = 68, and poison gives 22 x 5 / 4 = 27 per hit, so 108 and not 110.
    uint32_t offense;
  } cases[] = {
      {"four hits of 4d10: 4 x 22", [](monster_race &) {}, 88},
      {"never moving: melee quartered", [](monster_race &r) { r.flags[0] |= RF1_NEVER_MOVE; }, 22},
      {"RAND_25", [](monster_race &r) { r.flags[0] |= RF1_RAND_25; }, 88 * 78 / 100},
      {"RAND_50", [](monster_race &r) { r.flags[0] |= RF1_RAND_50; }, 88 * 56 / 100},
      {"RAND_25 and RAND_50", [](monster_race &r) { r.flags[0] |= RF1_RAND_25 | RF1_RAND_50; }, 88 * 34 / 100},
      {"never striking, no spells: 1", [](monster_race &r) { r.flags[0] |= RF1_NEVER_BLOW; }, 1},
      {"bites that poison: x5/4",
       [](monster_race &r) {
         for (monster_blow &b : r.blows) b = {1, 2, 4, 10};
       },
       (22 * 5 / 4) * 4},
      {"fire bolt of power 30 beats melee",
       [](monster_race &r) {
         r.spell_flags[1] = RF5_BOLT_FIRE;
         r.spell_power = 30;
       },
       120},
      {"hasted fire bolt: speed 115",
       [](monster_race &r) {
         r.spell_flags[1] = RF5_BOLT_FIRE;
         r.spell_power = 30;
         // Haste raises speed 110 to 115, which counts as 15 tenths: the bolt's 120 x 15 / 10 =
         // 180.
         r.spell_flags[2] = RF6_HASTE;
       },
       180},
      {"summons of uniques at level 20: 5L",
       [](monster_race &r) {
         r.spell_flags[3] = RF7_S_HI_UNIQUE;
         r.flags[0] |= RF1_NEVER_BLOW;
         r.level = 20;
       },
       100},
      {"mana kept at least 30",
       [](monster_race &r) {
         r.spell_flags[2] = RF6_ADD_MANA;
         r.max_mana = 10;
         // Takes melee out of the comparison. Its 88 would otherwise beat the 30 from mana and
         // hide the value being tested.
         r.flags[0] |= RF1_NEVER_BLOW;
       },
       30},
  };
  for (const auto &c : cases) {
    int i = add_brawler(5);
    // Changes the race in place in the published array, so no new publish is needed.
    c.shape(races[i]);
    EXPECT_EQ(rate_monster_offense(i), c.offense) << c.what;
  }
}

TEST_F(MonsterPower, BreathsCountByElementPowerAndCloud) {
  struct {
    uint32_t breath;
    int hp;
    bool powerful, cloud;
    int speed;
    // The inner division comes first: 800 / 3 = 266, and speed 120 doubles it to 532. The cloud
    // turns 266 into 292 before the doubling, giving 584.
    uint32_t offense;
  } cases[] = {
      {RF4_BRTH_FIRE, 3000, true, false, 120, 20 * (800 / 3) / 10},
      {RF4_BRTH_FIRE, 3000, true, true, 120, 20 * (800 / 3 * 11 / 10) / 10},
      {RF4_BRTH_POIS, 3000, true, false, 110, 400 / 3 * 10 / 9},
      {RF4_BRTH_SOUND, 900, false, false, 110, 100 * 6 / 5},
      {RF4_BRTH_NEXUS, 1600, true, false, 110, 300 * 5 / 4},
      {RF4_BRTH_NEXUS, 1600, false, false, 110, 150 * 5 / 4},
      {RF4_BRTH_TIME, 600, false, false, 110, 150 * 3 / 2},
  };
  for (const auto &c : cases) {
    // Together with RF1_FORCE_MAXHP on the next line this gives exactly the hit points of the row:
    // 30 dice of 100 sides are 3000, not their average of 1515. The hit points must therefore be
    // multiples of 100.
    int i = add(c.hp / 100, 100, 30);
    races[i].flags[0] |= RF1_FORCE_MAXHP | RF1_NEVER_BLOW;
    races[i].spell_flags[0] = c.breath;
    if (c.powerful) races[i].flags[1] |= RF2_POWERFUL;
    if (c.cloud) races[i].flags[1] |= RF2_CLOUD_SURROUND;
    races[i].speed = static_cast<uint8_t>(c.speed);
    EXPECT_EQ(rate_monster_offense(i), c.offense) << "breath bits " << c.breath << " hp " << c.hp;
  }
}

// The resistance rows turn on a count f. Up to 15 the defense is scaled by (30 - f) / 30, so f = 8
// gives 55 x 22 / 30 = 40 and f = 15 gives 27; one more immunity makes it 16 and the result jumps
// to 55 x 5 / 3 = 91.
TEST_F(MonsterPower, DefenseFollowsHealingEscapesKindsAndResistances) {
  constexpr uint32_t six_kinds = RF3_ANIMAL | RF3_DEMON | RF3_ORC | RF3_TROLL | RF3_GIANT | RF3_DRAGON;
  struct {
    const char *what;
    uint32_t word3, word2, word6;
    // Each factor is applied and cut to an integer in turn: the evasive row goes 55, 82, 114, 126.
    uint32_t defense;
  } cases[] = {
      {"plain: 10d10 averages 55", 0, 0, 0, 55},
      {"f = 15 halves", RF3_EVIL | six_kinds | RF3_HURT_LITE | RF3_HURT_ROCK | RF3_IM_ACID | RF3_IM_ELEC, 0, 0, 27},
      {"f = 16 gives five thirds",
       RF3_EVIL | six_kinds | RF3_HURT_LITE | RF3_HURT_ROCK | RF3_IM_ACID | RF3_IM_ELEC | RF3_IM_FIRE, 0, 0, 91},
      {"five immunities count 8", RF3_IM_ACID | RF3_IM_ELEC | RF3_IM_FIRE | RF3_IM_COLD | RF3_IM_POIS, 0, 0,
       55 * 22 / 30},
      {"healing and teleporting", 0, 0, RF6_HEAL | RF6_CURE | RF6_TPORT, 55 * 6 / 5 * 6 / 5},
      {"curing alone", 0, 0, RF6_CURE, 55 * 15 / 14},
      {"evasive, invisible at level 5, fearless",
       RF3_NO_FEAR | RF3_NO_SLEEP, RF2_EVASIVE | RF2_INVISIBLE, 0, 55 * 3 / 2 * 7 / 5 * 10 / 9},
  };
  for (const auto &c : cases) {
    int i = add(10, 10, 5);
    races[i].flags[2] = c.word3;
    races[i].flags[1] = c.word2;
    races[i].spell_flags[2] = c.word6;
    EXPECT_EQ(rate_monster_defense(i), c.defense) << c.what;
  }
}

TEST_F(MonsterPower, TableAveragesByLevelAndFillsGapsFromTheLevelBelow) {
  add(10, 10, 0);                          // level 0 rates 0
  int plain = add_brawler(3);              // 88 x 55
  int friends = add_brawler(3);
  races[friends].flags[0] |= RF1_FRIENDS;  // x 8/7
  // The unique shares level 3 with the two ordinary races but counts in column 1 of the table, so
  // its 88 x 110 = 9680 must not raise their average.
  int unique = add_brawler(3);
  races[unique].flags[0] |= RF1_UNIQUE;
  races[unique].hit_dice = 20;             // 20d10: 110
  // The ghost is the only race of level 4. As it is not rated, that level counts as a gap and
  // takes over the values of level 3.
  int ghost = add_brawler(4);
  races[ghost].flags[1] |= RF2_PLAYER_GHOST;
  int deep = add_brawler(5);
  races[deep].flags[0] |= RF1_FRIEND;      // x 11/10

  compute_monster_power_table();
  // The plain race rates 4840 and the one with friends 4840 x 8 / 7 = 5531, so the average is 5185
  // after rounding down.
  const int32_t p3 = (88 * 55 + 88 * 55 * 8 / 7) / 2;
  const int32_t p5 = 88 * 55 * 11 / 10;
  EXPECT_EQ(races[plain].power, 88 * 55);
  EXPECT_EQ(races[unique].power, 88 * 110);
  EXPECT_EQ(races[ghost].power, 0) << "player ghosts are not rated";

  struct {
    int level;
    int32_t ordinary, unique;
  } rows[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, p3, 88 * 110}, {4, p3, 88 * 110}, {5, p5, 88 * 110}, {127, p5, 88 * 110}};
  // Levels 1 and 2 stay 0 because nothing below them rates higher. The unique column keeps 9680
  // from level 3 up, as no deeper unique replaces it.
  for (const auto &r : rows) {
    EXPECT_EQ(monster_power_by_level[r.level][0], r.ordinary) << "level " << r.level;
    EXPECT_EQ(monster_power_by_level[r.level][1], r.unique) << "level " << r.level;
  }
}

}  // namespace
