// The random-artifact engine: the power rating, the ability steps and their weights, the
// super abilities, curses and the removal of redundant flags.
#include <gtest/gtest.h>

#include <string>

#include "data/allocation.h"
#include "data/flag_names.h"
#include "data/object_records.h"
#include "make_object_fixture.h"
#include "objects/artifact_engine.h"
#include "support/random.h"

namespace {

// A marker for the table below, far lower than the ratings listed there, so it cannot be mistaken
// for an expected sum.
constexpr int FORBIDDEN = -100000;

// A record of the tval with its dice, bonuses and flags; no current base kind.
artifact_record record(int tval, int sval = 0) {
  artifact_record a{};
  a.tval = static_cast<uint8_t>(tval);
  a.sval = static_cast<uint8_t>(sval);
  return a;
}

// The engine keeps its working data in the global artifact_tables. Clearing it on both sides of a
// test keeps a base kind or a used-up category from reaching the next one. The base fixture is set
// up first and torn down last.
class ArtifactEngine : public ObjectMaking {
 protected:
  void SetUp() override {
    ObjectMaking::SetUp();
    artifact_tables = artifact_working_tables{};
  }
  void TearDown() override {
    artifact_tables = artifact_working_tables{};
    ObjectMaking::TearDown();
  }
};

TEST_F(ArtifactEngine, RatingTable) {
  // Expected ratings are written as sums of their parts, in integer arithmetic. The plain sling
  // has multiplier 2, so 21 * 2 / 4 gives 10. Might with pval 3 raises the multiplier to 5, so 21
  // * 5 / 4 gives 26, and the pval adds 3 more for 29. One step further, at pval 4, the bow is
  // forbidden.
  struct {
    const char *what;
    artifact_record a;
    int rating;  // FORBIDDEN: at or above the forbidden rating
  } cases[] = {
      {"plain sling x2", record(TVAL_BOW, 12), (9 + 12) * 2 / 4},
      {"bow with might pval 3", [] { auto a = record(TVAL_BOW, 12); a.flags[0] = TR1_MIGHT; a.pval = 3; return a; }(),
       (9 + 12) * 5 / 4 + 3},
      {"bow with might pval 4", [] { auto a = record(TVAL_BOW, 12); a.flags[0] = TR1_MIGHT; a.pval = 4; return a; }(), FORBIDDEN},
      {"bow with shots pval -1", [] { auto a = record(TVAL_BOW, 24); a.flags[0] = TR1_SHOTS; a.pval = -1; return a; }(), FORBIDDEN},
      {"sword 2d5 +10 +10",
       [] { auto a = record(TVAL_SWORD); a.dice_count = 2; a.dice_sides = 5; a.to_h = a.to_d = 10; return a; }(),
       6 + 10 + 3},
      {"with slay evil and fire brand",
       [] {
         auto a = record(TVAL_SWORD);
         // Dice of 2d5 average 6. The slay and the brand add 6 * 7 / 10, cut down to 4, so the
         // dice count 10 and the two bonuses 13, for 23 in total.
         a.dice_count = 2, a.dice_sides = 5, a.to_h = a.to_d = 10;
         a.flags[0] = TR1_SLAY_EVIL | TR1_BRAND_FIRE;
         return a;
       }(),
       (6 + 6 * 7 / 10) + 10 + 3},
      {"with two blows",
       [] {
         auto a = record(TVAL_SWORD);
         a.dice_count = 2, a.dice_sides = 5, a.to_h = a.to_d = 10;
         // Blows act on the dice part, which goes from 6 to 12; the 13 for the two bonuses stays
         // the same, giving 25.
         a.flags[0] = TR1_BLOWS, a.pval = 2;
         return a;
       }(),
       12 + 10 + 3},
      {"armor 30 +20", [] { auto a = record(TVAL_HARD_ARMOR); a.ac = 30; a.to_a = 20; return a; }(), 20 + 10 + 5},
      {"light source", record(TVAL_LIGHT), 5},
      {"four immunities", [] { auto a = record(TVAL_RING); a.flags[1] = TR2_IM_ACID | TR2_IM_ELEC | TR2_IM_FIRE | TR2_IM_COLD; return a; }(),
       17 + 14 + 22 + 17 + 45},
      {"five immunities", [] { auto a = record(TVAL_RING); a.flags[1] = 0x1F << 11; return a; }(), FORBIDDEN},
      {"stat index 24", [] { auto a = record(TVAL_RING); a.flags[0] = TR1_STR | TR1_DEX | TR1_CON; a.pval = 8; return a; }(),
       24 + 24 + 32 + 75},
      {"stat index 27", [] { auto a = record(TVAL_RING); a.flags[0] = TR1_STR | TR1_DEX | TR1_CON; a.pval = 9; return a; }(), FORBIDDEN},
      {"lowered strength", [] { auto a = record(TVAL_RING); a.flags[0] = TR1_STR; a.pval = -3; return a; }(), -12},
      {"speed +10", [] { auto a = record(TVAL_RING); a.flags[0] = TR1_SPEED; a.pval = 10; return a; }(), 100 + 25},
      {"six sustains", [] { auto a = record(TVAL_AMULET); a.flags[1] = TR2_SUST_STATS; return a; }(), 17 + 4},
      {"all eight abilities", [] { auto a = record(TVAL_AMULET); a.flags[2] = 0xFF; return a; }(), 42 + 15 + 1},
      {"four base resistances", [] { auto a = record(TVAL_AMULET); a.flags[1] = TR2_RESISTANCE; return a; }(), 11 + 10},
      {"poison resistance alone counts nothing", [] { auto a = record(TVAL_AMULET); a.flags[1] = TR2_RES_POIS; return a; }(), 0},
      {"poison with light: light counts twice",
       [] { auto a = record(TVAL_AMULET); a.flags[1] = TR2_RES_POIS | TR2_RES_LITE; return a; }(), 14 + 8 + 8},
      {"every high resistance",
       [] {
         auto a = record(TVAL_AMULET);
         // Eleven resistances in one word. The rows above show that they do not simply add up one
         // by one: poison alone rates 0, but together with light it gives 14 + 8 + 8.
         a.flags[1] = TR2_RES_POIS | TR2_RES_LITE | TR2_RES_DARK | TR2_RES_BLIND | TR2_RES_CONFU | TR2_RES_SOUND |
                      TR2_RES_SHARD | TR2_RES_NEXUS | TR2_RES_NETHR | TR2_RES_CHAOS | TR2_RES_DISEN;
         return a;
       }(),
       102 + 12},
  };
  for (const auto &c : cases) {
    int r = rate_artifact_power(&c.a);
    // For a forbidden record the exact sum does not matter, just that it reaches the limit.
    if (c.rating == FORBIDDEN) {
      EXPECT_GE(r, ARTIFACT_FORBIDDEN_RATING) << c.what;
    } else {
      EXPECT_EQ(r, c.rating) << c.what;
    }
  }
}

TEST_F(ArtifactEngine, LighterThanItsBaseKindCountsOne) {
  // The sval goes back through kind_of, so that kind is the one a lookup by tval and sval finds.
  // The base kind chosen by the engine is compared with it below.
  int kind = kind_of(TVAL_HARD_ARMOR, object_kind_array[kinds_of_tval(TVAL_HARD_ARMOR).at(0)].sval);
  artifact_record a = record(TVAL_HARD_ARMOR, object_kind_array[kind].sval);
  a.weight = object_kind_array[kind].weight;
  // This has to run before the rating: it sets artifact_tables.base_kind, which SetUp cleared and
  // which the weight is measured against.
  load_ability_weights(&a);
  ASSERT_EQ(artifact_tables.base_kind, kind);
  int same = rate_artifact_power(&a);
  // One unit below the base weight is enough for the extra point; an equal weight earns nothing.
  a.weight -= 1;
  EXPECT_EQ(rate_artifact_power(&a), same + 1);
}

TEST_F(ArtifactEngine, BowMultipliersAndABadSval) {
  struct {
    // The svals sit in pairs around the steps: 12 still gives 2 and 13 gives 3, 23 still gives 3
    // and 24 gives 4.
    int sval, multiplier;
  } cases[] = {{2, 2}, {12, 2}, {13, 3}, {23, 3}, {24, 4}};
  for (const auto &c : cases) EXPECT_EQ(bow_multiplier(c.sval), c.multiplier) << c.sval;
  EXPECT_EQ(bow_multiplier(5), 0);
  // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
  // reported.
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back(), "不正な弓のsval(5)です。");
}

