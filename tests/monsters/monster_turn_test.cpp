// Monster turns: who acts, waking by noise, recovery from stun and fear, breeding, auras,
// ranges and scent.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "data/flag_names.h"
#include "dungeon/flow.h"
#include "dungeon/grid.h"
#include "game/game_state.h"
#include "monster_fixture.h"
#include "monsters/monster_turn.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Exercises monster turns from the energy check down to single steps: recovery, breeding, auras,
// preferred ranges and scent tracking. Most tests set the inputs of one step by hand in
// monster_list or races, call that step directly, and read the fields it changed. Noise and scent
// are globals shared with the rest of the program, so they are cleared around each test. The
// generator is seeded afresh in SetUp, which makes the random outcomes repeatable.
class MonsterTurns : public MonsterWorld {
 protected:
  void SetUp() override {
    MonsterWorld::SetUp();
    random_quick_mode = false;
    seed_random(5);
    player->speed = 110;
    noise_level = extra_noise_next_turn = 0;
  }
  void TearDown() override {
    noise_level = extra_noise_next_turn = 0;
    std::memset(grid_scent, 0, sizeof grid_scent);
    MonsterWorld::TearDown();
  }
};

TEST_F(MonsterTurns, OnlyMonstersWithMoreEnergyThanThePlayerActFirst) {
  int m = add(RACE_ORC, 3, 3);
  monster_list[m].energy = 100;
  // Deep asleep, so its turn shows up as spent energy and not as a move or an attack.
  monster_list[m].sleep = 1000;
  player->energy = 100;
  // The argument is the least energy a monster needs to act. With 101 the orc at 100 waits; with
  // 100 it acts and pays 100, which leaves 0.
  run_monster_turns(player->energy + 1);
  EXPECT_EQ(monster_list[m].energy, 100) << "the same energy as the player waits";
  run_monster_turns(100);
  EXPECT_EQ(monster_list[m].energy, 0);
}

TEST_F(MonsterTurns, NoiseWakesOnlyWithinVision) {
  races[RACE_ORC].vision = 5;
  int far = add(RACE_ORC, 10, 35);
  monster_list[far].sleep = 50;
  monster_list[far].distance = 15;
  int near = add(RACE_ORC, 10, 22);
  monster_list[near].sleep = 20;  // less than 20000 / (2 x 200 + 300)
  monster_list[near].distance = 2;
  // The two noise values add up to the 20000 used in the sums here. At distance 2 that is 20000 /
  // 700, about 28, more than the 20 left to sleep.
  noise_level = 10000;
  extra_noise_next_turn = 10000;
  recover_monster(far);
  recover_monster(near);
  EXPECT_EQ(monster_list[far].sleep, 50) << "beyond its vision no noise wakes it";
  // A distance equal to the vision still counts as within it. 20000 / 1300 is about 15.4, so 15 or
  // 16 comes off the 50.
  monster_list[far].distance = 5;
  recover_monster(far);
  EXPECT_NEAR(monster_list[far].sleep, 50 - 15, 1) << "20000 / 1300, rounded at random, at its vision";
  EXPECT_EQ(monster_list[near].sleep, 0);
}

TEST_F(MonsterTurns, StunConfusionAndFearRecover) {
  races[RACE_ORC].flags[2] |= RF3_NO_STUN;
  int m = add(RACE_ORC, 3, 3);
  monster_list[m].stun = 50;
  recover_monster(m);
  EXPECT_EQ(monster_list[m].stun, 0) << "NO_STUN recovers at once";

  // Fear at full hit points drops by rand(100) + 1: a fear of 1 always ends and the
  // ranges are recomputed.
  monster_list[m].fear = 1;
  // Set to the flee value beforehand, so a lower value afterwards proves the ranges were worked
  // out again.
  monster_list[m].min_range = MONSTER_RANGE_FLEE;
  recover_monster(m);
  EXPECT_EQ(monster_list[m].fear, 0);
  EXPECT_LT(monster_list[m].min_range, MONSTER_RANGE_FLEE);

  // Haste and slow timers run out through their routines.
  monster_list[m].haste_turns = 1;
  // The timer and the raised speed have to be set together, because the end of haste takes 10 off
  // whatever speed is stored.
  monster_list[m].speed = 120;
  recover_monster(m);
  EXPECT_EQ(monster_list[m].haste_turns, 0);
  EXPECT_EQ(monster_list[m].speed, 110);
}

TEST_F(MonsterTurns, ABreederSurroundedByThreeNeverBreeds) {
  limits.monster_list_size = 200;
  // Room for offspring, so a full list cannot be what stops the breeder.
  allocate_monster_list(200);
  races[RACE_BREEDER].flags[0] |= RF1_NEVER_MOVE | RF1_NEVER_BLOW;  // it stays put
  int breeder = add(RACE_BREEDER, 5, 5);
  add(RACE_ORC, 4, 4);
  add(RACE_ORC, 4, 5);
  add(RACE_ORC, 4, 6);
  for (int i = 0; i < 300; i++) {
    monster_list[breeder].distance = 0;
    take_monster_turn(breeder);
  }
  EXPECT_EQ(live_monster_count, 4);
  // With room round it, it breeds in time.
  delete_monster_at_grid(4, 4);
  int before = live_monster_count;
  // Breeding is a matter of chance, so it gets up to 300 turns and the loop stops at the first
  // birth.
  for (int i = 0; i < 300 && live_monster_count == before; i++) take_monster_turn(breeder);
  EXPECT_GT(live_monster_count, before);
}

