// The weight tables of random artifacts, the base kind of a record and the steps that add
// abilities, super abilities and curses.
#include <cstring>
#include <initializer_list>

#include "data/allocation.h"
#include "data/flag_names.h"
#include "data/object_records.h"
#include "objects/artifact_engine.h"
#include "objects/object.h"
#include "objects/object_value.h"
#include "support/random.h"

// Shared by the steps for one artifact: load_ability_weights fills it, apply_category lowers
// weights as choices run out, and the changes last until the next load. Work on a second artifact
// must load it anew.
artifact_working_tables artifact_tables;

namespace {

// Must match the groups 0 to 11 that artifact_item_group returns, as they index the rows below.
constexpr int GROUP_COUNT = 12;

// Category weights by item group: 0 stat or sustain, 1 speed, 2 slay, 3 brand, 4 resistance,
// 5 ability, 6 tunneling, 7 impact, 8 blows, 9 shots and might, 10 stealth, 11 searching and
// infravision, 12 to-hit or to-dam, 13 to-ac, 14 dice or armor, 15 weight, 16 light.
constexpr int category_weights[GROUP_COUNT][ARTIFACT_CATEGORY_COUNT] = {
    {20, 2, 60, 7, 30, 12, 5, 2, 0, 0, 8, 1, 120, 10, 18, 10, 20},
    {16, 1, 20, 3, 20, 10, 80, 10, 0, 0, 8, 1, 40, 10, 10, 10, 10},
    {20, 1, 0, 0, 10, 10, 0, 0, 0, 40, 8, 1, 80, 0, 0, 6, 0},
    {30, 3, 0, 0, 30, 30, 0, 0, 0, 0, 10, 2, 10, 10, 0, 0, 14},
    {20, 1, 0, 0, 40, 14, 0, 0, 0, 0, 10, 1, 0, 60, 10, 20, 4},
    {20, 2, 0, 0, 30, 20, 0, 0, 0, 0, 10, 1, 0, 60, 20, 20, 20},
    {14, 2, 0, 0, 30, 14, 0, 0, 0, 0, 20, 1, 0, 40, 10, 10, 4},
    {10, 1, 0, 0, 30, 10, 0, 0, 0, 0, 6, 1, 0, 60, 10, 10, 8},
    {30, 1, 0, 0, 20, 14, 0, 0, 0, 0, 10, 10, 0, 40, 10, 10, 14},
    {20, 1, 0, 0, 10, 24, 0, 0, 0, 0, 10, 10, 0, 30, 10, 10, 20},
    {10, 1, 0, 0, 16, 10, 0, 0, 0, 0, 6, 1, 20, 50, 10, 10, 4},
    {16, 5, 0, 0, 16, 10, 0, 0, 0, 0, 30, 1, 0, 40, 10, 10, 4},
};

// Stat weights (STR, INT, WIS, DEX, CON, CHR) by item group.
constexpr int stat_weights[GROUP_COUNT][ARTIFACT_STAT_COUNT] = {
    {15, 10, 10, 10, 10, 10}, {15, 10, 10, 10, 10, 10}, {10, 10, 10, 10, 10, 10}, {10, 10, 10, 10, 10, 10},
    {10, 10, 10, 10, 15, 10}, {10, 10, 10, 10, 10, 10}, {10, 10, 10, 10, 10, 10}, {15, 10, 10, 10, 15, 10},
    {10, 15, 15, 10, 10, 15}, {10, 20, 20, 10, 10, 20}, {10, 10, 10, 20, 15, 10}, {10, 10, 10, 15, 10, 10},
};

// Ability weights (SLOW_DIGEST, FEATHER, LITE, REGEN, TELEPATHY, SEE_INVIS, FREE_ACT,
// HOLD_LIFE) by item group.
constexpr int ability_weights[GROUP_COUNT][ARTIFACT_ABILITY_COUNT] = {
    {8, 7, 10, 10, 3, 10, 10, 5}, {8, 7, 10, 10, 3, 10, 10, 5}, {8, 7, 0, 10, 3, 10, 10, 5},
    {8, 5, 0, 10, 3, 10, 10, 7},  {8, 7, 0, 10, 3, 10, 10, 5},  {8, 7, 0, 10, 5, 10, 10, 5},
    {8, 7, 0, 10, 3, 10, 10, 5},  {8, 7, 0, 10, 3, 10, 8, 5},   {8, 7, 0, 10, 5, 13, 8, 5},
    {8, 7, 0, 10, 5, 13, 8, 5},   {8, 7, 0, 10, 3, 10, 12, 5},  {8, 20, 0, 10, 3, 10, 8, 5},
};

// The order here, in sustain_bits and in stat_weights must agree, because one index is used for
// all three.
constexpr uint32_t stat_bits[ARTIFACT_STAT_COUNT] = {TR1_STR, TR1_INT, TR1_WIS, TR1_DEX, TR1_CON, TR1_CHR};
constexpr uint32_t sustain_bits[ARTIFACT_STAT_COUNT] = {TR2_SUST_STR, TR2_SUST_INT, TR2_SUST_WIS,
                                                        TR2_SUST_DEX, TR2_SUST_CON, TR2_SUST_CHR};
constexpr uint32_t STAT_FLAGS = TR1_STR | TR1_INT | TR1_WIS | TR1_DEX | TR1_CON | TR1_CHR;

bool is_weapon(int tval) { return tval >= TVAL_DIGGER && tval <= TVAL_SWORD; }
bool is_armor(int tval) { return (tval >= TVAL_BOOTS && tval <= TVAL_DRAGON_ARMOR) || tval == TVAL_DRAGON_SHIELD; }

int16_t clamp16(int v) { return static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }

// Without a base kind the weight is 0, which fails the weight tests for tunneling and impact.
int base_kind_weight() {
  int kind = artifact_tables.base_kind;
  return kind > 0 ? object_kind_array[kind].weight : 0;
}

// A weighted choice among n weights; -1 when they are all 0.
int pick_weighted(const int *weights, int n) {
  // With weights 10, 0 and 5 the total is 15; a value of 12 drops to 2 after the first and picks
  // the third. A weight of 0 can never be picked.
  int total = 0;
  for (int i = 0; i < n; i++) total += weights[i];
  if (total <= 0) return -1;
  int value = random_below(total);
  for (int i = 0; i < n; i++) {
    if (value < weights[i]) return i;
    value -= weights[i];
  }
  return n - 1;
}

// Closes a category, so that add_one_ability stops drawing a choice that can add nothing more.
void zero_category(int category) { artifact_tables.category[category] = 0; }

// Stats already present weigh 0, and the call fails when none is left. The flag is set before
// adjust_artifact_pval, which chooses its rule by the flags.
bool add_stat(artifact_record *a) {
  int weights[ARTIFACT_STAT_COUNT];
  for (int i = 0; i < ARTIFACT_STAT_COUNT; i++) weights[i] = (a->flags[0] & stat_bits[i]) ? 0 : artifact_tables.stat[i];
  int pick = pick_weighted(weights, ARTIFACT_STAT_COUNT);
  if (pick < 0) return false;
  a->flags[0] |= stat_bits[pick];
  if (random_below(2) == 0) a->flags[1] |= sustain_bits[pick];
  adjust_artifact_pval(a);
  return true;
}

bool add_sustain(artifact_record *a) {
  int weights[ARTIFACT_STAT_COUNT];
  for (int i = 0; i < ARTIFACT_STAT_COUNT; i++) {
    if (a->flags[1] & sustain_bits[i]) {
      weights[i] = 0;
      continue;
    }
    weights[i] = artifact_tables.stat[i];
    // Favors sustaining a stat the artifact raises: in group 0 with only strength raised and
    // nothing sustained, strength weighs 115 of 165.
    if ((a->flags[0] & stat_bits[i]) && a->pval > 0) weights[i] += 100;
  }
  int pick = pick_weighted(weights, ARTIFACT_STAT_COUNT);
  if (pick < 0) return false;
  a->flags[1] |= sustain_bits[pick];
  return true;
}

// The ability's index is also its bit number in the third flag word, so the order of
// ability_weights must follow the lowest bits of that word.
bool add_word3_ability(artifact_record *a) {
  int weights[ARTIFACT_ABILITY_COUNT];
  for (int i = 0; i < ARTIFACT_ABILITY_COUNT; i++)
    weights[i] = (a->flags[2] & (UINT32_C(1) << i)) ? 0 : artifact_tables.ability[i];
  int pick = pick_weighted(weights, ARTIFACT_ABILITY_COUNT);
  if (pick < 0) return false;
  a->flags[2] |= UINT32_C(1) << pick;
  return true;
}

bool add_slay(artifact_record *a) {
  constexpr int SLAY_COUNT = 11;  // SLAY_ANIMAL .. KILL_UNDEAD: word 1 bits 16-26
  // Read before anything is added. If the first flag word holds any flag at all, even a stat, the
  // undead, demon and dragon slays are ruled out.
  bool word_has_flags = a->flags[0] != 0;
  int weights[SLAY_COUNT];
  for (int i = 0; i < SLAY_COUNT; i++) {
    uint32_t bit = UINT32_C(1) << (16 + i);
    // Of the eleven bits the first eight weigh 20 each and the last three 5.
    weights[i] = (a->flags[0] & bit) ? 0 : i < 8 ? 20 : 5;
    if (word_has_flags && (bit == TR1_SLAY_UNDEAD || bit == TR1_SLAY_DEMON || bit == TR1_SLAY_DRAGON)) weights[i] = 0;
  }
  int pick = pick_weighted(weights, SLAY_COUNT);
  if (pick < 0) return false;
  uint32_t bit = UINT32_C(1) << (16 + pick);
  a->flags[0] |= bit;
  // Undead and demon go together, as do orc and troll: half of the time the partner comes along.
  uint32_t pair = bit == TR1_SLAY_UNDEAD ? TR1_SLAY_DEMON
                  : bit == TR1_SLAY_DEMON ? TR1_SLAY_UNDEAD
                  : bit == TR1_SLAY_ORC   ? TR1_SLAY_TROLL
                  : bit == TR1_SLAY_TROLL ? TR1_SLAY_ORC
                                          : 0;
  if (pair && random_below(2) == 0) a->flags[0] |= pair;
  return true;
}

bool add_brand(artifact_record *a) {
  static const uint32_t brands[5] = {TR1_BRAND_ACID, TR1_BRAND_ELEC, TR1_BRAND_FIRE, TR1_BRAND_COLD, TR1_BRAND_POIS};
  static const uint32_t resists[5] = {TR2_RES_ACID, TR2_RES_ELEC, TR2_RES_FIRE, TR2_RES_COLD, TR2_RES_POIS};
  // The check comes first because the loop below draws until it hits a missing brand, and would
  // never end with all five present.
  bool missing = false;
  for (uint32_t b : brands)
    if (!(a->flags[0] & b)) missing = true;
  if (!missing) return false;
  int pick;
  do pick = random_below(5);
  while (a->flags[0] & brands[pick]);
  a->flags[0] |= brands[pick];
  // The two arrays share an index, so half of the time the resistance that matches the brand is
  // added.
  if (random_below(2) == 0) a->flags[1] |= resists[pick];
  return true;
}

// One missing word-2 flag of the set, chosen uniformly.
bool add_flag_from_set(artifact_record *a, std::initializer_list<uint32_t> set) {
  // Counts the missing flags, then walks to the chosen one: with three missing and a choice of 1,
  // the first missing flag is stepped over and the second taken.
  int missing = 0;
  for (uint32_t bit : set)
    if (!(a->flags[1] & bit)) missing++;
  if (!missing) return false;
  int choice = random_below(missing);
  uint32_t chosen = 0;
  for (uint32_t bit : set) {
    if (a->flags[1] & bit) continue;
    if (choice-- == 0) {
      chosen = bit;
      break;
    }
  }
  a->flags[1] |= chosen;
  // Light and dark bring each other half of the time. Chaos may bring confusion, but confusion
  // never brings chaos.
  uint32_t companion = chosen == TR2_RES_LITE ? TR2_RES_DARK
                       : chosen == TR2_RES_DARK ? TR2_RES_LITE
                       : chosen == TR2_RES_CHAOS ? TR2_RES_CONFU
                                                 : 0;
  if (companion && random_below(2) == 0) a->flags[1] |= companion;
  return true;
}

// The to-hit step (damage false) or the to-dam step (damage true).
void raise_hit_or_damage(artifact_record *a, bool damage) {
  int16_t &value = damage ? a->to_d : a->to_h;
  // Anything but a weapon ends with both bonuses equal, computed from the one that was chosen.
  // From 2 or less it gains 2 to 4, above that 1, and past 7 three tries in four change nothing.
  if (!is_weapon(a->tval)) {
    int v = value;
    if (v > 7 && random_below(4) != 0) return;
    if (v <= 2) v += roll_dice(2, 2);
    else v += 1;
    a->to_h = a->to_d = clamp16(v);
    return;
  }
  int v = value;
  // A negative bonus is pushed further down. From 0 to 5 it gains 1 to 6 and from 6 to 15 it gains
  // 1 to 3; from 16 to 25 it moves only one time in 4, and beyond that one time in 6.
  if (v < 0) {
    v -= 1;
  } else if (v > 25) {
    if (random_below(6) == 0) v += 1;
  } else if (v < 16) {
    v += 1 + random_below(v >= 6 ? 3 : 6);
    if (v > 0) a->flags[2] |= TR3_SHOW_MODS;
  } else if (random_below(4) == 0) {
    v += 1 + random_below(2);
  }
  value = clamp16(v);
}

void raise_armor_bonus(artifact_record *a) {
  int v = a->to_a;
  if (v > 25) {
    if (random_below(6) == 0) v += 1;
  } else if (v <= 10) {
    v += 1 + random_below(v >= 8 ? 3 : 6);
  } else if (random_below(4) == 0) {
    v += 1 + random_below(2);
  }
  a->to_a = clamp16(v);
}

void add_resistance(artifact_record *a) {
  // The artifact's level limits what can be reached: at level 20 c is at most 20 unless the 1 in
  // 10 rolls raise m, so immunities, which need c above 50, are nearly out of reach.
  int m = a->level < 52 ? a->level : 52;
  while (random_below(10) == 0) m += 3;
  int c = random_below(m) + 1;
  // A tier that is already complete falls through to the next: c = 10 with all four base
  // resistances tries the second tier, then the third, then nether, chaos and disenchantment.
  if (c <= 18 && add_flag_from_set(a, {TR2_RES_ACID, TR2_RES_ELEC, TR2_RES_FIRE, TR2_RES_COLD})) return;
  if (c <= 30 && add_flag_from_set(a, {TR2_RES_POIS, TR2_RES_FEAR, TR2_RES_BLIND, TR2_RES_CONFU, TR2_RES_NEXUS})) return;
  if (c <= 40 && add_flag_from_set(a, {TR2_RES_LITE, TR2_RES_DARK, TR2_RES_SOUND, TR2_RES_SHARD})) return;
  if (c > 50)
    add_flag_from_set(a, {TR2_IM_ACID, TR2_IM_ELEC, TR2_IM_FIRE, TR2_IM_COLD, TR2_IM_POIS});
  else
    add_flag_from_set(a, {TR2_RES_NETHR, TR2_RES_CHAOS, TR2_RES_DISEN});
}

// Categories 9 and 11: a pair of pval flags; true when it set something.
bool add_flag_pair(artifact_record *a, uint32_t first, uint32_t second) {
  bool has_first = a->flags[0] & first, has_second = a->flags[0] & second;
  // Refuses when both flags are present or the pval is negative, since the flags would then work
  // against the owner. With one present the other is added; with none, one of the two is chosen
  // evenly.
  if ((has_first && has_second) || a->pval < 0) return false;
  if (has_first || has_second) a->flags[0] |= first | second;
  else a->flags[0] |= random_below(2) == 0 ? first : second;
  return true;
}

// A category that can add nothing more sets its own weight to 0. Speed, resistance, to-hit or
// to-dam and to-ac never do, so they stay open for as long as abilities are added.
void apply_category(artifact_record *a, int category) {
  switch (category) {
    case 0: {
      int level = a->level < 30 ? a->level : 30;
      // From level 30 a stat is tried first two times in three; up to level 10 a sustain always
      // is. Whichever fails gives way to the other, and the category closes only when both fail.
      bool stat_first = random_below(level) + 1 > 10;
      bool done = stat_first ? (add_stat(a) || add_sustain(a)) : (add_sustain(a) || add_stat(a));
      if (!done) zero_category(0);
      break;
    }
    case 1:
      // Gaining speed takes an even roll, but once it is there each further draw goes straight to
      // the pval.
      if ((a->flags[0] & TR1_SPEED) || random_below(2) == 0) {
        a->flags[0] |= TR1_SPEED;
        adjust_artifact_pval(a);
      }
      break;
    case 2:
      if (!add_slay(a)) zero_category(2);
      break;
    case 3:
      if (!add_brand(a)) zero_category(3);
      break;
    case 4:
      add_resistance(a);
      break;
    case 5:
      if (!add_word3_ability(a)) zero_category(5);
      break;
    case 6:
      if (!(a->flags[0] & TR1_TUNNEL) && a->pval >= 0 && base_kind_weight() >= 50 && is_weapon(a->tval)) {
        a->flags[0] |= TR1_TUNNEL;
        adjust_artifact_pval(a);
      } else {
        zero_category(6);
      }
      break;
    case 7: {
      // Impact gets a single try per artifact, successful or not. A base weight of 200 gives a
      // chance of 79 in 1000; 121 or less gives none.
      zero_category(7);
      int weight = base_kind_weight();
      if (weight > 119 && 1 + random_below(1000) < weight - 120) a->flags[2] |= TR3_IMPACT;
      break;
    }
    case 8:
      if ((a->flags[0] & TR1_BLOWS) || a->pval < 0) {
        zero_category(8);
      } else if (random_below(2) == 0) {
        a->flags[0] |= TR1_BLOWS;
        adjust_artifact_pval(a);
      }
      break;
    case 9:
      if (!add_flag_pair(a, TR1_SHOTS, TR1_MIGHT)) {
        zero_category(9);
      } else {
        // Makes a second draw less likely: a weight of 40 falls to 13, then 4.
        artifact_tables.category[9] /= 3;
        adjust_artifact_pval(a);
      }
      break;
    case 10:
      if (a->flags[0] & TR1_STEALTH) {
        zero_category(10);
      } else {
        a->flags[0] |= TR1_STEALTH;
        adjust_artifact_pval(a);
      }
      break;
    case 11:
      if (!add_flag_pair(a, TR1_SEARCH, TR1_INFRA)) zero_category(11);
      else adjust_artifact_pval(a);
      break;
    case 12:
      raise_hit_or_damage(a, random_below(2) == 0);
      break;
    case 13:
      raise_armor_bonus(a);
      break;
    case 14:
      if (is_weapon(a->tval)) {
        while (a->dice_count < 9 && random_below(15) == 0) a->dice_count++;
        while (a->dice_sides < 9 && random_below(15) == 0) a->dice_sides++;
      } else if (is_armor(a->tval)) {
        if (a->ac > 0) {
          while (random_below(15) == 0) {
            // Each 1 in 15 success adds a tenth and 1: armor 20 becomes 23. The test below stops
            // before the 16-bit limit, and armor of 0 is never raised.
            int raised = a->ac + a->ac / 10 + 1;
            if (raised > 32766) break;
            a->ac = static_cast<int16_t>(raised);
          }
        }
      } else {
        zero_category(14);
      }
      break;
    case 15:
      if (a->weight < 20) zero_category(15);
      else a->weight = static_cast<int16_t>(a->weight * 9 / 10);
      // Uses the weight just reduced: 55 becomes 49, so dice and armor raises are closed. At 50 or
      // more they are closed half of the time.
      if (a->weight < 50 || random_below(2) == 0) zero_category(14);
      break;
    case 16:
      if (a->tval != TVAL_LIGHT && !(a->flags[2] & TR3_LITE) && a->pval >= 0) a->flags[2] |= TR3_LITE;
      else zero_category(16);
      break;
  }
}

}  // namespace