TEST_F(ArtifactEngine, RedundantFlagsAreRemoved) {
  // Word is the index into flags. After the call, that word has to equal set without cleared,
  // which also proves that unrelated flags survive. The aggravation row clears nothing in its own
  // word, because the stealth it removes lies in word 0.
  struct {
    const char *what;
    int word;
    uint32_t set, cleared;
    int pval;
  } cases[] = {
      {"aggravation and stealth", 2, TR3_AGGRAVATE, 0, 0},
      {"acid immunity and resistance", 1, TR2_IM_ACID | TR2_RES_ACID, TR2_RES_ACID, 0},
      {"cold immunity and resistance", 1, TR2_IM_COLD | TR2_RES_COLD, TR2_RES_COLD, 0},
      {"a light curse and blessing", 2, TR3_LIGHT_CURSE | TR3_BLESSED, TR3_BLESSED, 0},
      {"dragon slaying", 0, TR1_KILL_DRAGON | TR1_SLAY_DRAGON, TR1_SLAY_DRAGON, 0},
      {"undead slaying", 0, TR1_KILL_UNDEAD | TR1_SLAY_UNDEAD, TR1_SLAY_UNDEAD, 0},
      {"drained experience and hold life", 2, TR3_DRAIN_EXP | TR3_HOLD_LIFE, TR3_HOLD_LIFE, 0},
      {"a negative pval and blows", 0, TR1_BLOWS | TR1_STR, TR1_BLOWS, -2},
  };
  for (const auto &c : cases) {
    artifact_record a = record(TVAL_SWORD);
    a.flags[c.word] = c.set;
    a.pval = static_cast<int16_t>(c.pval);
    if (c.word == 2 && (c.set & TR3_AGGRAVATE)) a.flags[0] = TR1_STEALTH | TR1_STR;
    // With a negative pval, strength is lowered, so its sustain has to go. Dexterity is not among
    // the flags in word 0, so its sustain has to stay.
    if (c.pval < 0) a.flags[1] = TR2_SUST_STR | TR2_SUST_DEX;
    remove_redundant_artifact_flags(&a);
    EXPECT_EQ(a.flags[c.word] & c.cleared, 0u) << c.what;
    EXPECT_EQ(a.flags[c.word], c.set & ~c.cleared) << c.what;
    if (c.word == 2 && (c.set & TR3_AGGRAVATE)) {
      EXPECT_EQ(a.flags[0], TR1_STR) << c.what;
    }
    if (c.pval < 0) {
      EXPECT_EQ(a.flags[1], TR2_SUST_DEX) << "the sustain of a lowered stat goes";
    }
  }
}

