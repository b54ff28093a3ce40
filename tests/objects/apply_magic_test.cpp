// The magic of new objects: power, artifacts, egos, bonuses, charges and extra powers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/flag_names.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "make_object_fixture.h"
#include "objects/apply_magic.h"
#include "objects/make_object.h"
#include "objects/object_name.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

namespace {

int bit_count(uint32_t bits) { return __builtin_popcount(bits); }

// The words and the index make one state: the same words read from another index would give other
// draws, so the two are saved and restored together.
struct random_generator_state {
  uint32_t words[random_state_words];
  uint16_t index;
};

random_generator_state save_random_state() {
  random_generator_state state;
  std::copy(random_state, random_state + random_state_words, state.words);
  state.index = random_index;
  return state;
}

// Puts back a snapshot from save_random_state, so that the same calls made afterwards draw the
// same numbers again.
void restore_random_state(const random_generator_state &state) {
  std::copy(state.words, state.words + random_state_words, random_state);
  random_index = state.index;
}

}  // namespace

// Both bounds are inclusive, and a max of 0 has to give 0 at each level tried.
TEST_F(ObjectMaking, LevelBonusStaysWithinItsBoundsAndCapsTheLevel) {
  for (int max : {0, 1, 5, 10}) {
    for (int level : {0, 30, 127, 300}) {
      for (int i = 0; i < 200; i++) {
        int value = roll_level_bonus(max, level);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, max);
      }
    }
  }
  // Levels above 127 draw exactly as 127 does.
  random_generator_state start = save_random_state();
  // Both runs start from one saved state, so the 50 values have to match one by one. That shows
  // level 300 using its draws exactly as level 127 does, which a check of the range alone could
  // not.
  std::vector<int> capped, deepest;
  for (int i = 0; i < 50; i++) capped.push_back(roll_level_bonus(10, 300));
  restore_random_state(start);
  for (int i = 0; i < 50; i++) deepest.push_back(roll_level_bonus(10, 127));
  EXPECT_EQ(capped, deepest);
}

TEST_F(ObjectMaking, NoArtifactAtLevelZeroOrInStores) {
  int sword = kind_of(23, 4);
  ASSERT_NE(sword, 0);
  object_generation_level = 100;
  // The generation level stays at 100 throughout, so the context has to be what keeps artifacts
  // out here.
  for (int context : {1, 4, 7}) {
    object_generation_context = static_cast<uint8_t>(context);
    for (int i = 0; i < 300; i++) {
      object_record object = fresh(sword);
      EXPECT_FALSE(try_instant_artifact(&object));
      // The same call with the same arguments does make artifacts at level_number 12 below, so the
      // zeros here come from the context and not from the arguments.
      give_object_magic(&object, 100, true, true, true);
      ASSERT_EQ(object.artifact, 0) << "context " << context;
    }
  }
  // The town is danger depth 0 for the level's own objects.
  object_generation_context = GENERATION_FOR_LEVEL;
  for (int i = 0; i < 300; i++) {
    object_record object = fresh(sword);
    give_object_magic(&object, 100, true, true, true);
    ASSERT_EQ(object.artifact, 0);
  }
  // Deep down they do come.
  player->level_number = 12;
  // An artifact depends on a roll, so the test counts over 300 objects and asks for at least one
  // instead of expecting it from a given object.
  int artifacts = 0;
  for (int i = 0; i < 300; i++) {
    object_record object = fresh(sword);
    give_object_magic(&object, 100, true, true, true);
    artifacts += object.artifact != 0;
  }
  EXPECT_GT(artifacts, 0);
}