// The result picks a row in the weight tables, so groups and rows must change together. A tval
// without a group gives -1, which load_ability_weights turns into all-zero weights.
int artifact_item_group(int tval) {
  switch (tval) {
    case TVAL_HAFTED: case TVAL_POLEARM: case TVAL_SWORD: return 0;
    case TVAL_DIGGER: return 1;
    case TVAL_BOW: return 2;
    case TVAL_LIGHT: case TVAL_AMULET: case TVAL_RING: return 3;
    case TVAL_SOFT_ARMOR: case TVAL_HARD_ARMOR: return 4;
    case TVAL_DRAGON_ARMOR: case TVAL_DRAGON_SHIELD: return 5;
    case TVAL_CLOAK: return 6;
    case TVAL_SHIELD: return 7;
    case TVAL_HELM: return 8;
    case TVAL_CROWN: return 9;
    case TVAL_GLOVES: return 10;
    case TVAL_BOOTS: return 11;
    default: return -1;
  }
}

// Must run once the record has its tval and sval, and before add_one_ability. It also undoes the
// weights that earlier choices lowered.
void load_ability_weights(const artifact_record *a) {
  int group = artifact_item_group(a->tval);
  if (group >= 0) {
    std::memcpy(artifact_tables.category, category_weights[group], sizeof artifact_tables.category);
    std::memcpy(artifact_tables.stat, stat_weights[group], sizeof artifact_tables.stat);
    std::memcpy(artifact_tables.ability, ability_weights[group], sizeof artifact_tables.ability);
  } else {
    // No group: nothing suits it, rather than whatever the last record left.
    std::memset(artifact_tables.category, 0, sizeof artifact_tables.category);
    std::memset(artifact_tables.stat, 0, sizeof artifact_tables.stat);
    std::memset(artifact_tables.ability, 0, sizeof artifact_tables.ability);
  }
  artifact_tables.base_kind = find_kind_by_tval_sval(a->tval, a->sval);
}