TEST_F(ArtifactEngine, ExhaustedStepsLeaveTheDrawForGoodButCoreOnesNever) {
  artifact_record a = record(TVAL_SWORD, 1);
  a.level = 40;
  a.dice_count = 2, a.dice_sides = 5, a.weight = 100;
  load_ability_weights(&a);
  // A copy of the weights before the first ability is added, for comparing the core steps against
  // later.
  const artifact_working_tables fresh = artifact_tables;
  bool slays_exhausted = false;
  // All 400 abilities go to one record, which is far more than it can take, so that the slay step
  // runs out of flags to give.
  for (int i = 0; i < 400; i++) {
    add_one_ability(&a);
    // Once the weight has been seen at 0, the flag stays set, and a later return of the weight
    // would fail the test.
    if (artifact_tables.category[2] == 0) slays_exhausted = true;
    if (slays_exhausted) {
      ASSERT_EQ(artifact_tables.category[2], 0) << "a zeroed step stays zeroed";
    }
    // These steps have to keep their starting weight even after others have dropped to 0, so the
    // draw still has something to choose from.
    for (int core : {1, 4, 12, 13}) ASSERT_EQ(artifact_tables.category[core], fresh.category[core]) << core;
  }
  EXPECT_TRUE(slays_exhausted);
  // Exhausted: every slay that word 1 in use does not exclude is there.
  for (uint32_t slay : {TR1_SLAY_ANIMAL, TR1_SLAY_EVIL, TR1_SLAY_ORC, TR1_SLAY_TROLL, TR1_SLAY_GIANT, TR1_KILL_DRAGON,
                        TR1_KILL_DEMON, TR1_KILL_UNDEAD})
    EXPECT_TRUE(a.flags[0] & slay) << slay;
}