TEST_F(ObjectMaking, AnArtifactIsMarkedCopiedAndRated) {
  object_generation_context = GENERATION_FOR_RANDOM_ARTIFACT;
  object_generation_level = 100;
  object_record object{};
  bool made = false;
  // One call may make nothing, hence the many tries. The loop stops at the first success, so
  // object still holds that artifact when its bonuses are filled in below.
  for (int i = 0; i < 5000 && !made; i++) made = try_instant_artifact(&object);
  ASSERT_TRUE(made);
  // This is a reference into the shared array, not a copy, so the created mark read below shows
  // the state after give_object_magic has run.
  const artifact_record &a = artifact_array[object.artifact];
  give_object_magic(&object, 100, true, false, false);
  EXPECT_EQ(a.created, 1);
  EXPECT_EQ(object.pval, a.pval);
  EXPECT_EQ(object.to_hit, a.to_h);
  EXPECT_EQ(object.to_ac, a.to_a);
  EXPECT_EQ(object.weight, a.weight);
  // A cost of 50000 gives a rating of 10 and a cost of 50001 gives 20. The test compares the
  // total, so it relies on level_rating being 0 before the artifact is made.
  EXPECT_EQ(level_rating, a.cost > 50000 ? 20 : 10);
  EXPECT_TRUE(special_level_flag);

  // Once made, it is not made again.
  int first = object.artifact;
  // Other artifacts may still turn up in these tries; just the one already marked as created is
  // ruled out.
  for (int i = 0; i < 5000; i++) {
    object_record other{};
    if (try_instant_artifact(&other)) {
      ASSERT_NE(other.artifact, first);
    }
  }
}

TEST_F(ObjectMaking, WhereAnArtifactWasMadeIsRecorded) {
  int artifact = game_limits->artifact_range_end[0];  // the first standard artifact
  // A level number above 0 is recorded as it is, so the first row gives 5. At 0 the context
  // decides: 130 for a chest and 131 for a guild reward. An ordinary level object at 0 gets
  // nothing written, so the last row keeps the 77 put there beforehand.
  struct {
    int level_number, context, extra;
  } cases[] = {{5, GENERATION_FOR_LEVEL, 5}, {0, GENERATION_FOR_CHEST, 130}, {0, GENERATION_FOR_GUILD_REWARD, 131},
               {0, GENERATION_FOR_LEVEL, 77}};
  for (const auto &c : cases) {
    player->level_number = static_cast<int16_t>(c.level_number);
    object_generation_context = static_cast<uint8_t>(c.context);
    object_record object{};
    // A marker value that differs from the other rows' results, so that a field left untouched can
    // be told from one that was written.
    object.extra_type = 77;
    copy_artifact_to_object(&object, artifact);
    EXPECT_EQ(object.extra_type, c.extra) << c.level_number << " " << c.context;
    EXPECT_EQ(object.artifact, artifact);
  }
}

TEST_F(ObjectMaking, ChestContentsAreNeverMadeBad) {
  int sword = kind_of(23, 4);
  object_generation_level = 20;
  // The run for the level is the control: it has to produce some bad swords from the same
  // arguments, or the absence of bad ones in the chest run would prove nothing.
  int bad_on_level = 0;
  for (int context : {GENERATION_FOR_LEVEL, GENERATION_FOR_CHEST}) {
    object_generation_context = static_cast<uint8_t>(context);
    for (int i = 0; i < 1000; i++) {
      object_record object = fresh(sword);
      give_object_magic(&object, 20, false, false, false);
      // A good roll may still choose a cursed ego; only the bad-power branch is closed.
      bool bad = !object.ego && (object.to_hit < 0 || (object.state & OBJECT_STATE_CURSED));
      if (context == GENERATION_FOR_CHEST) {
        ASSERT_FALSE(bad);
      } else {
        bad_on_level += bad;
      }
    }
  }
  EXPECT_GT(bad_on_level, 0);
}