// a->level must be set beforehand, as the bonuses below depend on it. The weights are not loaded
// here, only the base kind.
void set_artifact_base_kind(int kind, artifact_record *a) {
  const object_kind &k = object_kind_array[kind];
  a->tval = k.tval;
  a->sval = k.sval;
  a->pval = k.pval;
  a->to_h = k.to_h;
  a->to_d = k.to_d;
  a->to_a = k.to_a;
  a->ac = k.ac;
  a->dice_count = k.dice_count;
  a->dice_sides = k.dice_sides;
  a->weight = k.weight;
  a->flags[0] = k.flags[0];
  a->flags[1] = k.flags[1];
  a->flags[2] = k.flags[2] | TR3_IGNORE_ALL;
  artifact_tables.base_kind = kind;

  int L = a->level;
  if (k.tval >= TVAL_BOW && k.tval <= TVAL_SWORD) {
    int h = random_below(4);
    h += random_below(4);
    a->to_h = clamp16(a->to_h + h + L / 10);
    int d = random_below(4);
    d += L / 10;
    // Half of the largest dice roll bounds this part: 3d6 adds 0 to 9. The + 1 keeps the argument
    // above 0 when there are no dice.
    d += random_below(a->dice_count * a->dice_sides / 2 + 1);
    a->to_d = clamp16(a->to_d + d);
  } else if (k.tval >= TVAL_BOOTS && k.tval <= TVAL_HARD_ARMOR) {
    int ac = random_below(8);
    a->to_a = clamp16(a->to_a + ac + L / 10 + a->ac / 3);
    // A low result gets 2 to 8 more, so light armor does not end up with a poor bonus.
    if (a->to_a <= 9) {
      int extra = random_below(4);
      extra += random_below(4);
      a->to_a = clamp16(a->to_a + extra + 2);
    }
  } else if (k.tval == TVAL_DRAGON_ARMOR || k.tval == TVAL_DRAGON_SHIELD) {
    // One ego among those that fit the kind, by base weight at any level; none fitting
    // leaves the kind's flags alone.
    int sum = 0;
    for (int i = 0; i < ego_alloc_count; i++) {
      alloc_entry &row = ego_alloc_table[i];
      const ego_item_record &ego = ego_item_array[row.index];
      row.working_weight = 0;
      for (int t = 0; t < 3; t++)
        if (ego.tval[t] == k.tval && k.sval >= ego.min_sval[t] && k.sval <= ego.max_sval[t])
          row.working_weight = row.base_weight;
      sum += row.working_weight;
    }
    if (sum > 0) {
      int value = random_below(sum);
      for (int i = 0; i < ego_alloc_count; i++) {
        if (value < ego_alloc_table[i].working_weight) {
          const ego_item_record &ego = ego_item_array[ego_alloc_table[i].index];
          // Only the ego's flags are merged in; its number and bonuses are not taken over.
          for (int w = 0; w < 3; w++) a->flags[w] |= ego.flags[w];
          break;
        }
        value -= ego_alloc_table[i].working_weight;
      }
    }
  }
}