TEST_F(ArtifactEngine, SuperAbilityCanRaiseDiceAndGiveSpeedTogether) {
  bool both = false;
  for (int seed = 0; seed < 50 && !both; seed++) {
    seed_random(seed);
    artifact_record a = record(TVAL_SWORD, 1);
    a.level = 1;  // every level roll comes up 0
    a.dice_count = 2, a.dice_sides = 5;
    add_super_ability(&a, 100);
    // The dice start at 2d5, so either more dice or more sides counts as raised.
    bool raised = a.dice_count > 2 || a.dice_sides > 5;
    EXPECT_TRUE(raised);
    EXPECT_LE(a.dice_count, 9);
    EXPECT_LE(a.dice_sides, 9);
    ASSERT_TRUE(a.flags[0] & TR1_SPEED);
    EXPECT_GE(a.pval, 6);
    EXPECT_LE(a.pval, 9);
    both = raised;
  }
  EXPECT_TRUE(both);

  artifact_record bow = record(TVAL_BOW, 12);
  bow.level = 1;
  add_super_ability(&bow, 100);
  // Masking with both flags and comparing with one checks two things at once: shots are there and
  // might is not.
  EXPECT_EQ(bow.flags[0] & (TR1_SHOTS | TR1_MIGHT), TR1_SHOTS);
  EXPECT_EQ(bow.pval, 3);
  EXPECT_FALSE(bow.flags[0] & TR1_SPEED) << "a launcher never gets speed";

  artifact_record deep = record(TVAL_SWORD, 1);
  // The opposite of the cases above: a high level with a target of 0, where those used level 1
  // with a target of 100.
  deep.level = 100;
  add_super_ability(&deep, 0);
  EXPECT_EQ(deep.flags[0], 0u) << "a target of 0 gives nothing";
  EXPECT_EQ(deep.flags[2], 0u);
}

TEST_F(ArtifactEngine, CursingAlwaysLeavesACurse) {
  // The curse involves rolls, so several seeds are tried, and the curse flag has to be there after
  // each.
  for (int seed = 0; seed < 20; seed++) {
    seed_random(seed);
    artifact_record a = record(TVAL_SWORD, 1);
    a.pval = 2, a.to_h = 5, a.to_d = 5, a.to_a = 5;
    curse_artifact(&a);
    EXPECT_TRUE(a.flags[2] & TR3_LIGHT_CURSE);
    // A bonus may change its sign but not its size, so a 5 ends as 5 or -5 and the pval of 2 as 2
    // or -2.
    for (int v : {int(a.pval), int(a.to_h), int(a.to_d), int(a.to_a)}) EXPECT_TRUE(v == 5 || v == -5 || v == 2 || v == -2);
  }
}

TEST_F(ArtifactEngine, PvalMovesWithItsFlags) {
  for (int seed = 0; seed < 200; seed++) {
    seed_random(seed);
    artifact_record a = record(TVAL_SWORD, 1);
    a.flags[0] = TR1_BLOWS | TR1_STR;
    // Both records start from a pval of 9, so the different results come from their flags: 1 to 3
    // with blows, 6 or 7 with strength alone.
    a.pval = 9;
    adjust_artifact_pval(&a);
    ASSERT_GE(a.pval, 1);
    ASSERT_LE(a.pval, 3) << "blows keep the pval small";

    // There is no new seed for the ring; its rolls follow on from those of the sword, so the order
    // of the two parts matters when a failing seed is replayed.
    artifact_record s = record(TVAL_RING);
    s.flags[0] = TR1_STR;
    s.pval = 9;
    adjust_artifact_pval(&s);
    ASSERT_GE(s.pval, 6);
    ASSERT_LE(s.pval, 7) << "a stat pval above 6 comes back to 6 (and one in 6 rises)";
  }
}

TEST_F(ArtifactEngine, DragonArmorTakesTheFlagsOfAFittingEgo) {
  for (int tval : {TVAL_DRAGON_ARMOR, TVAL_DRAGON_SHIELD}) {
    for (int kind : kinds_of_tval(tval)) {
      const object_kind &k = object_kind_array[kind];
      artifact_record a{};
      set_artifact_base_kind(kind, &a);
      EXPECT_EQ(a.tval, k.tval);
      EXPECT_EQ(a.sval, k.sval);
      // The test does not know which ego was drawn. It looks for at least one that fits the kind
      // and explains the flags exactly.
      bool fits = false;
      for (int i = 0; i < ego_alloc_count; i++) {
        const ego_item_record &ego = ego_item_array[ego_alloc_table[i].index];
        // An ego can name up to three tvals, each with its own sval range, and one matching entry
        // is enough.
        bool matches = false;
        for (int t = 0; t < 3; t++)
          matches |= ego.tval[t] == k.tval && k.sval >= ego.min_sval[t] && k.sval <= ego.max_sval[t];
        // The flags have to be the union of the kind's and the ego's, with nothing extra. The
        // third word also gains TR3_IGNORE_ALL, whether or not the kind or ego has it.
        if (matches && a.flags[0] == (k.flags[0] | ego.flags[0]) && a.flags[1] == (k.flags[1] | ego.flags[1]) &&
            a.flags[2] == (k.flags[2] | ego.flags[2] | TR3_IGNORE_ALL))
          fits = true;
      }
      EXPECT_TRUE(fits) << "kind " << kind;
    }
  }
}

}  // namespace