// Each ego is built to test one filter. The sword's sval 5 lies within plain's range of 4 to 6;
// cursed and deep accept svals 0 to 99 but differ by a curse flag and a level of 60; other_tval
// fits by sval but belongs to tval 22.
TEST_F(ObjectMaking, EgoChoiceFollowsRangesLevelsAndCurses) {
  small_world world;
  int sword = world.add_kind(23, 5, 0);
  int plain = world.add_ego(23, 4, 6, 0);
  int cursed = world.add_ego(23, 0, 99, 0);
  world.egos[cursed].flags[2] = TR3_LIGHT_CURSE;
  int deep = world.add_ego(23, 0, 99, 60);
  int other_tval = world.add_ego(22, 0, 99, 0);
  world.build();

  // An object left without an ego would put 0 into its set, so comparing whole sets checks three
  // things: each allowed ego came up, no other did, and no pick failed.
  std::set<int> chosen_good, chosen_any;
  for (int i = 0; i < 400; i++) {
    object_record object = fresh(sword);
    int result = pick_ego_for_object(&object, true);
    chosen_good.insert(object.ego);
    if (object.ego) {
      EXPECT_EQ(result, 2);
    }
    // The object has to be fresh again, because a pick on an object that already has an ego is
    // refused, as checked at the end of this test.
    object = fresh(sword);
    result = pick_ego_for_object(&object, false);
    chosen_any.insert(object.ego);
    if (object.ego) {
      // The sign of the result tells the caller what kind of ego was chosen: -2 for one with a
      // curse flag, 2 for one without.
      EXPECT_EQ(result, object.ego == cursed ? -2 : 2);
    }
  }
  EXPECT_EQ(chosen_good, std::set<int>{plain});  // the total weight of 100 always gives one
  EXPECT_EQ(chosen_any, (std::set<int>{plain, cursed}));
  EXPECT_FALSE(chosen_any.count(deep) || chosen_any.count(other_tval));

  // An object that already has an ego or an artifact number is refused with 0, and an artifact
  // does not gain an ego on the way.
  object_record object = fresh(sword);
  object.ego = static_cast<uint8_t>(plain);
  EXPECT_EQ(pick_ego_for_object(&object, false), 0);
  object = fresh(sword);
  object.artifact = 1;
  EXPECT_EQ(pick_ego_for_object(&object, false), 0);
  EXPECT_EQ(object.ego, 0);
}

TEST_F(ObjectMaking, ExtraPowersAreRolledByType) {
  small_world world;
  int sword = world.add_kind(23, 5, 0);
  int ego = world.add_ego(23, 0, 99, 0);
  // The type is a property of the ego; giving the object that ego copies the type to extra_type
  // and rolls the bits of extra_powers.
  world.egos[ego].extra_power_type = 2;  // 12 possible powers
  world.build();
  const int runs = 2000;
  int single = 0;
  for (int i = 0; i < runs; i++) {
    object_record object = fresh(sword);
    give_object_magic(&object, 10, false, false, true);  // great: power 2, so an ego
    ASSERT_EQ(object.ego, ego);
    ASSERT_EQ(object.extra_type, 2);
    ASSERT_NE(object.extra_powers, 0u);
    // Twelve powers use bits 0 to 11, so nothing may remain after shifting those bits away.
    ASSERT_EQ(object.extra_powers >> 12, 0u);
    single += bit_count(object.extra_powers) == 1;
  }
  // Most objects get a single power and about one in twenty gets more. With 2000 runs the
  // tolerance accepts 1860 to 1940 single ones, about four standard deviations either way, so
  // chance should rarely break it.
  EXPECT_NEAR(static_cast<double>(single) / runs, 0.95, 0.02);

  // Type 5 sets the pval from 1 to 6 before the ego's own bonus.
  world.egos[ego].extra_power_type = 5;
  for (int i = 0; i < 300; i++) {
    object_record object = fresh(sword);
    give_object_magic(&object, 120, false, false, true);
    ASSERT_GE(object.pval, 1);
    ASSERT_LE(object.pval, 6);
    // Six powers use bits 0 to 5, so the value has to stay below 64.
    ASSERT_LT(object.extra_powers, 1u << 6);
  }
}

// Two kinds share one cursed ego: one starts with pval 0 and one with pval 2. The ego's max_pval
// of 3 takes 1 to 3 off the zero, giving -1 to -3, while the 2 stays as it was.
TEST_F(ObjectMaking, CursedEgoLowersAZeroPvalOnly) {
  small_world world;
  int plain_kind = world.add_kind(23, 5, 0);
  int pval_kind = world.add_kind(23, 6, 0);
  world.kinds[pval_kind].pval = 2;
  int ego = world.add_ego(23, 0, 99, 0);
  world.egos[ego].flags[2] = TR3_LIGHT_CURSE;
  world.egos[ego].max_pval = 3;
  world.egos[ego].max_to_h = 5;
  world.build();
  std::set<int> pvals;
  int made = 0;
  for (int i = 0; i < 4000; i++) {
    for (int kind : {plain_kind, pval_kind}) {
      object_record object = fresh(kind);
      give_object_magic(&object, 40, false, false, false);
      // Neither good nor great is asked for, so many objects get no ego and say nothing about this
      // rule. The count in made ensures that the loop did not skip them all.
      if (!object.ego) continue;
      made++;
      EXPECT_TRUE(object.state & OBJECT_STATE_CURSED);
      EXPECT_LT(object.to_hit, 0);
      if (kind == pval_kind) {
        EXPECT_EQ(object.pval, 2);
      } else {
        pvals.insert(object.pval);
      }
    }
  }
  EXPECT_GT(made, 0);
  // Equality needs each of the three values to appear, so it checks that the whole range is used
  // as well as its limits.
  EXPECT_EQ(pvals, (std::set<int>{-3, -2, -1}));
}