TEST_F(MonsterTurns, AurasByBreathAndColour) {
  monster_race &dragon = races[RACE_DEEP];  // level 30
  dragon.flags[0] |= RF1_ATTR_MULTI;
  dragon.spell_flags[0] = RF4_BRTH_ELEM;
  std::map<int, int> counts;
  for (int i = 0; i < 5000; i++) counts[get_monster_aura(RACE_DEEP).type]++;
  ASSERT_EQ(counts.size(), 5u);
  // Five equally likely types share 5000 draws, 1000 each, with a standard deviation of about 28.
  for (const auto &[type, n] : counts) EXPECT_NEAR(n, 1000, 150) << "type " << type;

  // Without the multi-colour flag the aura depends on the breath together with the race's fixed
  // colour.
  dragon.flags[0] &= ~RF1_ATTR_MULTI;
  dragon.spell_flags[0] = RF4_BRTH_FIRE;
  dragon.default_attr = 4;
  monster_aura fire = get_monster_aura(RACE_DEEP);
  EXPECT_EQ(fire.type, 18);
  EXPECT_EQ(fire.radius, 1);
  dragon.default_attr = 5;
  EXPECT_EQ(get_monster_aura(RACE_DEEP).type, 0) << "a fire breath needs a fire colour";
  // The symbol decides here: the breath and colour are the same ones that just gave no aura.
  dragon.default_char = 'W';
  monster_aura dark = get_monster_aura(RACE_DEEP);
  EXPECT_EQ(dark.type, 23);
  EXPECT_EQ(dark.radius, 4);
}

TEST_F(MonsterTurns, RangesForFearSpellsAndSpeed) {
  int m = add(RACE_ORC, 3, 3);
  monster_list[m].distance = 10;
  struct range_case {
    int fear;
    uint32_t state;
    int spell_chance;
    int expected_min;
  } cases[] = {
      {5, 0, 0, MONSTER_RANGE_FLEE},
      {0, 0, 0, 1},
      {0, MONSTER_STATE_ALERTED, 0, 1},
      {0, MONSTER_STATE_ALERTED, 20, 4},
  };
  // Spell chance raises the minimum range to 4 for an alerted monster; being alerted without
  // spells leaves it at 1.
  for (const range_case &c : cases) {
    monster_list[m].fear = static_cast<uint8_t>(c.fear);
    monster_list[m].state = c.state;
    races[RACE_ORC].spell_chance = static_cast<uint8_t>(c.spell_chance);
    update_monster_ranges(m);
    EXPECT_EQ(monster_list[m].min_range, c.expected_min) << c.fear << " " << c.state << " " << c.spell_chance;
  }
  // A much weaker monster than the player keeps away.
  monster_list[m].fear = 0;
  monster_list[m].state = 0;
  // Level 40 against a low-level orc makes it flee with no fear timer running.
  player->char_level = 40;
  update_monster_ranges(m);
  EXPECT_EQ(monster_list[m].min_range, MONSTER_RANGE_FLEE);
  // ... unless it is close and slower.
  monster_list[m].distance = 2;
  player->speed = 120;
  update_monster_ranges(m);
  EXPECT_EQ(monster_list[m].min_range, 1);
}

TEST_F(MonsterTurns, ScentIsTrackedByItsAgeAndTheSymbol) {
  // A stamp is the clock plus the age, so 130 means age 30. 'C' follows age 30 but not 51, and 'o'
  // follows 30 but not 45. A 'W' has to be a unique to track at all here.
  scent_clock = 100;
  grid_scent[3][3] = 130;  // age 30
  int dog = add(RACE_ORC, 3, 3);
  struct scent_case {
    char symbol;
    bool unique;
    int stamp;
    bool tracks;
  } cases[] = {{'C', false, 130, true},  {'C', false, 151, false}, {'o', false, 130, true},
               {'o', false, 145, false}, {'W', true, 145, true},   {'W', false, 130, false},
               {'p', false, 101, false}};
  for (const scent_case &c : cases) {
    races[RACE_ORC].default_char = static_cast<uint8_t>(c.symbol);
    races[RACE_ORC].flags[0] = c.unique ? RF1_UNIQUE : 0;
    grid_scent[3][3] = static_cast<uint8_t>(c.stamp);
    EXPECT_EQ(monster_can_track_scent(dog), c.tracks) << c.symbol << " age " << c.stamp - 100;
  }
  // A stamp of 0 means no scent. It gives -1, as does a grid outside the level, so neither can be
  // mistaken for a fresh trail of age 0.
  grid_scent[3][3] = 0;
  EXPECT_EQ(scent_age_at_grid(3, 3), -1);
  EXPECT_EQ(scent_age_at_grid(-1, 3), -1);
}

}  // namespace