// Call it after setting the new flag, since the flags choose the rule. n is 1 plus the number of
// blows, might and shots flags present.
void adjust_artifact_pval(artifact_record *a) {
  int n = 1;
  for (uint32_t bit : {TR1_BLOWS, TR1_MIGHT, TR1_SHOTS})
    if (a->flags[0] & bit) n++;
  int p = a->pval;
  // With any of those three flags the old pval is dropped for 1 or 2, and one time in 6 for 3, so
  // large values never combine with them.
  if (n > 1) {
    p = 1 + random_below(2);
    if (random_below(6) == 0) p = 3;
  } else if (p == 0) {
    p = 1 + random_below(2);
  } else if (p < 0) {
    // A negative pval never turns positive here; half of the time it sinks by 1.
    if (random_below(2) == 0) p -= 1;
  } else if (a->flags[0] & STAT_FLAGS) {
    // n is 1 here, so growth has a 1 in p chance: certain at 1, one in 5 at 5. The separate 1 in 6
    // roll can lift 6 to 7, which the next call brings back to 6 first.
    if (p > 6) p = 6;
    else if (p < 6 && random_below(n * p) == 0) p += 1;
    if (random_below(6) == 0) p += 1;
  } else if (random_below(n * p) == 0) {
    p += 1;
  }
  a->pval = clamp16(p);
}