TEST_F(ObjectMaking, EveryDragonArmorGetsAnEgo) {
  for (int tval : {38, 41}) {
    std::vector<int> kinds = kinds_of_tval(tval);
    ASSERT_FALSE(kinds.empty()) << tval;
    for (int kind : kinds) {
      for (int i = 0; i < 20; i++) {
        object_record object = fresh(kind);
        // Level 0 with neither good nor great leaves little to a lucky roll: the ego has to come
        // from the type of armor itself.
        give_object_magic(&object, 0, false, false, false);
        ASSERT_NE(object.ego, 0) << "kind " << kind;
        EXPECT_GT(object.to_ac, 0);
      }
    }
  }
}

TEST_F(ObjectMaking, WeaponsMayGainDiceButBowsNever) {
  int sword = kind_of(23, 4);
  int bow = kind_of(19, 2);
  ASSERT_NE(bow, 0);
  int raised = 0;
  for (int i = 0; i < 3000; i++) {
    object_record object = fresh(sword);
    // Power 0 separates the dice from the bonuses: to_hit stays at the kind's value while the dice
    // may still grow, up to 9 of 9 sides.
    enchant_new_weapon(10, &object, 0);
    EXPECT_EQ(object.to_hit, object_kind_array[sword].to_h);  // power 0 gives no bonus
    ASSERT_LE(object.dice_count, 9);
    ASSERT_LE(object.dice_sides, 9);
    // A sword counts once even if both its number of dice and its sides went up. For 3000 swords
    // the formula below gives 3000 * 0.0396, about 119, and the limits of 60 and 180 lie more than
    // five standard deviations away.
    raised += object.dice_count != object_kind_array[sword].dice_count ||
              object.dice_sides != object_kind_array[sword].dice_sides;
    object = fresh(bow);
    // Power 2 gives the bow good magic, so its unchanged dice are not merely the result of an
    // ordinary object.
    enchant_new_weapon(10, &object, 2);
    ASSERT_EQ(object.dice_count, object_kind_array[bow].dice_count);
    ASSERT_EQ(object.dice_sides, object_kind_array[bow].dice_sides);
  }
  // About 1 - (49/50)^2 of them.
  EXPECT_GT(raised, 60);
  EXPECT_LT(raised, 180);
}

TEST_F(ObjectMaking, BadWeaponsAndArmorTurnCursed) {
  int sword = kind_of(23, 4);
  int digger = kinds_of_tval(20).front();
  int armor = kinds_of_tval(36).front();
  for (int i = 0; i < 200; i++) {
    object_record object = fresh(sword);
    enchant_new_weapon(30, &object, -2);
    EXPECT_LT(object.to_hit, 0);
    EXPECT_TRUE(object.state & OBJECT_STATE_CURSED);
    // Each case takes a fresh object, since the call before has already changed the bonuses and
    // the state.
    object = fresh(digger);
    enchant_new_weapon(30, &object, -2);
    // At power -2 the digger's pval falls in one fixed range whatever its kind has, while at power
    // -1 below it is the kind's own value negated, so 2 would become -2.
    EXPECT_GE(object.pval, -10);
    EXPECT_LE(object.pval, -6);
    object = fresh(digger);
    enchant_new_weapon(30, &object, -1);
    EXPECT_EQ(object.pval, -object_kind_array[digger].pval);
    object = fresh(armor);
    enchant_new_armor(&object, -1, 30);
    EXPECT_LT(object.to_ac, 0);
    EXPECT_TRUE(object.state & OBJECT_STATE_CURSED);
    object = fresh(armor);
    enchant_new_armor(&object, 2, 30);
    // Good armor gains at least one point on top of its kind's own bonus; the kind's value is
    // added to, not replaced.
    EXPECT_GE(object.to_ac, 1 + object_kind_array[armor].to_a);
  }
}

