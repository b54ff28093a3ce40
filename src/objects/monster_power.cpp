// Rating monster races by offense and defense, and the average rating by native level.
#include "objects/monster_power.h"

#include <cstring>
#include <initializer_list>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/world_records.h"
#include "game/game_state.h"
#include "magic/projection.h"
#include "monsters/monster_spell_tables.h"
#include "monsters/monster_spells.h"

// Monster races are given a power figure, the product of an offense and a defense rating, and the
// figures are averaged by level. Offense takes the better of the best spell and the total melee,
// scaled by speed; defense starts from hit points and scales them by abilities and flags.
// compute_monster_power_table drives both, stores the result in the race records and fills
// monster_power_by_level, with ordinary races in column 0 and uniques in column 1. The race array
// and game_limits must be loaded before it runs. The arithmetic is in whole numbers, so the order
// of multiplications and divisions affects the results.
int32_t monster_power_by_level[MONSTER_POWER_LEVELS][2];

namespace {

struct breath_row {
  uint32_t bit;      // spell word 4
  int type;          // projection type of the breath
  bool thirds;       // the basic elements count a third of their damage
  int num, den;      // then this factor
};

const breath_row breath_rows[] = {
    {RF4_BRTH_ACID, proj_acid, true, 1, 1},          {RF4_BRTH_ELEC, proj_electricity, true, 1, 1},
    {RF4_BRTH_FIRE, proj_fire, true, 1, 1},          {RF4_BRTH_COLD, proj_cold, true, 1, 1},
    {RF4_BRTH_POIS, proj_poison, true, 10, 9},       {RF4_BRTH_PLAS, proj_plasma, false, 5, 4},
    {RF4_BRTH_LITE, proj_light, false, 5, 4},        {RF4_BRTH_DARK, proj_dark, false, 5, 4},
    {RF4_BRTH_CONFU, proj_confusion, false, 4, 3},   {RF4_BRTH_SOUND, proj_sound, false, 6, 5},
    {RF4_BRTH_SHARD, proj_shards, false, 8, 7},      {RF4_BRTH_INER, proj_inertia, false, 3, 2},
    {RF4_BRTH_GRAV, proj_gravity, false, 3, 2},      {RF4_BRTH_FORCE, proj_force, false, 6, 5},
    {RF4_BRTH_NEXUS, proj_nexus, false, 5, 4},       {RF4_BRTH_NETHR, proj_nether, false, 5, 4},
    {RF4_BRTH_CHAOS, proj_chaos, false, 4, 3},       {RF4_BRTH_DISEN, proj_disenchantment, false, 4, 3},
    {RF4_BRTH_TIME, proj_time, false, 3, 2},         {RF4_BRTH_MANA, proj_mana, false, 1, 1},
};

// The spells whose value is their damage roll's mean.
constexpr uint32_t DAMAGING_WORD_4 = RF4_BOULDER | RF4_SHOT | RF4_ARROW | RF4_BOLT | RF4_MISSL | RF4_PMISSL;
// Written as a complement: all bits of word 5 count as damaging except these three, so a newly
// assigned bit is rated by its damage unless it is added here.
constexpr uint32_t DAMAGING_WORD_5 = ~(RF5_RF5XXX2 | RF5_RF5XXX3 | RF5_RF5XXX4);
constexpr uint32_t DAMAGING_WORD_6 = RF6_MIND_BLAST | RF6_BRAIN_SMASH | RF6_WOUND;

// Values of the other spells, as num x L / den (L the race level, at least 1), or a fixed value.
struct other_spell_row {
  int word;  // 4-7
  uint32_t bit;
  int num, den;
  int fixed;  // used when num is 0
};

// At level 20 the RF7_S_WRAITH row gives 9 x 20 / 2 = 90, while RF6_HOLD is worth 25 at any level.
// Abilities such as RF6_HASTE and RF6_HEAL are absent because the offense and defense ratings
// weigh them separately.
const other_spell_row other_spell_rows[] = {
    {4, RF4_SHRIEK, 1, 2, 0},        {6, RF6_BLINK, 1, 3, 0},          {6, RF6_TELE_SELF_TO, 2, 1, 0},
    {6, RF6_TELE_TO, 1, 1, 0},       {6, RF6_DARKNESS, 1, 1, 0},       {6, RF6_TRAPS, 1, 1, 0},
    {6, RF6_FORGET, 1, 3, 0},        {6, RF6_DRAIN_MANA, 2, 1, 0},     {6, RF6_HUNGER, 1, 1, 0},
    {6, RF6_SCARE, 1, 1, 0},         {6, RF6_BLIND, 1, 1, 0},          {6, RF6_CONF, 1, 1, 0},
    {6, RF6_SLOW, 1, 1, 0},          {6, RF6_HOLD, 0, 1, 25},          {7, RF7_S_KIN, 2, 1, 0},
    {7, RF7_S_MONSTER, 2, 5, 0},     {7, RF7_S_MONSTERS, 4, 5, 0},     {7, RF7_S_ANT, 1, 5, 0},
    {7, RF7_S_SPIDER, 1, 5, 0},      {7, RF7_S_HOUND, 1, 1, 0},        {7, RF7_S_ANIMAL, 1, 2, 0},
    {7, RF7_S_HYDRA, 3, 2, 0},       {7, RF7_S_THIEF, 1, 2, 0},        {7, RF7_S_TROLL_TRIO, 3, 4, 0},
    {7, RF7_S_AINU, 3, 2, 0},        {7, RF7_S_DRAGON, 3, 2, 0},       {7, RF7_S_DEMON, 3, 2, 0},
    {7, RF7_S_UNDEAD, 3, 2, 0},      {7, RF7_S_HI_DRAGON, 4, 1, 0},    {7, RF7_S_HI_UNDEAD, 4, 1, 0},
    {7, RF7_S_HI_DEMON, 3, 1, 0},    {7, RF7_S_UNIQUE, 3, 1, 0},       {7, RF7_S_HI_UNIQUE, 5, 1, 0},
    {7, RF7_S_WRAITH, 9, 2, 0},
};

// Uses the full roll when the race has maximum hit points forced, otherwise the mean rounded down:
// 10 dice of 10 sides give 100 or 55.
uint32_t hit_points_of(const monster_race &r) {
  if (r.flags[0] & RF1_FORCE_MAXHP) return uint32_t{r.hit_dice} * r.hit_sides;
  return uint32_t{r.hit_dice} * (r.hit_sides + 1u) / 2;
}

// Words are numbered 4-7 while the array starts at 0; another word number would read outside it.
uint32_t spell_word(const monster_race &r, int word) { return r.spell_flags[word - 4]; }

// Caps the value instead of letting the cast wrap: 70000 becomes 65535, not 4464.
uint16_t to_spell_value(uint32_t v) { return static_cast<uint16_t>(v > 0xFFFF ? 0xFFFF : v); }

// The best value among the race's spells.
uint16_t best_spell_value(const monster_race &r, uint32_t hp) {
  // Level 0 counts as 1 so that the level-based rows below do not all come out as 0.
  uint32_t level = r.level ? r.level : 1;
  bool powerful = r.flags[1] & RF2_POWERFUL;
  uint16_t best = 0;
  auto consider = [&best](uint32_t v) {
    uint16_t value = to_spell_value(v);
    if (value > best) best = value;
  };

  for (const breath_row &b : breath_rows) {
    if (!(spell_word(r, 4) & b.bit)) continue;
    // The breath function takes a signed int, so hit points are capped at its maximum before the
    // cast.
    uint32_t d = static_cast<uint32_t>(breath_damage_from_hit_points(static_cast<int>(hp > 0x7FFFFFFF ? 0x7FFFFFFF : hp),
                                                                     b.type, powerful));
    // Each step rounds down. Poison breath of 600 becomes 200, then 200 x 10 / 9 = 222, and 244
    // with the cloud flag.
    if (b.thirds) d /= 3;
    d = d * b.num / b.den;
    if (r.flags[1] & RF2_CLOUD_SURROUND) d = d * 11 / 10;
    consider(d);
  }

  const uint32_t damaging[4] = {DAMAGING_WORD_4, DAMAGING_WORD_5, DAMAGING_WORD_6, 0};
  for (int word = 4; word <= 6; word++) {
    uint32_t bits = spell_word(r, word) & damaging[word - 4];
    for (int bit = 0; bit < 32; bit++) {
      if (!(bits & (UINT32_C(1) << bit))) continue;
      const monster_spell_info_row &row = spell_info(monster_spell_number(word, bit));
      // A divisor of 0 in the spell table is taken as 1, which avoids dividing by zero. With
      // multiplier 3, spell power 40 and divisor 2 the value is 60.
      uint32_t divisor = row.divisor ? row.divisor : 1;
      consider(uint32_t{row.multiplier} * r.spell_power / divisor);
    }
  }

  // Worth the race's maximum mana but at least 30: 20 mana counts as 30, 80 as 80.
  if (spell_word(r, 6) & RF6_ADD_MANA) consider(r.max_mana > 30 ? r.max_mana : 30);
  for (const other_spell_row &o : other_spell_rows) {
    if (!(spell_word(r, o.word) & o.bit)) continue;
    consider(o.num ? o.num * level / o.den : static_cast<uint32_t>(o.fixed));
  }
  return best;
}

// Adds up the mean damage of the race's blows, so unlike spells, where only the best counts,
// several weak blows accumulate. The result is 0 only for a race that never strikes.
uint32_t melee_value(const monster_race &r) {
  if (r.flags[0] & RF1_NEVER_BLOW) return 0;
  uint32_t melee = 0;
  for (const monster_blow &blow : r.blows) {
    if (!blow.method) continue;
    // Mean of the dice: 2 dice of 6 sides give 7 x 2 / 2 = 7.
    uint32_t v = (blow.dice_sides + 1u) * blow.dice_count / 2;
    int m = blow.method, e = blow.effect;
    if (m == 1 && (e == 2 || e == 3)) v = v * 5 / 4;
    else if (m == 3 || m == 4 || m == 10 || m == 11) v = v * 4 / 3;
    else if (m == 5 || m == 6 || m == 8) v = v * 7 / 5;
    // The effect factor comes on top of the method factor, at most one from each chain. A mean of
    // 12 with method 5 becomes 16, and effect 4 then makes it 18.
    if (e == 4) v = v * 7 / 6;
    else if ((e >= 5 && e <= 7) || (e >= 13 && e <= 19) || (e >= 21 && e <= 29) || (e >= 31 && e <= 35)) v = v * 5 / 4;
    else if ((e >= 8 && e <= 12) || e == 20) v = v * 11 / 10;
    melee += v;
  }
  if (r.flags[0] & (RF1_RAND_25 | RF1_RAND_50)) {
    // p is the percentage of turns not spent on random movement: 75, 50, or 25 with both flags. An
    // eighth of the rest is added back, so 100 melee becomes 78, 56 or 34.
    uint32_t p = (r.flags[0] & RF1_RAND_25) ? 75 : 100;
    if (r.flags[0] & RF1_RAND_50) p -= 50;
    melee = melee * (p + (100 - p) / 8) / 100;
  }
  if (r.flags[0] & RF1_NEVER_MOVE) melee /= 4;
  return melee ? melee : 1;
}

}  // namespace