void add_one_ability(artifact_record *a) {
  int category = pick_weighted(artifact_tables.category, ARTIFACT_CATEGORY_COUNT);
  // With no weights left nothing is added, but the cleanup below still runs.
  if (category >= 0) apply_category(a, category);
  remove_redundant_artifact_flags(a);
  if ((a->flags[0] & TR1_WIS) && a->pval > 0 && (a->tval == TVAL_SWORD || a->tval == TVAL_POLEARM))
    a->flags[2] |= TR3_BLESSED;
}

// Drops flags that a stronger or opposite one makes pointless: immunity over resistance, kill over
// slay, aggravation over stealth, a curse over blessing, experience drain over hold life.
void remove_redundant_artifact_flags(artifact_record *a) {
  if (a->flags[2] & TR3_AGGRAVATE) a->flags[0] &= ~TR1_STEALTH;
  if (a->flags[1] & TR2_IM_ACID) a->flags[1] &= ~TR2_RES_ACID;
  if (a->flags[1] & TR2_IM_ELEC) a->flags[1] &= ~TR2_RES_ELEC;
  if (a->flags[1] & TR2_IM_FIRE) a->flags[1] &= ~TR2_RES_FIRE;
  if (a->flags[1] & TR2_IM_COLD) a->flags[1] &= ~TR2_RES_COLD;
  // A negative pval lowers the stats, so sustaining those same stats is dropped, and the blows
  // flag with it.
  if (a->pval < 0) {
    for (int i = 0; i < ARTIFACT_STAT_COUNT; i++)
      if (a->flags[0] & stat_bits[i]) a->flags[1] &= ~sustain_bits[i];
    a->flags[0] &= ~TR1_BLOWS;
  }
  if (a->flags[2] & TR3_LIGHT_CURSE) a->flags[2] &= ~TR3_BLESSED;
  if (a->flags[0] & TR1_KILL_DRAGON) a->flags[0] &= ~TR1_SLAY_DRAGON;
  if (a->flags[0] & TR1_KILL_DEMON) a->flags[0] &= ~TR1_SLAY_DEMON;
  if (a->flags[0] & TR1_KILL_UNDEAD) a->flags[0] &= ~TR1_SLAY_UNDEAD;
  if (a->flags[2] & TR3_DRAIN_EXP) a->flags[2] &= ~TR3_HOLD_LIFE;
}