TEST_F(ObjectMaking, JewelryFollowsItsTable) {
  const uint32_t bad = OBJECT_STATE_CURSED | OBJECT_STATE_BROKEN;
  // The state column is the exact value of the two bad bits: 0 means neither, and
  // OBJECT_STATE_CURSED alone means not broken as well. Power does not settle the outcome for each
  // kind: sval 23 follows its sign, while svals 0 and 2 of tval 45 turn bad even at power 1. The
  // range of -99 to 99 for sval 1 leaves its pval practically open.
  struct jewelry_case {
    int tval, sval, power;
    uint32_t state;
    int min_pval, max_pval;
    int rating;
  } cases[] = {
      {45, 0, 1, bad, -6, -1, 0},   {45, 1, 2, OBJECT_STATE_CURSED, -99, 99, 0},
      {45, 2, 1, bad, -6, -1, 0},   {45, 23, 1, 0, 1, 6, 0},
      {45, 23, -1, bad, -6, -1, 0}, {45, 24, 1, 0, 1, 6, 0},
      {45, 24, -2, bad, -6, -1, 0}, {40, 6, 1, 0, 1, 4, 0},
      {40, 8, 1, 0, 1, 4, 10},      {40, 0, 1, bad, -11, -1, 0},
  };
  for (const jewelry_case &c : cases) {
    int kind = kind_of(c.tval, c.sval);
    // A missing kind is reported and passed over, so that the remaining rows are still tested.
    if (!kind) {
      ADD_FAILURE() << "no kind " << c.tval << "," << c.sval;
      continue;
    }
    for (int i = 0; i < 100; i++) {
      object_record object = fresh(kind);
      // Clearing both bits first means that those found afterwards were set by enchant_new_jewelry
      // and not brought along from the kind.
      object.state &= ~bad;
      // The rating adds up over calls. Without this reset the row worth 10 would show 20 on its
      // second pass.
      level_rating = 0;
      enchant_new_jewelry(60, &object, c.power);
      ASSERT_EQ(object.state & bad, c.state) << c.tval << "," << c.sval;
      ASSERT_GE(object.pval, c.min_pval) << c.tval << "," << c.sval;
      ASSERT_LE(object.pval, c.max_pval) << c.tval << "," << c.sval;
      ASSERT_EQ(level_rating, c.rating) << c.tval << "," << c.sval;
    }
  }
  // A good ring of sval 1 still comes out cursed.
  int teeth = kind_of(45, 1);
  for (int i = 0; i < 50; i++) {
    object_record object = fresh(teeth);
    give_object_magic(&object, 30, false, true, false);
    ASSERT_TRUE(object.state & OBJECT_STATE_CURSED);
  }
}

