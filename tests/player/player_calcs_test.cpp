// Derived values: the stat index, the bonus calculation over a set of worn objects and timed
// effects, blows and launchers, the light radius, and the hit point, mana and spell
// recalculations.
#include <functional>

#include "data/flag_names.h"
#include "player_fixture.h"

namespace {

// Values up to 3 share index 0, then each point adds one: 17 gives 17 - 3 = 14. From 18 on a band
// covers ten values, 15 + (value - 18) / 10, so 127 gives 15 + 10 = 25 and 128 gives 26. The index
// stops at 37, which 238 reaches, and 400 stays there.
TEST(StatIndex, BoundsOfEveryBand) {
  struct { int value, index; } cases[] = {
      {0, 0},   {3, 0},    {4, 1},    {17, 14},  {18, 15},  {27, 15}, {28, 16},
      {118, 25}, {127, 25}, {128, 26}, {237, 36}, {238, 37}, {400, 37},
  };
  for (auto c : cases) EXPECT_EQ(stat_value_to_index(c.value), c.index) << c.value;
}

using PlayerCalcs = PlayerTest;

// One derived value after a set-up of worn objects, timed effects and record fields.
struct bonus_case {
  const char *name;
  // Runs before calc_bonuses(). The fixture is passed in so that a lambda without captures can
  // still change the race and class records.
  std::function<void(PlayerTest &)> setup;
  // Read only after calc_bonuses() has run, so it has to be a function and not a value taken while
  // the table is built.
  std::function<int()> value;
  int expected;
};

// Works on its own copy of the object and returns it, so calls can be nested inside wear().
// flag_word picks the word the flags belong to: 0 for the TR1 flags, 1 for TR2, 2 for TR3. Flags
// already set are kept, but pval is replaced. A pval of 0 serves cases that need just the flag.
worn_object with_pval(worn_object o, int flag_word, uint32_t flags, int pval) {
  o.flags[flag_word] |= flags;
  o.pval = static_cast<int16_t>(pval);
  return o;
}

// Each row sets up one situation on a fresh fixture, runs calc_bonuses() and reads one derived
// value. Rows that need two values from the same situation repeat the set-up, so a failure names
// exactly one value.
TEST_F(PlayerCalcs, BonusesFromEquipmentAndEffects) {
  auto none = [](PlayerTest &) {};
  auto ring = [](int flag_word, uint32_t flags, int pval) {
    // The lambda captures nothing, so it can use only the static helpers of the fixture.
    return with_pval(PlayerTest::worn(45, 0), flag_word, flags, pval);
  };
  auto speed = [] { return static_cast<int>(player->speed); };
  auto to_hit = [] { return static_cast<int>(player->to_hit); };
  auto to_dam = [] { return static_cast<int>(player->to_dam); };
  auto to_ac = [] { return static_cast<int>(player->to_ac); };
  auto shown_to_ac = [] { return static_cast<int>(player->shown_to_ac); };
  // The fixture's stats are 10, its normal speed 110 and its weight limit 600 at that STR. Weight
  // over the limit costs one speed for each full 120: 600 + 2 * 120 + 119 is 359 over, which makes
  // two full steps and a speed of 108.
  const std::vector<bonus_case> cases = {
      {"no bonuses: normal speed", none, speed, 110},
      {"no bonuses: stealth 1", none, [] { return int{player->skill_stealth}; }, 1},
      {"no bonuses: digging from STR", none, [] { return int{player->skill_digging}; }, 5},
      {"STR ring +3 raises the stat", [&](PlayerTest &) { wear(SLOT_LEFT_RING, ring(0, TR1_STR, 3)); },
       [] { return int{player->stat_shown[STAT_STR]}; }, 13},
      {"STR ring +3 keeps its bonus apart", [&](PlayerTest &) { wear(SLOT_LEFT_RING, ring(0, TR1_STR, 3)); },
       [] { return int{player->stat_bonus[STAT_STR]}; }, 3},
      {"STR ring +3 moves the index", [&](PlayerTest &) { wear(SLOT_LEFT_RING, ring(0, TR1_STR, 3)); },
       [] { return int{player->stat_index[STAT_STR]}; }, 10},
      {"STR 18 with +10 is 18/100", [&](PlayerTest &) {
         // Once a stat is at 18 each step of a bonus adds 10, so ten steps give 18 + 100 = 118,
         // the value shown as 18/100.
         player->stat_cur[STAT_STR] = 18;
         wear(SLOT_LEFT_RING, ring(0, TR1_STR, 10));
       }, [] { return int{player->stat_shown[STAT_STR]}; }, 118},
      {"STR 18/100 damage", [](PlayerTest &) { player->stat_cur[STAT_STR] = 118; }, to_dam, 10},
      {"STR 18/100 to-hit", [](PlayerTest &) { player->stat_cur[STAT_STR] = 118; }, to_hit, 5},
      {"DEX 18/100 armor", [](PlayerTest &) { player->stat_cur[STAT_DEX] = 118; }, to_ac, 16},
      {"DEX 18/100 speed", [](PlayerTest &) { player->stat_cur[STAT_DEX] = 118; }, speed, 115},
      {"drained stat below its maximum", [&](PlayerTest &) {
         // stat_top is worked out from stat_max and not from the current value, with the same
         // bonuses: 18 and two steps of 10 give 38. stat_cur is left at 10 to keep the two apart.
         player->stat_max[STAT_CON] = 18;
         wear(SLOT_NECK, with_pval(worn(40, 0), 0, TR1_CON, 2));
       }, [] { return int{player->stat_top[STAT_CON]}; }, 38},
      {"maximize adds race and class adjustments", [](PlayerTest &t) {
         // The adjustments are added to the current stat when it is calculated: 10 + 2 + 1 = 13.
         set_option(OPT_ADULT_MAXIMIZE, true);
         t.race.stat_adj[STAT_INT] = 2;
         t.cls.stat_adj[STAT_INT] = 1;
       }, [] { return int{player->stat_shown[STAT_INT]}; }, 13},
      {"without maximize the adjustments are not applied", [](PlayerTest &t) {
         // The race still has its adjustment here, but with the option off calc_bonuses() leaves
         // it out and the stat stays at 10.
         set_option(OPT_ADULT_MAXIMIZE, false);
         t.race.stat_adj[STAT_INT] = 2;
       }, [] { return int{player->stat_shown[STAT_INT]}; }, 10},
      {"boots of speed +5", [&](PlayerTest &) { wear(SLOT_FEET, with_pval(worn(30, 1), 0, TR1_SPEED, 5)); },
       speed, 115},
      {"speed clamps at 199", [&](PlayerTest &) { wear(SLOT_FEET, with_pval(worn(30, 1), 0, TR1_SPEED, 120)); },
       speed, 199},
      {"speed clamps at 0", [&](PlayerTest &) { wear(SLOT_FEET, with_pval(worn(30, 1), 0, TR1_SPEED, -150)); },
       speed, 0},
      {"searching helm +2: search", [&](PlayerTest &) { wear(SLOT_HEAD, with_pval(worn(32, 1), 0, TR1_SEARCH, 2)); },
       [] { return int{player->skill_search}; }, 10},
      {"searching helm +2: perception", [&](PlayerTest &) { wear(SLOT_HEAD, with_pval(worn(32, 1), 0, TR1_SEARCH, 2)); },
       [] { return int{player->skill_perception}; }, 10},
      {"digger +2 with its weight", [&](PlayerTest &) {
         // The total is 5 from STR, 20 for each point of the pval, and a tenth of the weapon's
         // weight: 5 + 2 * 20 + 60 / 10 = 51.
         wear(SLOT_WEAPON, with_pval(worn(20, 1, 60), 0, TR1_TUNNEL, 2));
       }, [] { return int{player->skill_digging}; }, 5 + 40 + 6},
      {"infravision sees as far as the light", [&](PlayerTest &) {
         // The light radius is set by hand because calc_bonuses() reads it here and does not work
         // it out: pval 2 + radius 2 = 4.
         player->light_radius = 2;
         wear(SLOT_HEAD, with_pval(worn(32, 1), 0, TR1_INFRA, 2));
       }, [] { return int{player->infravision}; }, 4},
      {"temporary infravision without the light", [](PlayerTest &) {
         // The same radius of 2 is in place as in the row above, but it is not added to the
         // temporary sight, so the result is 5 and not 7.
         player->light_radius = 2;
         player->infravision_turns = 10;
       }, [] { return int{player->infravision}; }, 5},
      {"known armor: true bonus", [&](PlayerTest &) {
         // The bonus and the base armor are kept in separate totals, so the 10 points of base
         // armor do not appear in to_ac.
         worn_object o = worn(36, 1, 80);
         o.armor = 10, o.to_ac = 5;
         wear(SLOT_BODY, o);
       }, to_ac, 5},
      {"known armor: shown bonus", [&](PlayerTest &) {
         worn_object o = worn(36, 1, 80);
         o.armor = 10, o.to_ac = 5;
         wear(SLOT_BODY, o);
       }, shown_to_ac, 5},
      {"unknown armor: bonus not shown", [&](PlayerTest &) {
         // The true totals count the bonus of an unknown object, while the shown ones leave it out
         // so that the player does not learn it. The base armor, checked in the next row, is shown
         // either way.
         worn_object o = worn(36, 1, 80);
         o.armor = 10, o.to_ac = 5, o.known = false;
         wear(SLOT_BODY, o);
       }, shown_to_ac, 0},
      {"unknown armor: base armor shown", [&](PlayerTest &) {
         worn_object o = worn(36, 1, 80);
         o.armor = 10, o.to_ac = 5, o.known = false;
         wear(SLOT_BODY, o);
       }, [] { return int{player->shown_ac}; }, 10},
      {"ring of slaying adds to-hit", [&](PlayerTest &) {
         // Rings add to the general totals, unlike a wielded weapon, whose own to-hit is left out
         // of them in the row further down.
         worn_object o = worn(45, 2);
         o.to_hit = 3, o.to_dam = 4;
         wear(SLOT_RIGHT_RING, o);
       }, to_hit, 3},
      {"ring of slaying adds to-dam", [&](PlayerTest &) {
         worn_object o = worn(45, 2);
         o.to_hit = 3, o.to_dam = 4;
         wear(SLOT_RIGHT_RING, o);
       }, to_dam, 4},
      {"a weapon's own to-hit is not a general bonus", [&](PlayerTest &) {
         // The weapon's to-hit stays with the object. Adding it to player->to_hit as well would
         // let the same bonus count outside the weapon's own blows.
         worn_object o = worn(21, 1, 50);
         o.to_hit = 7;
         wear(SLOT_WEAPON, o);
       }, to_hit, 0},
      {"heavy stun", [](PlayerTest &) { player->stun_level = 51; }, to_hit, -20},
      {"light stun", [](PlayerTest &) { player->stun_level = 50; }, to_dam, -5},
      {"invulnerability", [](PlayerTest &) { player->invulnerable_turns = 5; }, shown_to_ac, 100},
      {"blessing: armor", [](PlayerTest &) { player->blessed_turns = 5; }, to_ac, 5},
      {"blessing: to-hit", [](PlayerTest &) { player->blessed_turns = 5; }, to_hit, 10},
      {"shield", [](PlayerTest &) { player->shield_turns = 5; }, to_ac, 50},
      {"heroism: to-hit", [](PlayerTest &) { player->hero_turns = 5; }, to_hit, 12},
      {"heroism: no fear", [](PlayerTest &) { player->hero_turns = 5; },
       [] { return int{player->resist_fear}; }, 1},
      {"berserk: to-hit", [](PlayerTest &) { player->berserk_turns = 5; }, to_hit, 24},
      {"berserk: armor", [](PlayerTest &) { player->berserk_turns = 5; }, to_ac, -10},
      {"haste", [](PlayerTest &) { player->haste_turns = 5; }, speed, 120},
      {"slowness", [](PlayerTest &) { player->slow_turns = 5; }, speed, 100},
      {"temporary see invisible", [](PlayerTest &) { player->see_invisible_turns = 5; },
       [] { return int{player->see_invisible}; }, 1},
      {"burden over the limit", [](PlayerTest &) { player->total_weight = 600 + 2 * 120 + 119; }, speed, 108},
      {"burden at the limit", [](PlayerTest &) { player->total_weight = 600; }, speed, 110},
      {"gorged", [](PlayerTest &) { player->food = 15000; }, speed, 100},
      {"search mode", [](PlayerTest &) { player->search_mode = 1; }, speed, 100},
      {"race flags: immunity", [](PlayerTest &t) { t.race.flags[1] = TR2_IM_FIRE | TR2_RES_POIS; },
       [] { return int{player->immune_fire}; }, 1},
      {"race flags: resistance", [](PlayerTest &t) { t.race.flags[1] = TR2_IM_FIRE | TR2_RES_POIS; },
       [] { return int{player->resist_poison}; }, 1},
      {"race flags: sustain", [](PlayerTest &t) { t.race.flags[1] = TR2_SUST_CON; },
       [] { return int{player->sustain_con}; }, 1},
      {"race flags: glowing", [](PlayerTest &t) { t.race.flags[2] = TR3_LITE; },
       [] { return int{player->glowing}; }, 1},
      {"a light-giving ring does not make the player glow", [&](PlayerTest &) {
         // Glowing comes from the race flags. A ring with TR3_LITE adds to the light radius
         // instead, which the LightRadius test covers.
         wear(SLOT_LEFT_RING, with_pval(worn(45, 3), 2, TR3_LITE, 0));
       }, [] { return int{player->glowing}; }, 0},
      {"amulet flags: free action", [&](PlayerTest &) {
         wear(SLOT_NECK, with_pval(worn(40, 3), 2, TR3_FREE_ACT | TR3_BLESSED, 0));
       }, [] { return int{player->free_action}; }, 1},
      {"bravery at level 30", [](PlayerTest &t) {
         // Level 30 is the first level that counts; the next row checks 29, the last one that does
         // not.
         t.cls.flags = CF_BRAVERY_30;
         player->char_level = 30;
       }, [] { return int{player->resist_fear}; }, 1},
      {"no bravery at level 29", [](PlayerTest &t) {
         t.cls.flags = CF_BRAVERY_30;
         player->char_level = 29;
       }, [] { return int{player->resist_fear}; }, 0},
      {"skills: race, class, stats and level", [](PlayerTest &t) {
         // Growth is given per ten levels: 5 + 30 + 45 * 10 / 10 = 80, with stats of 10 adding
         // nothing.
         t.race.skill_adj[6] = 5;
         t.cls.skill_base[6] = 30;
         t.cls.skill_growth[6] = 45;
         player->char_level = 10;
       }, [] { return int{player->skill_melee}; }, 5 + 30 + 45},
      {"throwing: the missile base and growth", [](PlayerTest &t) {
         // Throwing has its own entry, index 7, in all three skill arrays. At level 4 the growth
         // of 15 gives 15 * 4 / 10 = 6.
         t.race.skill_adj[7] = 2;
         t.cls.skill_base[7] = 20;
         t.cls.skill_growth[7] = 15;
         player->char_level = 4;
       }, [] { return int{player->skill_throw}; }, 2 + 20 + 6},
      {"disarming: DEX and INT", [](PlayerTest &) {
         // DEX of 18 gives 4 and INT of 18 gives 3; both count in full.
         player->stat_cur[STAT_DEX] = 18;
         player->stat_cur[STAT_INT] = 18;
       }, [] { return int{player->skill_disarm}; }, 4 + 3},
      {"stealth clamps at 30", [&](PlayerTest &) { wear(SLOT_CLOAK, with_pval(worn(35, 1), 0, TR1_STEALTH, 40)); },
       [] { return int{player->skill_stealth}; }, 30},
      {"stealth clamps at 0", [&](PlayerTest &) { wear(SLOT_CLOAK, with_pval(worn(35, 1), 0, TR1_STEALTH, -5)); },
       [] { return int{player->skill_stealth}; }, 0},
  };
  for (const bonus_case &c : cases) {
    c.setup(*this);
    calc_bonuses();
    EXPECT_EQ(c.value(), c.expected) << c.name;
    // The fixture is taken down before it is set up again, so the loop ends with it set up, as the
    // framework's own TearDown() expects. The lambdas in the table stay valid, since the test
    // object itself is not replaced.
    TearDown();  // the next case starts afresh
    SetUp();
  }
}

// Noise starts at 2000 and loses a fifth for each point of stealth, cut to a whole number at each
// step. That is why 16 gives 54 and not the 56 of a single multiplication. Stealth 17 would give
// 43, and the floor of 50 takes over.
TEST_F(PlayerCalcs, BaseNoiseFallsWithStealth) {
  struct { int stealth, noise; } cases[] = {
      {0, 2000}, {1, 1600}, {4, 819}, {8, 335}, {16, 54}, {17, 50}, {30, 50},
  };
  for (auto c : cases) {
    // Stealth is 1 without any bonus, so the cloak needs one less than the wanted value; for
    // stealth 0 it carries -1.
    wear(SLOT_CLOAK, with_pval(worn(35, 1), 0, TR1_STEALTH, c.stealth - 1));
    player->skill_stealth = -1;  // force a change
    calc_bonuses();
    // Checked with ASSERT because the noise below means nothing if the cloak did not give the
    // stealth the row asks for.
    ASSERT_EQ(player->skill_stealth, c.stealth);
    EXPECT_EQ(player->base_noise, c.noise) << c.stealth;
  }
  // An unchanged, nonzero stealth leaves the noise alone.
  player->base_noise = 777;
  // The loop's last row left stealth at 30 with its cloak still worn, so this call finds the same
  // value as before.
  calc_bonuses();
  EXPECT_EQ(player->base_noise, 777);
}

// Blows per turn of a wielded weapon, and the launcher values.
TEST_F(PlayerCalcs, BlowsByStatsLevelAndWeight) {
  // Weights are in tenths of a pound. extra_blows becomes the pval of a weapon with TR1_BLOWS. The
  // class cap of 4 holds the strong character to 4 blows, but the blow from CF_EXTRA_ATTACK comes
  // on top and makes 5. A weapon too heavy to wield gives a single blow, and its 3 extra blows are
  // lost.
  struct {
    const char *name;
    int level, multiplier, max_blows, str, dex, weight, extra_blows;
    uint32_t class_flags;
    int blows;
  } cases[] = {
      {"12-pound weapon at level 1", 1, 5, 6, 18, 18, 120, 0, 0, 2},
      {"20-pound weapon loses a blow to its weight", 1, 5, 6, 18, 18, 200, 0, 0, 1},
      {"extra blows", 1, 5, 6, 18, 18, 120, 2, 0, 4},
      {"strong and fast at level 50", 50, 5, 6, 118, 118, 120, 0, 0, 5},
      {"capped by the class", 50, 5, 4, 118, 118, 120, 0, 0, 4},
      {"one more with extra attacks above level 25", 50, 5, 4, 118, 118, 120, 0, CF_EXTRA_ATTACK, 5},
      {"too heavy: one blow", 1, 5, 6, 10, 10, 150, 3, 0, 1},
  };
  // The fixture is not reset between rows, so each pass writes every input again. The too-heavy
  // row has to stay last, because the checks after the loop read the state it leaves.
  for (auto c : cases) {
    cls.blow_multiplier = static_cast<int16_t>(c.multiplier);
    cls.max_blows = static_cast<int16_t>(c.max_blows);
    cls.flags = c.class_flags;
    player->char_level = static_cast<int16_t>(c.level);
    player->stat_cur[STAT_STR] = static_cast<int16_t>(c.str);
    player->stat_cur[STAT_DEX] = static_cast<int16_t>(c.dex);
    wear(SLOT_WEAPON, with_pval(worn(23, 1, static_cast<int16_t>(c.weight)), 0, TR1_BLOWS, c.extra_blows));
    calc_bonuses();
    EXPECT_EQ(player->blows, c.blows) << c.name;
  }
  // The too-heavy weapon also costs to-hit: (wield limit 10 - 15 pounds) x 2.
  EXPECT_TRUE(player->weapon_too_heavy);
  EXPECT_EQ(player->to_hit, -10);
  // The shown total carries the penalty too, since the player can feel the weight.
  EXPECT_EQ(player->shown_to_hit, -10);

  // Bare hands still give one blow, and the flag must clear when the weapon goes, or the penalty
  // would outlive it.
  take_off(SLOT_WEAPON);
  calc_bonuses();
  EXPECT_EQ(player->blows, 1);
  EXPECT_FALSE(player->weapon_too_heavy);
}

// The sval picks the ammunition and the base multiplier. TR1_MIGHT and TR1_SHOTS share the one
// pval, so a long bow with both at 1 goes from 3 to 4 and from one shot to two. Weights are in
// tenths of a pound.
TEST_F(PlayerCalcs, LaunchersGiveAmmunitionMultiplierAndShots) {
  struct {
    const char *name;
    int sval, weight, level;
    uint32_t bow_flags;
    int pval;
    uint32_t class_flags;
    int ammo_tval, multiplier, shots, missile;
    bool unsuitable;
  } cases[] = {
      {"sling", 2, 5, 1, 0, 0, 0, 16, 2, 1, 0, false},
      {"short bow", 12, 30, 1, 0, 0, 0, 17, 2, 1, 0, false},
      {"long bow", 13, 30, 1, 0, 0, 0, 17, 3, 1, 0, false},
      {"light crossbow", 23, 60, 1, 0, 0, 0, 18, 3, 1, 0, false},
      {"heavy crossbow", 24, 90, 1, 0, 0, 0, 18, 4, 1, 0, false},
      {"long bow of might and extra shots", 13, 30, 1, TR1_MIGHT | TR1_SHOTS, 1, 0, 17, 4, 2, 0, false},
      {"a rogue's sling", 2, 5, 8, 0, 0, CF_ROGUE_COMBAT, 16, 2, 1, 5, false},
      {"extra shot with a sling above level 25", 2, 5, 26, 0, 0, CF_EXTRA_SHOT, 16, 2, 2, 0, false},
      {"no extra shot with a bow", 13, 30, 26, 0, 0, CF_EXTRA_SHOT, 17, 3, 1, 0, false},
      {"extra arrow with a bow", 13, 30, 26, 0, 0, CF_EXTRA_ARROW, 17, 3, 2, 0, false},
      {"a priest's bow", 13, 30, 1, 0, 0, CF_BLESS_WEAPON, 17, 3, 1, -6, true},
      {"a priest's sling", 2, 5, 1, 0, 0, CF_BLESS_WEAPON, 16, 2, 1, 0, false},
      {"too heavy: no might", 24, 200, 1, TR1_MIGHT, 2, 0, 18, 4, 1, 0, false},
  };
  // Class flags, level and launcher are set on every pass, so no row inherits from the one before.
  // The 20-pound crossbow stays last for the checks below; its multiplier is still 4, because
  // might of 2 is ignored on a launcher that is too heavy.
  for (auto c : cases) {
    cls.flags = c.class_flags;
    player->char_level = static_cast<int16_t>(c.level);
    wear(SLOT_BOW, with_pval(worn(19, static_cast<uint8_t>(c.sval), static_cast<int16_t>(c.weight)), 0,
                             c.bow_flags, c.pval));
    calc_bonuses();
    EXPECT_EQ(player->ammo_tval, c.ammo_tval) << c.name;
    EXPECT_EQ(player->ammo_multiplier, c.multiplier) << c.name;
    EXPECT_EQ(player->shots, c.shots) << c.name;
    EXPECT_EQ(player->skill_missile, c.missile) << c.name;
    // The flag is compared with 0 first, so any non-zero value counts as set.
    EXPECT_EQ(player->launcher_unsuitable != 0, c.unsuitable) << c.name;
  }
  // The heavy crossbow (20 pounds against a wield limit of 10) costs to-hit.
  EXPECT_TRUE(player->launcher_too_heavy);
  // The rule is the same as for a weapon: (10 - 20) * 2 = -20.
  EXPECT_EQ(player->to_hit, -20);
}

// The restriction comes from CF_BLESS_WEAPON alone. It costs 4 to-hit and 4 to-dam, and the shown
// totals lose the same. The later steps reuse the slot without a reset, so they also show that the
// flag and the penalty go away again.
TEST_F(PlayerCalcs, BlessedWarriorsOfTheFaithAvoidEdges) {
  cls.flags = CF_BLESS_WEAPON;
  wear(SLOT_WEAPON, worn(23, 1, 50));
  calc_bonuses();
  EXPECT_TRUE(player->weapon_unsuitable);
  EXPECT_EQ(player->to_hit, -4);
  EXPECT_EQ(player->to_dam, -4);
  EXPECT_EQ(player->shown_to_dam, -4);

  // A blessed blade, or a blunt weapon, is fine.
  wear(SLOT_WEAPON, with_pval(worn(23, 1, 50), 2, TR3_BLESSED, 0));
  calc_bonuses();
  EXPECT_FALSE(player->weapon_unsuitable);
  // This one has no TR3_BLESSED, so it passes on its kind alone.
  wear(SLOT_WEAPON, worn(21, 1, 50));
  calc_bonuses();
  EXPECT_FALSE(player->weapon_unsuitable);
  EXPECT_EQ(player->to_hit, 0);
}

// A message belongs to a change of the too-heavy state, so each step here flips that state once.
// The two ways out have different texts: putting the weapon away, and growing strong enough while
// still holding it.
TEST_F(PlayerCalcs, EncumbranceMessagesOutsideTheLevelSetUp) {
  int m = mark();
  wear(SLOT_WEAPON, worn(23, 1, 150));  // 15 pounds, wield limit 10
  calc_bonuses();
  take_off(SLOT_WEAPON);
  calc_bonuses();
  wear(SLOT_WEAPON, worn(23, 1, 150));
  calc_bonuses();
  // The weapon stays in hand and only the wield limit moves, which leads to the fourth message and
  // not to the second.
  player->stat_cur[STAT_STR] = 18;
  calc_bonuses();
  EXPECT_EQ(messages_since(m), (std::vector<std::string>{
                                   "こんな重い武器を装備しているのは大変だ。",
                                   "重い武器を装備からはずして体が楽になった。",
                                   "こんな重い武器を装備しているのは大変だ。",
                                   "この武器なら装備していても辛くない。",
                               }));

  // The same changes while the level is being set up are silent.
  m = mark();
  // STR goes back to 10 so that the weapon is too heavy again. Without that, the first of the two
  // calls would change nothing and the silence would prove nothing.
  quiet_recalc_count = 1;
  take_off(SLOT_WEAPON);
  player->stat_cur[STAT_STR] = 10;
  wear(SLOT_WEAPON, worn(23, 1, 150));
  calc_bonuses();
  take_off(SLOT_WEAPON);
  calc_bonuses();
  EXPECT_TRUE(messages_since(m).empty());
}

TEST_F(PlayerCalcs, ChangesRequestTheirWork) {
  // Set before the first call, so that the later rows can tell the caster's own stat from WIS.
  cls.spell_stat = STAT_INT;
  calc_bonuses();
  // The first call has settled the derived values and asked for work on the way. Clearing the
  // flags leaves only what the next calls request.
  player->pending_update_flags = player->pending_redraw_flags = player->pending_window_flags = 0;

  calc_bonuses();  // nothing changed
  EXPECT_EQ(player->pending_update_flags, 0u);
  EXPECT_EQ(player->pending_redraw_flags, 0u);
  EXPECT_EQ(player->pending_window_flags, 0u);

  // The masks are compared whole, so an extra request fails as surely as an absent one. A new CON
  // index asks for hit points and the spell stat's index for mana and spells, while CHR and WIS
  // only change what is shown.
  struct {
    const char *name;
    std::function<void()> change;
    uint32_t update, redraw, window;
  } cases[] = {
      {"charisma", [] { player->stat_cur[STAT_CHR] = 11; }, 0, redraw_stats, 0xc},
      {"CON index", [] { player->stat_cur[STAT_CON] = 15; }, update_hit_points, redraw_stats, 0xc},
      {"the spell stat's index", [] { player->stat_cur[STAT_INT] = 15; }, update_mana | update_spells,
       redraw_stats, 0xc},
      {"WIS for an INT caster", [] { player->stat_cur[STAT_WIS] = 15; }, 0, redraw_stats, 0xc},
      {"speed", [] { player->haste_turns = 3; }, 0, redraw_speed, 0},
      {"armor", [] { player->shield_turns = 3; }, 0, redraw_armor, 0xc},
      {"telepathy", [] { wear(SLOT_HEAD, with_pval(worn(32, 1), 2, TR3_TELEPATHY, 0)); },
       update_monsters, 0, 0},
  };
  // The changes pile up: earlier rows stay in force, and since the flags are cleared after each
  // row, only the newest change shows in them.
  for (auto &c : cases) {
    c.change();
    calc_bonuses();
    EXPECT_EQ(player->pending_update_flags, c.update) << c.name;
    EXPECT_EQ(player->pending_redraw_flags, c.redraw) << c.name;
    EXPECT_EQ(player->pending_window_flags, c.window) << c.name;
    player->pending_update_flags = player->pending_redraw_flags = player->pending_window_flags = 0;
  }
}

// Torches and lanterns need a timeout above 0 to shine, giving 1 and 2. An artifact gives 3 with
// no timeout at all. TR2_RES_DARK adds one to a lantern and TR2_RES_LITE takes one away. With a
// negative pval the lantern falls to 1 even though it has TR2_RES_DARK, so the bonus does not make
// up for it.
TEST_F(PlayerCalcs, LightRadius) {
  // f2 goes into the second flag word, flags[1], where the TR2 flags live.
  auto light = [](int sval, int timeout, int pval = 0, uint32_t f2 = 0) {
    worn_object o = PlayerTest::worn(39, static_cast<uint8_t>(sval));
    o.timeout = static_cast<int16_t>(timeout);
    o.pval = static_cast<int16_t>(pval);
    o.flags[1] = f2;
    return o;
  };
  worn_object artifact = light(2, 0);
  artifact.artifact = true;
  struct {
    const char *name;
    worn_object light;
    bool lit_ring, glowing_race, running;
    int radius;
  } cases[] = {
      {"nothing", worn_object{}, false, false, false, 0},
      {"torch", light(0, 100), false, false, false, 1},
      {"burnt-out torch", light(0, 0), false, false, false, 0},
      {"lantern", light(1, 100), false, false, false, 2},
      {"empty lantern", light(1, 0), false, false, false, 0},
      {"lantern of true sight", light(1, 100, 0, TR2_RES_DARK), false, false, false, 3},
      {"lantern that resists light", light(1, 100, 0, TR2_RES_LITE), false, false, false, 1},
      {"lantern with a negative pval", light(1, 100, -1, TR2_RES_DARK), false, false, false, 1},
      {"artifact light", artifact, false, false, false, 3},
      {"other light kind", light(5, 100), false, false, false, 0},
      {"torch and a lit ring", light(0, 100), true, false, false, 2},
      {"glowing race in the dark", worn_object{}, false, true, false, 1},
      {"running with reduced light", light(1, 100), false, false, true, 1},
  };
  for (auto c : cases) {
    wear(SLOT_LIGHT, c.light);
    // An empty object clears the slot, so the ring of one row does not light the next.
    wear(SLOT_LEFT_RING, c.lit_ring ? with_pval(worn(45, 3), 2, TR3_LITE, 0) : worn_object{});
    race.flags[2] = c.glowing_race ? TR3_LITE : 0;
    player->running = c.running;
    // The option and the running state are switched together: the lantern's 2 drops to 1 only for
    // a running player.
    set_option(OPT_VIEW_REDUCE_LITE, c.running);
    player->pending_update_flags = 0;
    calc_light_radius();
    EXPECT_EQ(player->light_radius, c.radius) << c.name;
    // The request is expected even when the radius equals that of the row before, as with the two
    // lanterns of radius 1 that follow each other.
    EXPECT_EQ(player->pending_update_flags, update_view | update_monsters) << c.name;
  }
}

// The table entry for level 1 is index 0. Going from 30 to 35 keeps the current points at half: 15
// * 35 / 30 = 17.5, with the fraction then cleared. The starting hp_frac of 1000 makes that
// clearing visible.
TEST_F(PlayerCalcs, MaximumHitPointsKeepTheirPercentage) {
  player->stat_index[STAT_CON] = 8;  // no hit points from CON
  player->hp_per_level[0] = 35;
  player->max_hp = 30;
  player->hp = 15;
  player->hp_frac = 1000;
  const int m = mark();
  calc_max_hit_points();
  EXPECT_EQ(player->max_hp, 35);
  EXPECT_EQ(player->hp, 18);  // 17.5 rounded up
  EXPECT_EQ(player->hp_frac, 0);
  EXPECT_EQ(player->pending_redraw_flags, redraw_hit_points);
  EXPECT_EQ(player->pending_window_flags, 0xcu);
  // The maximum did rise here, but an increase is only announced while level_up_flag is set.
  EXPECT_TRUE(messages_since(m).empty());

  // A level gain announces an increase.
  player->char_level = 2;
  // Level 2 reads index 1: 40 from the table and 2 * 1.00 from CON make 42, which is 7 more than
  // the 35 before.
  player->hp_per_level[1] = 40;
  player->stat_index[STAT_CON] = 14;  // +1.00 per level
  level_up_flag = true;
  calc_max_hit_points();
  // The flag is global and calc_max_hit_points() is called again below, so the test clears it by
  // hand.
  level_up_flag = false;
  EXPECT_EQ(player->max_hp, 42);
  EXPECT_EQ(messages_since(m), (std::vector<std::string>{"最大ヒット・ポイントが 7 増加した！"}));

  // Never below level + 1; an old maximum of 0 keeps the hit points full.
  player->max_hp = 0;
  player->hp = 0;
  // A table entry of -100 pushes the sum far below zero, and the lower limit of level + 1 = 3
  // takes its place.
  player->hp_per_level[1] = -100;
  calc_max_hit_points();
  EXPECT_EQ(player->max_hp, 3);
  EXPECT_EQ(player->hp, 3);
}

// Five casting levels at 190 make 950. Divided by 70 for book 90, plus 1, that is 14; divided by
// 100 for book 91, plus 1, it is 10. Gloves leave three quarters, 14 * 3 / 4 = 10. Armor costs one
// point for each full 10 over the limit of 300: 400 takes 10, 309 takes none, and 600 would take
// 30, so the mana stops at 0.
TEST_F(PlayerCalcs, MaximumManaByBooksGlovesAndArmor) {
  cls.spell_book = 90;
  cls.spell_stat = STAT_INT;
  cls.first_spell_level = 1;
  cls.max_armor_weight = 300;
  player->char_level = 5;
  player->stat_index[STAT_INT] = 15;  // 190 per casting level
  // f1 fills the TR1 word and f3 the TR3 word. Free action, or a DEX bonus above zero, lifts the
  // penalty; TR1_DEX with a pval of -2 does not.
  auto gloves = [](uint32_t f1, uint32_t f3, int pval) {
    worn_object o = PlayerTest::worn(31, 1, 10);
    o.flags[0] = f1, o.flags[2] = f3, o.pval = static_cast<int16_t>(pval);
    return o;
  };
  struct {
    const char *name;
    int book;
    uint32_t class_flags;
    worn_object hands;
    int body_weight;
    int mana;
    bool gloves_hamper, armor_hampers;
  } cases[] = {
      {"magic books", 90, 0, worn_object{}, 0, 5 * 190 / 70 + 1, false, false},
      {"prayer books", 91, 0, worn_object{}, 0, 5 * 190 / 100 + 1, false, false},
      {"gloves of a mage", 90, CF_CUMBER_GLOVE, gloves(0, 0, 0), 0, 14 * 3 / 4, true, false},
      {"gloves of free action", 90, CF_CUMBER_GLOVE, gloves(0, TR3_FREE_ACT, 0), 0, 14, false, false},
      {"gloves of dexterity", 90, CF_CUMBER_GLOVE, gloves(TR1_DEX, 0, 2), 0, 14, false, false},
      {"gloves of clumsiness", 90, CF_CUMBER_GLOVE, gloves(TR1_DEX, 0, -2), 0, 10, true, false},
      {"gloves for a priest", 91, 0, gloves(0, 0, 0), 0, 10, false, false},
      {"heavy armor", 90, 0, worn_object{}, 400, 14 - 10, false, true},
      {"armor at the limit", 90, 0, worn_object{}, 309, 14, false, false},
      {"armor heavier than the mana", 90, 0, worn_object{}, 600, 0, false, true},
  };
  for (auto c : cases) {
    cls.spell_book = static_cast<uint8_t>(c.book);
    cls.flags = c.class_flags;
    wear(SLOT_HANDS, c.hands);
    // A weight of 0 means no armor and empties the slot, so the armor of an earlier row is not
    // carried along.
    wear(SLOT_BODY, c.body_weight ? worn(37, 1, static_cast<int16_t>(c.body_weight))
                                                 : worn_object{});
    calc_max_mana();
    EXPECT_EQ(player->max_mana, c.mana) << c.name;
    EXPECT_EQ(player->gloves_hamper_casting != 0, c.gloves_hamper) << c.name;
    EXPECT_EQ(player->armor_hampers_casting != 0, c.armor_hampers) << c.name;
  }
}

// The gloves cut the maximum from 14 to 10 and the current mana with it. Taking them off restores
// the maximum only. Each change of the hampered state gives one message, and the changed maximum
// itself is not announced outside a level gain.
TEST_F(PlayerCalcs, ManaChangesAndTheirMessages) {
  cls.spell_book = 90;
  cls.spell_stat = STAT_INT;
  cls.first_spell_level = 1;
  cls.flags = CF_CUMBER_GLOVE;
  cls.max_armor_weight = 300;
  player->char_level = 5;
  player->stat_index[STAT_INT] = 15;
  player->mana = 20;
  int m = mark();
  calc_max_mana();
  EXPECT_EQ(player->max_mana, 14);
  EXPECT_EQ(player->mana, 14);  // cut to the new maximum
  EXPECT_EQ(player->pending_redraw_flags, redraw_mana);

  wear(SLOT_HANDS, worn(31, 1, 10));
  calc_max_mana();
  take_off(SLOT_HANDS);
  calc_max_mana();
  EXPECT_EQ(messages_since(m), (std::vector<std::string>{
                                   "手が覆われて呪文が唱えにくい感じがする。",
                                   "この手の状態なら、ぐっと呪文が唱えやすい感じだ。",
                               }));
  EXPECT_EQ(player->mana, 10);  // the current mana is kept when the maximum rises

  m = mark();
  level_up_flag = true;
  // Six casting levels give 6 * 190 / 70 + 1 = 17, against 14 before.
  player->char_level = 6;
  calc_max_mana();
  level_up_flag = false;
  EXPECT_EQ(messages_since(m), (std::vector<std::string>{"最大マジック・ポイントが 3 増加した！"}));

  // A class without spells keeps what it has.
  cls.spell_book = 0;
  // The formula would give 17 at this level, so a 7 that survives shows that the maximum was not
  // worked out again.
  player->max_mana = 7;
  calc_max_mana();
  EXPECT_EQ(player->max_mana, 7);
}

class SpellCalcs : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    cls.spell_book = 90;
    cls.spell_stat = STAT_INT;
    cls.first_spell_level = 1;
    // Level 99 puts every spell out of reach at the levels used here, so only spells a test lowers
    // on purpose can be learned.
    for (auto &s : cls.spells) s.level = 99;
    cls.spells[0].level = 1;
    cls.spells[1].level = 3;
    cls.spells[2].level = 5;
    player->char_level = 5;
    // At level 5 this allows five spells, more than the three learned, so the allowance is no
    // reason to forget one.
    player->stat_index[STAT_INT] = 15;  // 1.10 spells per casting level
    // spell_order records the sequence of learning: spell 2 is the last learned and so the first
    // to go when there are too many.
    for (int s = 0; s < 3; s++) {
      player->spell_state[s] = SPELL_LEARNED;
      player->spell_order[s] = static_cast<uint8_t>(s);
    }
  }
};