void add_super_ability(artifact_record *a, int target) {
  int L = a->level;
  bool aggravation_roll = false;
  // The chance is target / 10 in L: at level 50 with target 80, 8 in 50. The speed roll below uses
  // target / 20, here 4 in 50.
  if (is_weapon(a->tval) && random_below(L) < target / 10) {
    int b = random_below(2);
    int r = random_below(4);
    uint8_t &dice = b == 0 ? a->dice_count : a->dice_sides;
    // Raises the number of dice or of sides, chosen evenly, by 3 to 6 and no further than 9.
    int raised = dice + 3 + r;
    dice = static_cast<uint8_t>(raised > 9 ? 9 : raised);
    aggravation_roll = true;
  }
  if (a->tval == TVAL_BOW) {
    // Might is rolled only if shots failed, and either one sets the pval to 3 outright. Bows never
    // reach the speed roll.
    if (random_below(L) < target / 10) {
      a->flags[0] |= TR1_SHOTS;
      a->pval = 3;
    } else if (random_below(L) < target / 10) {
      a->flags[0] |= TR1_MIGHT;
      a->pval = 3;
    }
    aggravation_roll = true;
  } else if (random_below(L) < target / 20) {
    a->flags[0] |= TR1_SPEED;
    // Speed is 6 to 9, on boots 9 to 15, and replaces the old pval, so other flags that use the
    // pval get the same high value.
    int speed = 6 + random_below(4);
    if (a->tval == TVAL_BOOTS) speed += roll_dice(3, 2);
    a->pval = static_cast<int16_t>(speed);
    aggravation_roll = true;
  }
  if (aggravation_roll && random_below(100) < target / 8) a->flags[2] |= TR3_AGGRAVATE;
}