TEST_F(ObjectMaking, DevicesLightsAndChestsAreCharged) {
  for (int kind : kinds_of_tval(66)) {
    object_record object = fresh(kind);
    // Wiping the pval first shows that the call itself fetches the value from the kind.
    object.pval = 0;
    charge_new_object(&object, false, false);
    EXPECT_EQ(object.pval, object_kind_array[kind].pval);
  }
  // Each charge table row against its own range; svals past the table keep the kind's pval.
  struct device_case {
    int tval, sval, low, high;  // low 0: the kind's pval
  } cases[] = {{65, 0, 9, 28}, {65, 12, 4, 6}, {65, 25, 2, 3}, {65, 28, 2, 4}, {65, 29, 0, 0},
               {55, 5, 6, 20}, {55, 6, 0, 0},  {55, 18, 2, 3}, {55, 30, 6, 10}, {55, 31, 0, 0}};
  for (const device_case &c : cases) {
    // Nothing but tval and sval is filled in, so the charge row has to be found from these two.
    object_record object{};
    object.tval = static_cast<uint8_t>(c.tval);
    object.sval = static_cast<uint8_t>(c.sval);
    std::set<int> seen;
    for (int i = 0; i < 300; i++) {
      // No row's range contains -5, so if it is still there after the call, the call left the pval
      // alone. It is set again each time to keep an earlier charge from hiding that.
      object.pval = -5;
      charge_new_object(&object, false, false);
      seen.insert(object.pval);
    }
    if (c.low == 0) {
      EXPECT_EQ(seen, std::set<int>{-5}) << c.tval << "," << c.sval;
    } else {
      // A std::set is sorted, so its first and last elements are the lowest and highest charge
      // seen. Both ends of the range have to be reached, not merely respected.
      EXPECT_EQ(*seen.begin(), c.low) << c.tval << "," << c.sval;
      EXPECT_EQ(*seen.rbegin(), c.high) << c.tval << "," << c.sval;
    }
  }
  for (int sval : {0, 1}) {
    object_record light{};
    light.tval = 39;
    light.sval = static_cast<uint8_t>(sval);
    for (int i = 0; i < 200; i++) {
      // The same light is charged again and again. Each call has to replace the timeout, since
      // adding to it would soon pass the upper limit.
      charge_new_object(&light, false, false);
      ASSERT_GE(light.timeout, 501);
      ASSERT_LE(light.timeout, sval ? 8000 : 3000);
    }
  }

  object_record chest{};
  chest.tval = 7;
  object_generation_level = 108;
  charge_new_object(&chest, true, true);
  EXPECT_EQ(chest.pval, 110);
  EXPECT_EQ(level_rating, 5);
  object_generation_level = 0;
  object_generation_context = GENERATION_FOR_GUILD_REWARD;
  // The chest is reused as it stands, so this call has to overwrite the 110 from before. Its
  // extra_type agrees with pick_chest_drop_theme, which the next test shows giving just theme 1 at
  // level 0.
  charge_new_object(&chest, false, false);
  EXPECT_EQ(chest.pval, -1);
  EXPECT_EQ(chest.extra_type, 1);  // at level 0 the contents are gold
}

TEST_F(ObjectMaking, ChestThemesGrowWithTheLevel) {
  // The sets are compared whole: theme 1 is the sole result at levels 0 and 8, and at level 200 it
  // is gone while each of 2 to 15 has to appear within 3000 draws.
  struct {
    int level;
    std::set<int> themes;
  } cases[] = {{0, {1}}, {8, {1}}, {200, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}};
  for (const auto &c : cases) {
    object_generation_level = static_cast<int16_t>(c.level);
    std::set<int> seen;
    for (int i = 0; i < 3000; i++) seen.insert(pick_chest_drop_theme());
    EXPECT_EQ(seen, c.themes) << c.level;
  }
}

TEST_F(ObjectMaking, CheatPeekReportsWhatWasMade) {
  object_record object = fresh(kind_of(40, 8));
  enchant_new_jewelry(20, &object, 1);
  EXPECT_TRUE(messages().empty());  // only under cheat_peek

  set_option(OPT_CHEAT_PEEK, true);
  // The expected text uses the real naming function, so the test checks the prefix and the
  // brackets and does not depend on how the object is named.
  auto name_of = [](const object_record &o) {
    char name[80];
    build_object_name_fully_known(name, sizeof(name), &o, false, OBJECT_NAME_BASE);
    return std::string(name);
  };
  std::vector<std::string> expected;
  enchant_new_jewelry(20, &object, 1);
  // The name is taken after the call because enchanting changes the object; a name built
  // beforehand could differ from the reported one.
  expected.push_back("アイテム (" + name_of(object) + ")");
  object.ego = 1;
  report_created_object(&object);
  expected.push_back("エゴアイテム (" + name_of(object) + ")");
  // The ego is cleared first so that the artifact prefix is tested without an ego on the same
  // object.
  object.ego = 0;
  object.artifact = 1;
  report_created_object(&object);
  expected.push_back("アーティファクト (" + name_of(object) + ")");
  // Comparing the whole list also checks the order and shows that each report gave exactly one
  // message.
  EXPECT_EQ(messages(), expected);
}