TEST_F(SpellCalcs, TooHighSpellsAreForgottenAndRemembered) {
  const int m = mark();
  calc_spells_learnable();
  // Two of the five allowed spells are unused, but the count is also limited by the spells whose
  // level the player has reached.
  EXPECT_EQ(player->spells_to_learn, 0);  // nothing within reach is left to learn
  EXPECT_TRUE(messages_since(m).empty());

  // Four casting levels still allow 4 spells, so spell 2 goes because its own level is 5 and not
  // because of the allowance.
  player->char_level = 4;
  calc_spells_learnable();
  EXPECT_EQ(player->spell_state[2], SPELL_FORGOTTEN);
  EXPECT_EQ(player->spells_to_learn, 0);

  player->char_level = 5;
  calc_spells_learnable();
  // A forgotten spell comes back by itself once its level is reached again; it is not offered for
  // learning a second time.
  EXPECT_EQ(player->spell_state[2], SPELL_LEARNED);
  EXPECT_EQ(messages_since(m), (std::vector<std::string>{"フェイズ・ドアの呪文を忘れてしまった。",
                                                         "フェイズ・ドアの呪文を思い出した。"}));
}

// All three spells are within the player's level here, so only the allowance of 5 * 0.40 = 2
// forces one out, and spell_order decides which.
TEST_F(SpellCalcs, TooManySpellsForgetTheLastLearned) {
  player->stat_index[STAT_INT] = 5;  // 0.40 per level: 2 spells at level 5
  const int m = mark();
  calc_spells_learnable();
  EXPECT_EQ(player->spell_state[0], SPELL_LEARNED);
  EXPECT_EQ(player->spell_state[1], SPELL_LEARNED);
  EXPECT_EQ(player->spell_state[2], SPELL_FORGOTTEN);
  // The two spells kept use up the allowance, so the forgotten one is not counted as left to
  // learn.
  EXPECT_EQ(player->spells_to_learn, 0);
  EXPECT_EQ(messages_since(m), (std::vector<std::string>{"フェイズ・ドアの呪文を忘れてしまった。"}));
}

