// Melee both ways: monster blows against the player and the player's blows against monsters,
// with Monte Carlo checks of hit chances, criticals and damage against their formulas.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "commands/melee.h"
#include "data/startup_steps.h"
#include "data/flag_names.h"
#include "game/game_state.h"
#include "interface/message_log.h"
#include "monster_fixture.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_melee.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/world/scenario_support.h"

namespace {

constexpr int FULL_HP = 30000;

class Melee : public MonsterWorld {
 protected:
  void SetUp() override {
    MonsterWorld::SetUp();
    random_quick_mode = false;
    seed_random(3);
    init_inventory_slots();
    player->max_hp = player->hp = FULL_HP;
    player->exp_factor = 100;
    player->blows = 1;
    player->speed = 110;
  }
  void TearDown() override {
    init_inventory_slots();
    MonsterWorld::TearDown();
  }
  // A visible monster next to the player with one blow.
  int attacker(int method, int effect, int dice, int sides, int level = 10) {
    races[RACE_ORC].level = static_cast<uint8_t>(level);
    races[RACE_ORC].blows[0] = {static_cast<uint8_t>(method), static_cast<uint8_t>(effect),
                                static_cast<uint8_t>(dice), static_cast<uint8_t>(sides)};
    int m = add(RACE_ORC, player->row, player->col + 1);
    monster_list[m].visible = 1;
    return m;
  }
  static void restart_messages() {
    free_message_log();
    init_message_log();
  }
  // Whether a message was given (a repeated one is logged once with its count).
  static bool said(const std::string &text) { return message_was_logged(text); }
};

// The probability that attack_roll_hits hits.
double hit_probability(int chance, int ac, bool visible) {
  if (!visible) chance /= 2;
  double p = 0.05;
  if (chance > 0) p += 0.9 * std::max(0, chance - ac * 3 / 4) / static_cast<double>(chance);
  return p;
}

TEST_F(Melee, HitChancesMatchTheFormula) {
  struct hit_case {
    int chance, ac;
    bool visible;
  } cases[] = {{100, 0, true}, {100, 60, true}, {60, 100, true}, {200, 40, false}, {0, 0, true}, {90, 30, false}};
  const int trials = 40000;
  for (const hit_case &c : cases) {
    int hits = 0;
    for (int i = 0; i < trials; i++) hits += attack_roll_hits(c.chance, c.ac, c.visible);
    EXPECT_NEAR(hits / static_cast<double>(trials), hit_probability(c.chance, c.ac, c.visible), 0.012)
        << c.chance << " vs " << c.ac;
  }
}

TEST_F(Melee, ArmorReducesDamageWithRandomRounding) {
  for (int d = 0; d < 50; d++) EXPECT_EQ(reduce_damage_by_armor(0, d), d);
  EXPECT_EQ(reduce_damage_by_armor(120, 50), 25);
  std::set<int> seen;
  double total = 0;
  for (int i = 0; i < 4000; i++) {
    int r = reduce_damage_by_armor(120, 25);
    seen.insert(r);
    total += r;
  }
  EXPECT_EQ(seen, (std::set<int>{12, 13})) << "half of 25 stays, rounded at random";
  EXPECT_NEAR(total / 4000, 12.5, 0.1);
  EXPECT_EQ(reduce_damage_by_armor(-120, 50), 75);
}

TEST_F(Melee, MonsterBlowDamageMatchesTheFormula) {
  // The mean loss per attack of a HURT blow is the hit chance times the mean dice times the
  // share armor leaves.
  struct blow_case {
    int level, dice, sides, armor;
  } cases[] = {{10, 2, 6, 0}, {5, 1, 10, 60}, {30, 4, 4, 120}, {1, 1, 3, 10}};
  set_option(OPT_DISTURB_STATE, false);
  for (const blow_case &c : cases) {
    int m = attacker(2, 1, c.dice, c.sides, c.level);  // touches neither cut nor stun
    player->base_ac = static_cast<int16_t>(c.armor);
    const int trials = 20000;
    double lost = 0;
    for (int i = 0; i < trials; i++) {
      player->hp = FULL_HP;
      monster_melee_attack(m);
      lost += FULL_HP - player->hp;
    }
    const double power = 60 + c.level * 3;
    const double expected = hit_probability(static_cast<int>(power), c.armor, true) * c.dice * (c.sides + 1) / 2.0 *
                            (1.0 - c.armor / static_cast<double>(c.armor + 120));
    EXPECT_NEAR(lost / trials, expected, expected * 0.04 + 0.02) << c.level << " " << c.dice << "d" << c.sides;
    delete_monster_by_index(m);
    restart_messages();
  }
}

TEST_F(Melee, BlowCriticalRatesMatchTheFormula) {
  // Other effects: a critical needs rand(20) < d, one in three, and d at least 9/10 of the most.
  const int trials = 30000;
  int crits = 0;
  for (int i = 0; i < trials; i++) crits += roll_blow_critical_level(2, 1, 10, 5) > 0;
  EXPECT_NEAR(crits / static_cast<double>(trials), 10.0 / 20 / 3, 0.01);
  for (int i = 0; i < 200; i++) EXPECT_EQ(roll_blow_critical_level(2, 1, 8, 5), 0);
  // WOUND and BATTER: always from 7/10 of the most, with a bonus level.
  for (int i = 0; i < 200; i++) EXPECT_GE(roll_blow_critical_level(2, 2, 7, 5), 2);
  EXPECT_EQ(roll_blow_critical_level(2, 2, 6, 5), 0);
}

TEST_F(Melee, BlowMessagesEffectsAndLore) {
  // Effect 0 always hits and does no damage.
  int m = attacker(2, 0, 0, 0);
  player->base_ac = 1000;
  for (int i = 0; i < 50; i++) monster_melee_attack(m);
  EXPECT_EQ(player->hp, FULL_HP);
  EXPECT_TRUE(said("Orcに触られた。"));
  EXPECT_EQ(lore_of_race(RACE_ORC)->blows_seen[0], 50);
  delete_monster_by_index(m);

  // HIT with WOUND for 25: "に切り裂かれた", with "！" when it is more than a third of the hit points.
  player->base_ac = 0;
  m = attacker(1, 2, 25, 1);
  for (int i = 0; i < 20 && !said("Orcに切り裂かれた。"); i++) monster_melee_attack(m);
  EXPECT_TRUE(said("Orcに切り裂かれた。"));
  player->hp = 60;
  for (int i = 0; i < 20 && !said("Orcに切り裂かれた！"); i++) {
    player->hp = 60;
    monster_melee_attack(m);
  }
  EXPECT_TRUE(said("Orcに切り裂かれた！"));
  delete_monster_by_index(m);

  // A paralyzing blow of no damage still costs a paralyzed player one hit point.
  player->hp = FULL_HP;
  player->paralyzed_turns = 5;
  m = attacker(2, 21, 0, 0);
  races[RACE_ORC].level = 100;  // always hits
  set_cut_level(0);
  set_stun_level(0);
  player->base_ac = player->to_ac = 0;  // as the recalculations left them: no armor at all
  restart_messages();
  for (int i = 0; i < 20 && !said("Orcに触られた。"); i++) monster_melee_attack(m);  // 5% miss
  EXPECT_EQ(player->hp, FULL_HP - 1);
  delete_monster_by_index(m);
  player->paralyzed_turns = 0;

  // Poison adds to the counter without resistance (a blow may miss: 5%).
  m = attacker(7, 13, 1, 1, 100);
  for (int i = 0; i < 20 && !player->poisoned_turns; i++) monster_melee_attack(m);
  EXPECT_GE(player->poisoned_turns, 6);
  delete_monster_by_index(m);
}

TEST_F(Melee, ThievesStealOrAreCaughtAndVanish) {
  // Every pack slot holds two potions.
  for (int slot = 0; slot < INVENTORY_PACK_SLOTS; slot++) {
    init_object_from_kind(&inventory_slots[slot], KIND_POTION);
    inventory_slots[slot].number = 2;
  }
  player->pack_count = INVENTORY_PACK_SLOTS;
  int thief = attacker(2, 9, 1, 1, 100);
  player->stat_index[STAT_DEX] = 0;  // no guard
  for (int i = 0; i < 20 && carried(thief).empty(); i++) monster_melee_attack(thief);  // 5% miss
  EXPECT_EQ(carried(thief).size(), 1u);
  EXPECT_EQ(object_list[carried(thief)[0]].number, 1);
  EXPECT_TRUE(said("突如、煙が立ち昇った！"));
  EXPECT_NE(monster_list[thief].col, player->col + 1) << "teleported away";

  // A nimble player guards the pack; the thief still vanishes.
  restart_messages();
  delete_monster_by_index(thief);
  thief = attacker(2, 9, 1, 1, 100);
  player->stat_index[STAT_DEX] = 37;
  player->char_level = 10;
  for (int i = 0; i < 20 && !said("突如、煙が立ち昇った！"); i++) monster_melee_attack(thief);
  EXPECT_TRUE(said("しかしあわててザックを取り返した！"));
  EXPECT_TRUE(said("突如、煙が立ち昇った！"));
  EXPECT_TRUE(carried(thief).empty());

  // Gold.
  restart_messages();
  delete_monster_by_index(thief);
  thief = attacker(2, 8, 1, 1, 100);
  player->stat_index[STAT_DEX] = 0;
  player->char_level = 1;
  player->gold = 1000;
  for (int i = 0; i < 20 && player->gold == 1000; i++) monster_melee_attack(thief);
  EXPECT_LT(player->gold, 1000);
  EXPECT_TRUE(said("財布が軽くなった気がする。"));
}

TEST_F(Melee, PlayerCriticalRatesAndBands) {
  // chance = weight + 5 (to-hit + bonus) + 3 level, out of 5000; then the band of
  // weight + 1 + rand(650).
  struct crit_case {
    int weight, to_hit, level;
  } cases[] = {{150, 0, 1}, {300, 10, 20}, {50, 5, 50}};
  const int trials = 60000;
  for (const crit_case &c : cases) {
    player->to_hit = 0;
    player->char_level = static_cast<int16_t>(c.level);
    int crits = 0;
    for (int i = 0; i < trials; i++) crits += roll_melee_critical(c.weight, c.to_hit, 10) != 10;
    const double expected = std::min(5000, c.weight + 5 * c.to_hit + 3 * c.level) / 5000.0;
    EXPECT_NEAR(crits / static_cast<double>(trials), expected, 0.006) << c.weight;
  }
  // With weight 150 every critical falls in the first three bands: 249, 300 and 101 in 650.
  player->char_level = 50;
  int bands[3] = {};
  int total = 0;
  for (int i = 0; i < 30000; i++) {
    int k = roll_melee_critical(150, 1000, 10);
    if (k == 25) bands[0]++;
    if (k == 30) bands[1]++;
    if (k == 45) bands[2]++;
    EXPECT_TRUE(k == 25 || k == 30 || k == 45);
    total++;
  }
  EXPECT_NEAR(bands[0] / static_cast<double>(total), 249 / 650.0, 0.01);
  EXPECT_NEAR(bands[1] / static_cast<double>(total), 300 / 650.0, 0.01);
  EXPECT_NEAR(bands[2] / static_cast<double>(total), 101 / 650.0, 0.01);
  // Missiles: weight + 4 (to-hit + bonus) + 2 level.
  player->char_level = 1;
  int missile_crits = 0;
  for (int i = 0; i < trials; i++) missile_crits += roll_missile_critical(100, 0, 10) != 10;
  EXPECT_NEAR(missile_crits / static_cast<double>(trials), 102 / 5000.0, 0.003);
}

TEST_F(Melee, PlayerHitRateAndBareHandedDamage) {
  races[RACE_ORC].ac = 40;
  int m = add(RACE_ORC, player->row, player->col + 1);
  monster_list[m].visible = 1;
  monster_list[m].hp = monster_list[m].max_hp = 30000;
  player->skill_melee = 70;
  player->to_hit = 5;
  player->to_dam = 2;
  const int trials = 8000;  // about 15000 points of damage: the monster lives
  for (int i = 0; i < trials; i++) {
    attack_monster_in_melee(player->row, player->col + 1);
    monster_list[m].fear = 0;
  }
  const int hits = (30000 - monster_list[m].hp) / 3;  // bare hands: 1 + to-damage
  EXPECT_EQ((30000 - monster_list[m].hp) % 3, 0);
  EXPECT_NEAR(hits / static_cast<double>(trials), hit_probability(3 * 5 + 70, 40, true), 0.02);
}

TEST_F(Melee, SlaysAndBrandsTakeTheHighestAndKillsRefundBlows) {
  object_record weapon{};
  init_object_from_kind(&weapon, KIND_POTION);
  weapon.tval = TVAL_SWORD;
  kinds[KIND_POTION].flags[0] = TR1_SLAY_ANIMAL | TR1_BRAND_FIRE;
  races[RACE_ORC].flags[2] = RF3_ANIMAL;
  int m = add(RACE_ORC, 5, 5);
  monster_list[m].visible = 1;
  EXPECT_EQ(apply_slay_brand_multiplier(&weapon, 10, m), 30) << "the brand's 3, not 2 x 3";
  races[RACE_ORC].flags[2] = RF3_ANIMAL | RF3_IM_FIRE;
  EXPECT_EQ(apply_slay_brand_multiplier(&weapon, 10, m), 20);
  EXPECT_TRUE(lore_of_race(RACE_ORC)->known_flags[2] & RF3_IM_FIRE) << "the immunity is learned";
  weapon.tval = TVAL_BOW;
  EXPECT_EQ(apply_slay_brand_multiplier(&weapon, 10, m), 10) << "bows use no slays";
  kinds[KIND_POTION].flags[0] = 0;
  delete_monster_by_index(m);

  // A kill with blows to spare gives back their share of the turn.
  player->blows = 4;
  player->skill_melee = 500;
  std::set<int> refunds;
  for (int i = 0; i < 200 && !refunds.count(25); i++) {
    int victim = add(RACE_ORC, player->row, player->col + 1);
    monster_list[victim].visible = 1;
    monster_list[victim].hp = 0;
    player->energy_used = 100;
    attack_monster_in_melee(player->row, player->col + 1);
    if (!monster_list[victim].race) refunds.insert(player->energy_used);
    if (monster_list[victim].race) delete_monster_by_index(victim);
  }
  EXPECT_TRUE(refunds.count(25)) << "a kill by the first of four blows refunds 75";
  for (int refund : refunds) EXPECT_TRUE(refund == 25 || refund == 50 || refund == 75 || refund == 100) << refund;
}

TEST_F(Melee, SleepingMonstersAreSneakAttacked) {
  int m = add(RACE_ORC, player->row, player->col + 1);
  monster_list[m].visible = 1;
  monster_list[m].hp = monster_list[m].max_hp = 1000;
  for (int i = 0; i < 50 && !said("orcに不意打ちをくらわせた！"); i++) {
    monster_list[m].sleep = 10;
    attack_monster_in_melee(player->row, player->col + 1);
  }
  EXPECT_TRUE(said("orcに不意打ちをくらわせた！"));
  EXPECT_EQ(monster_list[m].sleep, 0);
  // Afraid, the player cannot attack.
  player->afraid_turns = 5;
  restart_messages();
  attack_monster_in_melee(player->row, player->col + 1);
  EXPECT_TRUE(said("恐くてorcを攻撃できない！"));
  player->afraid_turns = 0;
}

// A weapon of impact that strikes hard shakes the ground around the player (in town it only
// trembles); without impact, or bare-handed, the same blows shake nothing.
TEST_F(Melee, HeavyBlowsOfImpactShakeTheGround) {
  const uint8_t saved_level = player->level_number;
  struct trial { bool impact; bool wielded; uint8_t level; bool shaken; const char *town_text; };
  const trial trials[] = {
      {true, true, 5, true, nullptr},
      {false, true, 5, false, nullptr},
      {true, false, 5, false, nullptr},
      {true, true, 0, false, "地面が一瞬震えた。"},
  };
  for (const trial &t : trials) {
    init_inventory_slots();
    if (t.wielded) {
      object_record &weapon = inventory_slots[SLOT_WEAPON];
      init_object_from_kind(&weapon, KIND_POTION);
      weapon.tval = TVAL_SWORD;
      weapon.dice_count = 30;
      weapon.dice_sides = 10;  // 30 to 300 a blow: always above the threshold
    }
    player->impact = t.impact;
    player->level_number = t.level;
    player->skill_melee = 500;
    int m = add(RACE_ORC, player->row, player->col + 1);
    monster_list[m].visible = 1;
    monster_list[m].hp = monster_list[m].max_hp = 30000;
    restart_messages();
    extra_noise_next_turn = 0;
    for (int i = 0; i < 20 && monster_list[m].hp == 30000; i++) attack_monster_in_melee(player->row, player->col + 1);
    ASSERT_LT(monster_list[m].hp, 30000) << "the blows must land";
    EXPECT_EQ(extra_noise_next_turn >= 8000, t.shaken) << "an earthquake is heard far off" << t.impact << t.wielded << int(t.level);
    if (t.town_text) {
      EXPECT_TRUE(said(t.town_text));
    }
    if (monster_list[m].race) delete_monster_by_index(m);
  }
  player->impact = false;
  player->level_number = saved_level;
  extra_noise_next_turn = 0;
}

}  // namespace
