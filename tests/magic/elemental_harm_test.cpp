// Elemental harm to the player and the pack, stat changes, disease, disenchantment and the
// charisma bonus against monsters.
#include <string>
#include <vector>

#include "data/flag_names.h"
#include "magic/elemental_harm.h"
#include "magic/player_stats.h"
#include "magic_fixture.h"
#include "objects/object.h"
#include "player/player.h"
#include "testing/random_sequence.h"

namespace {

// Harms the player or the pack through the magic code and checks what is left: hit points,
// objects, stats, poison turns and messages. The tests work on the global player, inventory_slots
// and the fixture's kinds, which SetUp builds again before each test, so changes need not be
// undone. Messages go to one shared log, which is emptied before calls where old text could
// mislead. Where chance decides, a seed or a range of allowed results takes the place of an exact
// value.
class ElementalHarm : public MagicWorld {
 protected:
  // Every armor slot worn, so that acid always finds a piece.
  void wear_all_armor(bool ignores_acid) {
    for (int slot = SLOT_BODY; slot <= SLOT_FEET; slot++) {
      give(slot, KIND_ARMOR);
      // The flag goes on the kind, not on the worn piece, so it holds for all armor of this kind
      // until the next SetUp, even after a later call with false.
      if (ignores_acid) kinds[KIND_ARMOR].flags[2] |= TR3_IGNORE_ACID;
    }
  }
};

// Each kind of resistance leaves a third of the wound, rounded up, and the two combine: 100
// becomes 34, then 12. Worn armor halves that to 6, even though it ignores acid itself.
TEST_F(ElementalHarm, ResistancesDivideTheWoundAndImmunityStopsIt) {
  struct wound_case {
    int damage;
    bool resist, timed, immune, armor;
    int dealt;
  } cases[] = {
      {100, false, false, false, false, 100}, {100, true, false, false, false, 34},
      {100, true, true, false, false, 12},    {100, true, true, false, true, 6},
      {100, false, false, true, false, 0},    {0, false, false, false, false, 0},
  };
  for (const wound_case &c : cases) {
    SCOPED_TRACE(std::to_string(c.damage) + (c.resist ? " resist" : "") + (c.timed ? " timed" : "") +
                 (c.immune ? " immune" : "") + (c.armor ? " armor" : ""));
    // Armor left on from an earlier case would halve the wound of a later one.
    for (object_record &slot : inventory_slots) clear_object_record(&slot);
    if (c.armor) wear_all_armor(true);
    player->resist_acid = c.resist;
    player->acid_resist_turns = c.timed ? 10 : 0;
    player->immune_acid = c.immune;
    player->hp = player->max_hp;
    acid_damage_player(c.damage, "test");
    EXPECT_EQ(player->max_hp - player->hp, c.dealt);
  }
}

TEST_F(ElementalHarm, AcidEatsTheArmorUnlessItIgnoresAcid) {
  wear_all_armor(false);
  clear_messages();
  EXPECT_TRUE(damage_armor_by_acid());
  int lowered = 0;
  // Each comparison adds 0 or 1, so a sum of 1 means that exactly one piece went from 0 to -1.
  for (int slot = SLOT_BODY; slot <= SLOT_FEET; slot++) lowered += inventory_slots[slot].to_ac == -1;
  EXPECT_EQ(lowered, 1);
  EXPECT_TRUE(said("がダメージを受けた！"));
  for (int slot = SLOT_BODY; slot <= SLOT_FEET; slot++) clear_object_record(&inventory_slots[slot]);
  EXPECT_FALSE(damage_armor_by_acid()) << "nothing worn";
}

TEST_F(ElementalHarm, PackDestructionCountsAndCharges) {
  give(0, KIND_POTION);
  give(1, KIND_POTION, 5);
  give(2, KIND_FROST_POTION, 3);
  give(3, KIND_POTION, 2);
  inventory_slots[3].artifact = 1;
  clear_messages();
  // At 125 no unprotected potion is spared, so no seed is needed: 1 + 5 = 6. The return value
  // counts single potions, not stacks.
  EXPECT_EQ(destroy_pack_items(pack_item_hurt_by_cold, 125, false), 6);
  const std::vector<std::string> said_now = messages();
  // One message for each stack that was hit. Both name slot (a), because the five potions move up
  // once the single one is gone.
  ASSERT_EQ(said_now.size(), 2u);
  EXPECT_NE(said_now[0].find("(a)が破壊された！"), std::string::npos) << "one potion: no count word";
  EXPECT_NE(said_now[1].find("(a)が全て破壊された！"), std::string::npos) << "the pack closed up";
  EXPECT_EQ(inventory_slots[0].kind, KIND_FROST_POTION) << "protected by its flag";
  EXPECT_EQ(inventory_slots[1].artifact, 1) << "artifacts are never harmed";

  // A partial loss of a stack of wands takes its share of the charges.
  for (object_record &slot : inventory_slots) clear_object_record(&slot);
  give(0, KIND_WAND, 10);
  inventory_slots[0].pval = 40;
  start_random_sequence(4);
  clear_messages();
  int destroyed = destroy_pack_items(pack_item_hurt_by_electricity, 40, false);
  // More than one wand must go for the message about several, and fewer than ten so that the stack
  // is still there to be checked.
  ASSERT_GT(destroyed, 1);
  ASSERT_LT(destroyed, 10);
  EXPECT_EQ(inventory_slots[0].number, 10 - destroyed);
  // Ten wands share 40 charges, so each lost wand takes 4: with three destroyed, 40 - 40 * 3 / 10
  // = 28 remain.
  EXPECT_EQ(inventory_slots[0].pval, 40 - 40 * destroyed / 10);
  EXPECT_TRUE(said("いくつか破壊された！"));
}

TEST_F(ElementalHarm, CursedObjectsGoWhole) {
  give(0, KIND_SWORD, 3);
  inventory_slots[0].state |= OBJECT_STATE_CURSED;
  give(1, KIND_POTION);
  destroy_cursed_pack_items(100);
  // The three swords went together and the pack closed up, which brings the uncursed potion from
  // slot 1 to slot 0.
  EXPECT_EQ(inventory_slots[0].kind, KIND_POTION);
  EXPECT_TRUE(said("全て破壊された！"));
}

// Above 18 a stat is stored as 18 plus the hundredths: 19 is 18/01 and 118 is 18/100, the highest
// value a raise can reach. Losses stop at 3.
TEST_F(ElementalHarm, StatsRiseAndFallWithinTheirBounds) {
  struct raise_case {
    int from;
    bool raised;
    // Gains above 18 are told as "0/" and hundredths: 117 to 118 reads "0/01".
    const char *said;  // part of the message
  } raises[] = {{10, true, " 上がった！"}, {17, true, " 上がった！"}, {30, true, "が 0/"}, {117, true, "が 0/01"},
                {118, false, ""}};
  for (const raise_case &c : raises) {
    SCOPED_TRACE(c.from);
    start_random_sequence(2);
    clear_messages();
    // With both values starting equal, the later check that they are still equal proves that the
    // maximum rose too.
    player->stat_cur[STAT_STR] = player->stat_max[STAT_STR] = static_cast<int16_t>(c.from);
    EXPECT_EQ(raise_stat_value(STAT_STR), c.raised);
    if (c.raised) {
      EXPECT_GT(player->stat_cur[STAT_STR], c.from);
      EXPECT_LE(player->stat_cur[STAT_STR], c.from < 18 ? 19 : 118);
      EXPECT_EQ(player->stat_max[STAT_STR], player->stat_cur[STAT_STR]);
      EXPECT_TRUE(said(c.said)) << (messages().empty() ? "" : messages().front());
    }
  }
  // From 17 the stat may go straight to 18/01, told as "1/01".
  bool straight = false;
  // Whether 17 becomes 18 or 19 is up to chance, so seeds are tried until one gives 19; the check
  // after the loop fails if none does.
  for (int seed = 1; seed < 40 && !straight; seed++) {
    start_random_sequence(seed);
    clear_messages();
    player->stat_cur[STAT_STR] = player->stat_max[STAT_STR] = 17;
    raise_stat_value(STAT_STR);
    if (player->stat_cur[STAT_STR] == 19) {
      straight = true;
      EXPECT_TRUE(said("が 1/01 上がった！"));
    }
  }
  EXPECT_TRUE(straight);
  struct loss_case {
    // Whole points are lost up to 18, so 10 gives exactly 9 for an amount of 10 and 7 for 60.
    // Above 18 the loss is random and only its range is checked; from 60 an amount of 30 may end
    // at 17, one of 20 no lower than 18.
    int from, amount, lowest, highest;
  } losses[] = {{3, 50, 3, 3}, {4, 100, 3, 3}, {10, 10, 9, 9}, {10, 60, 7, 7}, {20, 10, 18, 18}, {60, 20, 18, 50},
                {60, 30, 17, 50}, {100, 100, 17, 70}};
  for (const loss_case &c : losses) {
    SCOPED_TRACE(std::to_string(c.from) + " - " + std::to_string(c.amount));
    player->stat_cur[STAT_DEX] = player->stat_max[STAT_DEX] = static_cast<int16_t>(c.from);
    lose_stat_points(STAT_DEX, c.amount, false);
    EXPECT_GE(player->stat_cur[STAT_DEX], c.lowest);
    EXPECT_LE(player->stat_cur[STAT_DEX], c.highest);
    EXPECT_EQ(player->stat_max[STAT_DEX], c.from) << "a temporary loss";
  }
  player->stat_cur[STAT_CON] = player->stat_max[STAT_CON] = 40;
  EXPECT_TRUE(lose_stat_points(STAT_CON, 10, true));
  EXPECT_EQ(player->stat_max[STAT_CON], player->stat_cur[STAT_CON]) << "a permanent loss takes the maximum along";
  // The last loss case left dexterity at 70 or less under a maximum of 100. The first reset
  // restores it, so the second has nothing to do and returns false.
  EXPECT_TRUE(reset_stat_to_maximum(STAT_DEX) || player->stat_cur[STAT_DEX] == player->stat_max[STAT_DEX]);
  EXPECT_FALSE(reset_stat_to_maximum(STAT_DEX));
}

// Severity falls as constitution rises: a disease of 30 doubles to 60 at 7, stays 30 at 8, and at
// 118 is a quarter, 30 / 4 = 7 in whole numbers.
TEST_F(ElementalHarm, DiseaseFollowsTheConstitution) {
  struct disease_case {
    int con;
    const char *said;
    int severity;  // of a disease of 30
  } cases[] = {{7, "致死の病にかかったようだ。", 60},  {8, "重い病にかかったようだ。", 30},
               {17, "かなりの病気にかかったようだ。", 20}, {18, "病気にかかったようだ。", 15},
               {68, "気分が悪くなった。", 10},           {118, "少し気分が悪くなった。", 7}};
  for (const disease_case &c : cases) {
    SCOPED_TRACE(c.con);
    // Done before the log is emptied, so that a message about the cure cannot come first and be
    // taken for that of the disease.
    set_poisoned_turns(0);
    clear_messages();
    player->stat_cur[STAT_CON] = static_cast<int16_t>(c.con);
    EXPECT_EQ(infect_player(30), c.severity);
    EXPECT_EQ(messages().front(), c.said);
    EXPECT_EQ(player->poisoned_turns, c.severity + 1);
  }
  set_poisoned_turns(0);
  player->immune_poison = 1;
  infect_player(30);
  EXPECT_EQ(player->poisoned_turns, 0);
}

TEST_F(ElementalHarm, DisenchantmentLowersBonuses) {
  for (int slot : {SLOT_WEAPON, SLOT_BOW, SLOT_BODY, SLOT_CLOAK, SLOT_SHIELD, SLOT_HEAD, SLOT_HANDS, SLOT_FEET}) {
    give(slot, KIND_SWORD);
    // The 3 also serves as a marker: after the call, a piece that still has 3 was not the one hit.
    inventory_slots[slot].to_hit = 3;
    inventory_slots[slot].to_dam = 0;
    inventory_slots[slot].to_ac = 8;
  }
  clear_messages();
  EXPECT_TRUE(disenchant_equipment());
  int hit = 0;
  for (int slot = SLOT_WEAPON; slot <= SLOT_FEET; slot++) {
    const object_record &o = inventory_slots[slot];
    if (!o.kind || o.to_hit == 3) continue;
    hit++;
    EXPECT_EQ(o.to_hit, 2);
    EXPECT_EQ(o.to_dam, 0) << "never below what was not positive";
    // A bonus of 8 may lose one point or two, whereas the 3 above loses exactly one.
    EXPECT_GE(o.to_ac, 6);
    EXPECT_LE(o.to_ac, 7);
  }
  EXPECT_EQ(hit, 1);
  EXPECT_TRUE(said("が劣化された！"));
}

TEST_F(ElementalHarm, CharismaBonusByIndexAndMind) {
  const std::pair<int, int> by_index[] = {{0, -5}, {4, -1}, {5, 0}, {12, 0}, {13, 1}, {19, 2}, {27, 5}, {28, 6}, {37, 15}};
  for (auto [index, bonus] : by_index) {
    player->stat_index[STAT_CHR] = static_cast<int16_t>(index);
    EXPECT_EQ(charisma_bonus_against_monster(3, 3), bonus) << index;
  }
  races[RACE_PLAIN].flags[1] = RF2_EMPTY_MIND;
  add_monster(RACE_PLAIN, 3, 3);
  // The index is still 37 from the last pair, which would give 15; the empty mind of the monster
  // on the grid brings it to 0.
  EXPECT_EQ(charisma_bonus_against_monster(3, 3), 0);
}

}  // namespace