TEST_F(SpellCalcs, SpellsLeftToLearnAreCountedAndAnnounced) {
  // The text changes its counter word between 9 and 12, and book 91 speaks of prayers in place of
  // spells.
  struct { int reachable, book; const char *text; } cases[] = {
      {9, 90, "あと 9 つの呪文を学べる。"},
      {12, 90, "あと 12 個の呪文を学べる。"},
      {9, 91, "あと 9 つの祈りを学べる。"},
  };
  for (auto c : cases) {
    cls.spell_book = static_cast<uint8_t>(c.book);
    player->char_level = 50;
    player->stat_index[STAT_INT] = 25;  // 2.00 per level: 100 spells allowed
    // Starts after the three learned spells, so the count equals reachable exactly; the rest stay
    // at level 99, above the player's 50.
    for (int s = 0; s < c.reachable; s++) cls.spells[3 + s].level = 1;
    const int m = mark();
    calc_spells_learnable();
    EXPECT_EQ(player->spells_to_learn, c.reachable);
    EXPECT_EQ(messages_since(m), (std::vector<std::string>{c.text}));
    EXPECT_EQ(player->pending_redraw_flags, redraw_study);
    // The bit for the message window is masked out, so the check covers only the other window
    // requests.
    EXPECT_EQ(player->pending_window_flags & ~window_messages, window_object_recall);
    TearDown();  // the next case starts afresh
    SetUp();
  }
}

// At level 4 spell 2 would be forgotten, as the test of too high spells shows. The two gates are
// closed one at a time, so each must stop the work on its own.
TEST_F(SpellCalcs, NothingBeforeTheGameStartsOrDuringTheSetUp) {
  player->char_level = 4;
  game_started = 0;
  calc_spells_learnable();
  EXPECT_EQ(player->spell_state[2], SPELL_LEARNED);
  game_started = 1;
  quiet_recalc_count = 1;
  calc_spells_learnable();
  EXPECT_EQ(player->spell_state[2], SPELL_LEARNED);
}

}  // namespace