// Each flaw has its own roll, so one call may add several or just the light curse. Only positive
// numbers are turned, so cursing an artifact twice never makes a penalty good again.
void curse_artifact(artifact_record *a) {
  if (random_below(3) == 0) a->flags[2] |= TR3_AGGRAVATE;
  if (random_below(5) == 0) a->flags[2] |= TR3_DRAIN_EXP;
  if (random_below(7) == 0) a->flags[2] |= TR3_TELEPORT;
  if (a->pval > 0 && random_below(2) == 0) a->pval = static_cast<int16_t>(-a->pval);
  if (a->to_a > 0 && random_below(2) == 0) a->to_a = static_cast<int16_t>(-a->to_a);
  if (a->to_h > 0 && random_below(2) == 0) a->to_h = static_cast<int16_t>(-a->to_h);
  if (a->to_d > 0 && random_below(4) == 0) a->to_d = static_cast<int16_t>(-a->to_d);
  // Read before the flag is set below: an artifact that was already cursed becomes heavily cursed
  // one time in 2, otherwise one in 4.
  bool had_curse = a->flags[2] & TR3_LIGHT_CURSE;
  a->flags[2] |= TR3_LIGHT_CURSE;
  if (random_below(had_curse ? 2 : 4) == 0) a->flags[2] |= TR3_HEAVY_CURSE;
}