uint32_t rate_monster_offense(int race) {
  const monster_race &r = monster_race_array[race];
  uint32_t hp = hit_points_of(r);
  uint32_t spell = best_spell_value(r, hp);
  uint32_t power = spell > 1 ? spell : 1;
  uint32_t melee = melee_value(r);
  // The larger of the two counts, not their sum: spell 120 and melee 90 give a power of 120.
  if (melee > power) power = melee;
  int speed = r.speed + ((spell_word(r, 6) & RF6_HASTE) ? 5 : 0);
  uint32_t result = static_cast<uint32_t>(energy_for_speed(speed)) * power / 10;
  return result ? result : 1;
}

uint32_t rate_monster_defense(int race) {
  const monster_race &r = monster_race_array[race];
  uint32_t h = hit_points_of(r);
  uint32_t word6 = spell_word(r, 6);
  // Healing takes precedence over curing, and the two do not stack: 700 hit points become 840 with
  // RF6_HEAL and 750 with RF6_CURE alone.
  if (word6 & RF6_HEAL) h = h * 6 / 5;
  else if (word6 & RF6_CURE) h = h * 15 / 14;
  if (word6 & (RF6_TPORT | RF6_TELE_AWAY | RF6_TELE_LEVEL)) h = h * 6 / 5;

  uint32_t kinds = r.flags[2];
  int f = 0;
  for (uint32_t bit : {RF3_ANIMAL, RF3_DEMON, RF3_ORC, RF3_TROLL, RF3_GIANT, RF3_DRAGON})
    if (kinds & bit) f += 1;
  if (kinds & (RF3_EVIL | RF3_UNDEAD)) f += 3;
  // Indexed by how many of the five immunities the race has; the weight climbs faster than the
  // count, 3 for three but 8 for all five.
  static const int immunity_weight[6] = {0, 1, 2, 3, 5, 8};
  int immunities = 0;
  for (uint32_t bit : {RF3_IM_ACID, RF3_IM_ELEC, RF3_IM_FIRE, RF3_IM_COLD, RF3_IM_POIS})
    if (kinds & bit) immunities++;
  f += immunity_weight[immunities];
  if (kinds & RF3_HURT_LITE) f += 2;
  if (kinds & RF3_HURT_ROCK) f += 2;

  uint32_t m = f <= 15 ? 30u - static_cast<uint32_t>(f) : 50u;
  // The scale is in thirtieths. An evil dragon without other flags has f = 4 and m = 26, so 600
  // hit points count as 520.
  uint32_t value = h * m / 30;
  if (!value) value = 1;

  if (r.flags[1] & RF2_REGENERATE) value = value * 10 / 9;
  if (r.flags[1] & RF2_EVASIVE) value = value * 3 / 2;
  // The level test prevents a division by zero. The bonus fades with level: a level 1 race is
  // tripled, a level 10 race gains a fifth.
  if ((r.flags[1] & RF2_INVISIBLE) && r.level) value = value * (r.level + 2u) / r.level;
  if (kinds & (RF3_NO_SLOW | RF3_NO_FEAR | RF3_NO_STUN | RF3_NO_CONF | RF3_NO_SLEEP)) value = value * 10 / 9;
  return value ? value : 1;
}

void compute_monster_power_table() {
  int64_t sums[MONSTER_POWER_LEVELS][2] = {};
  int32_t counts[MONSTER_POWER_LEVELS][2] = {};
  // Zero marks an empty entry for the gap filling at the end, so values from an earlier run must
  // be wiped first.
  std::memset(monster_power_by_level, 0, sizeof monster_power_by_level);

  for (int i = 1; i < game_limits->monster_race_count; i++) {
    monster_race &r = monster_race_array[i];
    if (r.flags[1] & RF2_PLAYER_GHOST) continue;
    int64_t power = 0;
    // Level 0 races keep a power of 0 but are still counted in their row's average.
    if (r.level) power = int64_t{rate_monster_offense(i)} * rate_monster_defense(i);
    if (r.flags[0] & RF1_FRIEND) power = power * 11 / 10;
    else if (r.flags[0] & RF1_FRIENDS) power = power * 8 / 7;
    // Capped after the group factor, since the 64-bit product can exceed what the race's 32-bit
    // power field holds; the 64-bit sums then add up many such values without overflowing.
    if (power > INT32_MAX) power = INT32_MAX;
    r.power = static_cast<int32_t>(power);
    int row = monster_power_row(r.level);
    int column = (r.flags[0] & RF1_UNIQUE) ? 1 : 0;
    sums[row][column] += r.power;
    counts[row][column]++;
  }

  for (int level = 0; level < MONSTER_POWER_LEVELS; level++)
    for (int column = 0; column < 2; column++)
      if (counts[level][column]) monster_power_by_level[level][column] = static_cast<int32_t>(sums[level][column] / counts[level][column]);

  // Going upward lets one value carry across a run of gaps: if rows 6 and 7 are empty, both take
  // row 5's average. Starting at 2 keeps row 0 from being copied into row 1, and leading gaps stay
  // 0.
  for (int level = 2; level < MONSTER_POWER_LEVELS; level++)
    for (int column = 0; column < 2; column++)
      if (!monster_power_by_level[level][column]) monster_power_by_level[level][column] = monster_power_by_level[level - 1][column];
}
