// The magic of new objects: power, artifacts, egos, bonuses, charges and extra powers.
#include "objects/apply_magic.h"

#include <cstring>

#include "data/allocation.h"
#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "interface/prompts.h"
#include "objects/make_object.h"
#include "objects/object_flags.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "objects/random_artifacts.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// The ego choice for dragon armor is repeated until an ego comes up; this many tries at most.
constexpr int DRAGON_EGO_TRIES = 1000;

// An ego with one of these flags has its pval rolled by level and capped at 6 in finish_ego_item.
constexpr uint32_t STAT_FLAGS = TR1_STR | TR1_INT | TR1_WIS | TR1_DEX | TR1_CON | TR1_CHR;
constexpr uint32_t ANY_CURSE = TR3_LIGHT_CURSE | TR3_HEAVY_CURSE | TR3_PERMA_CURSE;

// Number of possible extra powers of each extra-power type (0 for none and above 9).
constexpr int extra_power_counts[10] = {0, 6, 12, 8, 5, 6, 8, 3, 5, 4};

// The entry {5, 4} gives 4 to 8 charges, as random_below(5) yields 0 to 4.
struct charge_roll {
  uint8_t spread, base;  // charges = base + random_below(spread); spread 0 keeps the kind's pval
};

// Wands by sval 0-28.
constexpr charge_roll wand_charges[29] = {
    {20, 9}, {20, 9}, {5, 4},  {5, 7},  {5, 5}, {8, 7},  {4, 4}, {10, 7}, {15, 9}, {10, 7},
    {12, 7}, {5, 4},  {3, 4},  {8, 7},  {8, 7}, {10, 7}, {8, 7}, {8, 7},  {8, 7},  {5, 7},
    {5, 3},  {8, 5},  {4, 3},  {6, 3},  {15, 9}, {2, 2}, {3, 2}, {3, 2},  {3, 2},
};

// Staffs by sval 0-30 (sval 6 keeps the kind's pval).
constexpr charge_roll staff_charges[31] = {
    {8, 9},  {8, 9},  {8, 9},  {3, 2},  {4, 6},  {15, 6}, {0, 0},  {5, 7},  {20, 9}, {5, 6},  {20, 9},
    {15, 7}, {5, 7},  {8, 7},  {15, 9}, {15, 9}, {5, 7},  {3, 5},  {2, 2},  {2, 3},  {5, 7},  {5, 7},
    {3, 5},  {6, 3},  {3, 5},  {3, 2},  {2, 3},  {2, 2},  {5, 4},  {3, 2},  {5, 6},
};

const object_kind &kind_of(const object_record *object) { return object_kind_array[object->kind]; }

// An sval past the end of the table, like a spread of 0, leaves the pval the object already has.
void apply_charges(object_record *object, const charge_roll *table, int size) {
  if (object->sval >= size) return;
  const charge_roll &roll = table[object->sval];
  if (roll.spread == 0) return;
  object->pval = static_cast<int16_t>(roll.base + random_below(roll.spread));
}

// Sums are worked out as int and cut to the 16-bit range here, so a large bonus stops at the limit
// instead of wrapping to the other sign.
int16_t clamp16(int value) {
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<int16_t>(value);
}

void add_rating(int amount) { level_rating = clamp16(level_rating + amount); }

// The level the artifact routines work at, or 0 when no artifact may be made now.
int artifact_level() {
  // A result of 0 means "no artifact" to both try routines, so a store, the no-artifacts option
  // and a depth of 0 or less all end the attempt in the same way.
  if (object_generation_context >= GENERATION_FOR_STORE_FIRST &&
      object_generation_context <= GENERATION_FOR_STORE_LAST)
    return 0;
  if (is_option_on(OPT_ADULT_NO_ARTIFACTS)) return 0;
  // For an object placed on a level the real depth counts, not object_generation_level, so a
  // raised generation level does not bring deeper artifacts within reach there.
  int level = object_generation_context == GENERATION_FOR_LEVEL ? level_number_to_depth(player->level_number)
                                                                 : object_generation_level;
  return level > 0 ? level : 0;
}

// Passes one time in factor x (how far the record lies beyond the level); always when it does not.
bool passes_depth_test(int record_level, int level, int factor) {
  // A record of level 20 tried at level 15 with factor 2 passes one time in 10; with factor 5 it
  // would be one in 25.
  if (record_level <= level) return true;
  return random_below(factor * (record_level - level)) == 0;
}

// Passes over blank records, artifacts that already exist, and, for guild rewards, those with any
// curse flag. Both try routines ask this before any dice are rolled for the record.
bool skipped_artifact(const artifact_record &a) {
  if (a.tval == 0 && a.sval == 0) return true;
  if (a.created) return true;
  return object_generation_context == GENERATION_FOR_GUILD_REWARD && (a.flags[2] & ANY_CURSE);
}

// The tests rest on the numeric order of the tvals: a new tval numbered inside one of these ranges
// would be accepted as well.
bool may_become_random_artifact(int tval) {
  return (tval >= TVAL_BOW && tval <= TVAL_SWORD) || (tval >= TVAL_BOOTS && tval <= TVAL_DRAGON_ARMOR) ||
         tval == TVAL_DRAGON_SHIELD;
}

// Gives the object its ego's extra powers and balance, then the ego's bonuses.
void finish_ego_item(object_record *object, int level) {
  // object->ego must already be set. Bonuses are added to what the enchant routines left on the
  // object, not put in their place.
  const ego_item_record &ego = ego_item_array[object->ego];
  uint32_t flags[3];
  // Gathered once, before the extra powers are stored, so the balance tests below do not see flags
  // that those powers bring.
  gather_all_object_flags(object, flags);

  if (ego.extra_power_type) {
    object->extra_type = ego.extra_power_type;
    // Types from 10 up get the type number but no power bits.
    int n = ego.extra_power_type < 10 ? extra_power_counts[ego.extra_power_type] : 0;
    // The largest bonus grows with depth: at level 70 it is 70 / 35 + 5 = 7, so the sum could
    // reach 8 and is cut to 6.
    if (ego.extra_power_type == 5) {
      int pval = 1 + roll_level_bonus(level / 35 + 5, level);
      object->pval = static_cast<int16_t>(pval > 6 ? 6 : pval);
    }
    uint32_t bits = 0;
    // One power is certain, and each further one needs a 1 in 20 roll. At most n bits are set, and
    // fewer than n are taken when a new one is sought, so the inner loop can find a free bit.
    for (int i = 0; i < n; i++) {
      int b;
      do b = random_below(n);
      while (bits & (1u << b));
      bits |= 1u << b;
      if (random_below(20) != 0) break;
    }
    object->extra_powers = bits;
  }
  if ((flags[2] & TR3_THROWING) && random_below(3) == 0) object->state |= OBJECT_STATE_WELL_BALANCED;
  if (flags[2] & TR3_PERFECT_BALANCE) object->state |= OBJECT_STATE_WELL_BALANCED;

  if (ego.cost == 0) object->state |= OBJECT_STATE_BROKEN;
  if (ego.flags[2] & TR3_LIGHT_CURSE) object->state |= OBJECT_STATE_CURSED;

  // This looks at the object's whole state, so a mark set before this method turns the bonuses
  // into penalties too.
  if (object->state & (OBJECT_STATE_CURSED | OBJECT_STATE_BROKEN)) {
    if (ego.max_to_h) object->to_hit = clamp16(object->to_hit - (1 + random_below(ego.max_to_h)));
    if (ego.max_to_d) object->to_dam = clamp16(object->to_dam - (1 + random_below(ego.max_to_d)));
    if (ego.max_to_a) object->to_ac = clamp16(object->to_ac - (1 + random_below(ego.max_to_a)));
    // Only a pval still at 0 is lowered; one that was set earlier stays as it is, even on a cursed
    // object.
    if (ego.max_pval && object->pval == 0) object->pval = clamp16(object->pval - (1 + random_below(ego.max_pval)));
  } else {
    if (ego.max_to_h) object->to_hit = clamp16(object->to_hit + 1 + random_below(ego.max_to_h));
    if (ego.max_to_d) object->to_dam = clamp16(object->to_dam + 1 + random_below(ego.max_to_d));
    if (ego.max_to_a) object->to_ac = clamp16(object->to_ac + 1 + random_below(ego.max_to_a));
    if (ego.max_pval) {
      // Stat egos gain at least 1 and end at 6 at most: pval 2 with a bonus of 5 gives 7, cut to
      // 6. Other egos roll evenly from 1 to max_pval, whatever the level, with no such cap.
      if (ego.flags[0] & STAT_FLAGS) {
        int bonus = roll_level_bonus(ego.max_pval, level);
        int pval = object->pval + (bonus < 1 ? 1 : bonus);
        object->pval = static_cast<int16_t>(pval > 6 ? 6 : pval);
      } else {
        object->pval = clamp16(object->pval + 1 + random_below(ego.max_pval));
      }
    }
  }
  add_rating(ego.rating);
  // Comes last so that the reported name shows the final bonuses.
  report_created_object(object);
}

// The weapon-like branch: an ego when the power is strong either way, then bonuses.
int ego_for_strong_power(object_record *object, int power, bool good) {
  // Only power 2 or -2 tries for an ego. A found ego replaces the power with its own sign, so a
  // roll of -2 that meets an uncursed ego goes on as 2; with no ego the power stands.
  if (power > 1 || power < -1) {
    int result = pick_ego_for_object(object, good);
    if (result) power = result;
  }
  return power;
}

}  // namespace

// The target is max * level / 128, with the remainder used as the chance of one more. For max 5 at
// level 50, p is 250: the target is 1, or 2 in 122 of 128 cases. The spread is max / 4, rounded by
// chance in the same way: 1, or 2 one time in 4.
int roll_level_bonus(int max, int level) {
  if (level > 127) level = 127;
  int p = max * level;
  int r1 = random_below(128);
  int r2 = random_below(4);
  int bonus = p / 128 + (r1 < p % 128 ? 1 : 0);
  int spread = max / 4 + (r2 < max % 4 ? 1 : 0);
  // A normal roll can land outside the range on either side, so the result is held to 0 to max.
  int value = random_normal(bonus, spread);
  if (value < 0) return 0;
  if (value > max) return max;
  return value;
}

void give_object_magic(object_record *object, int level, bool okay, bool good, bool great) {
  if (level > 127) level = 127;
  // f1 is the percent chance of a good object and f2 that of a good one becoming great. At level 5
  // they are 25 and 16; at level 30 they are 50 and 20. f1 stops at 75 from level 55, f2 at 20
  // from level 10.
  int f1 = level + 20;
  if (f1 > 75) f1 = 75;
  int f2 = 2 * f1 / 3;
  if (f2 > 20) f2 = 20;

  int power = 0;
  // The bad branch is reached only when the good roll fails, with chance f1 / 3: at level 30, 16
  // percent of the remaining half. Asking for good or great rules it out, and chests never take
  // it.
  if (good || great || random_below(100) < f1) {
    power = 1;
    if (great || random_below(100) < f2) power = 2;
  } else if (random_below(100) < f1 / 3 && object_generation_context != GENERATION_FOR_CHEST) {
    power = -1;
    if (random_below(100) < f2) power = -2;
  }

  // One attempt comes with power 2, and four (two for a guild reward) when both good and great are
  // asked for. The last test must stay last: it cancels the attempts if artifacts are not allowed
  // or the object is one already.
  int attempts = power >= 2 ? 1 : 0;
  if (good && great) attempts = object_generation_context == GENERATION_FOR_GUILD_REWARD ? 2 : 4;
  if (!okay || object->artifact) attempts = 0;
  for (int i = 0; i < attempts; i++)
    if (try_standard_artifact(object)) break;

  // An artifact, whether made just now or made by try_instant_artifact before.
  if (object->artifact) {
    artifact_record &a = artifact_array[object->artifact];
    // Setting this makes skipped_artifact pass over the record from now on, which keeps the
    // artifact unique.
    a.created = 1;
    // The try routines may have stored only the index; the numbers and state marks are filled in
    // here. The return below then keeps ego and bonus rolls away from them.
    copy_artifact_to_object(object, object->artifact);
    add_rating(a.cost > 50000 ? 20 : 10);
    special_level_flag = 1;
    report_created_object(object);
    return;
  }

  switch (object->tval) {
    case TVAL_SHOT:
    case TVAL_ARROW:
    case TVAL_BOLT:
    case TVAL_BOW:
    case TVAL_DIGGER:
    case TVAL_HAFTED:
    case TVAL_POLEARM:
    case TVAL_SWORD:
      // The ego is chosen first because its result decides the power, and so the sign and size of
      // the bonuses that follow.
      power = ego_for_strong_power(object, power, good || great);
      if (power) enchant_new_weapon(level, object, power);
      break;
    case TVAL_BOOTS:
    case TVAL_GLOVES:
    case TVAL_HELM:
    case TVAL_CROWN:
    case TVAL_SHIELD:
    case TVAL_CLOAK:
    case TVAL_SOFT_ARMOR:
    case TVAL_HARD_ARMOR:
      power = ego_for_strong_power(object, power, good || great);
      if (power) enchant_new_armor(object, power, level);
      break;
    case TVAL_DRAGON_ARMOR:
    case TVAL_DRAGON_SHIELD:
      // One call can fail by chance even when egos fit, so it is repeated. The bonus then uses
      // power 2 whatever was rolled above, so the armor bonus is never a penalty.
      for (int i = 0; i < DRAGON_EGO_TRIES && !object->ego; i++) pick_ego_for_object(object, good);
      enchant_new_armor(object, 2, level);
      break;
    case TVAL_LIGHT:
    case TVAL_MAGIC_BOOK:
    case TVAL_PRAYER_BOOK:
      // The returned power is not used: these objects may gain an ego but get no rolled bonuses
      // from it, only fuel for the lights.
      ego_for_strong_power(object, power, good || great);
      charge_new_object(object, good, great);
      break;
    case TVAL_AMULET:
    case TVAL_RING:
      // Jewelry that rolled plain turns bad half of the time.
      if (power == 0 && random_below(2) == 0) power = -1;
      enchant_new_jewelry(level, object, power);
      break;
    default:
      charge_new_object(object, good, great);
      break;
  }

  // Without an ego the kind's own record decides on broken and cursed; with one, finish_ego_item
  // asks the ego's record instead.
  if (!object->ego) {
    const object_kind &k = kind_of(object);
    if (k.cost == 0) object->state |= OBJECT_STATE_BROKEN;
    if (k.flags[2] & TR3_LIGHT_CURSE) object->state |= OBJECT_STATE_CURSED;
    return;
  }
  finish_ego_item(object, level);
}

// Two passes over the table: the first stores a working weight for each ego that fits, the second
// walks those weights. The weights are scratch values, written again by set_artifact_base_kind, so
// they mean nothing outside the call.
int pick_ego_for_object(object_record *object, bool good) {
  if (object->artifact || object->ego) return 0;
  int level = object_generation_level;
  // One time in 20 the level is raised, sometimes hugely: level 20 with a roll of 31 becomes 1 +
  // 2560 / 32 = 81, and with a roll of 127 only 21.
  if (level > 0 && random_below(20) == 0) level = 1 + level * 128 / (random_below(128) + 1);

  int sum = 0;
  for (int i = 0; i < ego_alloc_count; i++) {
    alloc_entry &row = ego_alloc_table[i];
    const ego_item_record &ego = ego_item_array[row.index];
    row.working_weight = 0;
    if (row.level > level || (good && (ego.flags[2] & TR3_LIGHT_CURSE))) continue;
    // The weight is assigned, not added, so an ego that matches in two of its three slots still
    // counts once.
    for (int t = 0; t < 3; t++)
      if (object->tval == ego.tval[t] && object->sval >= ego.min_sval[t] && object->sval <= ego.max_sval[t])
        row.working_weight = row.base_weight;
    sum += row.working_weight;
  }
  // The total weight is also the percent chance of an ego: 30 succeeds 30 times in 100, and 100 or
  // more always. A total of 0 always ends here, so the draw below has something to choose from.
  if (sum < random_below(100) + 1) return 0;

  // With weights 10, 0 and 20, a value of 15 drops to 5 after the first row, passes the empty one
  // and takes the third.
  int value = random_below(sum);
  int chosen = 0;
  for (int i = 0; i < ego_alloc_count; i++) {
    if (value < ego_alloc_table[i].working_weight) {
      chosen = ego_alloc_table[i].index;
      break;
    }
    value -= ego_alloc_table[i].working_weight;
  }
  if (!chosen) return 0;
  object->ego = static_cast<uint8_t>(chosen);
  return (ego_item_array[chosen].flags[2] & TR3_LIGHT_CURSE) ? -2 : 2;
}

// Tries the records in index order and stops at the first that passes every roll, so earlier
// records get their chance first. Only the kind and the index are set; give_object_magic copies
// the numbers afterwards.
bool try_instant_artifact(object_record *object) {
  int level = artifact_level();
  if (level == 0) return false;
  int special_end = game_limits->artifact_range_end[0];
  for (int i = 0; i < special_end && i < game_limits->artifact_count; i++) {
    const artifact_record &a = artifact_array[i];
    if (skipped_artifact(a)) continue;
    if (!passes_depth_test(a.level, level, 2)) continue;
    if (random_below(a.rarity) != 0) continue;
    int kind = find_kind_by_tval_sval(a.tval, a.sval);
    if (kind == 0) continue;
    // The base kind has its own, stricter depth test: a kind of level 40 at level 30 passes one
    // time in 50.
    if (!passes_depth_test(object_kind_array[kind].level, level, 5)) continue;
    init_object_from_kind(object, kind);
    object->artifact = static_cast<uint8_t>(i);
    return true;
  }
  return false;
}

bool try_standard_artifact(object_record *object) {
  int level = artifact_level();
  if (level == 0) return false;

  // The random artifact is tried before the standard ones, at level 30 one time in 80. Its target
  // starts at level + 10, here 40, and gains 25 for each 1 in 25 roll.
  if (may_become_random_artifact(object->tval) && !is_option_on(OPT_ADULT_NO_XTRA_ARTIFACTS) &&
      random_below(level + 50) == 0) {
    int target = level + 10;
    while (random_below(25) == 0) target += 25;
    if (make_random_artifact(object, target, false)) return true;
  }

  // An artifact is a single object, so a stack cannot take a standard one.
  if (object->number != 1) return false;
  int first = game_limits->artifact_range_end[0];
  int end = game_limits->artifact_range_end[1];
  if (end > game_limits->artifact_count) end = game_limits->artifact_count;
  for (int i = first; i < end; i++) {
    const artifact_record &a = artifact_array[i];
    if (skipped_artifact(a)) continue;
    if (a.tval != object->tval || a.sval != object->sval) continue;
    if (!passes_depth_test(a.level, level, 2)) continue;
    // The + 1 makes this rarer than in try_instant_artifact: rarity 3 means one time in 4 here and
    // one in 3 there.
    if (random_below(a.rarity + 1) != 0) continue;
    object->artifact = static_cast<uint8_t>(i);
    return true;
  }
  return false;
}

// Touches neither the object's state nor the record's created mark, so make_artifact_as_recorded
// can use it to show an artifact without using it up.
void give_artifact_numbers(object_record *object, int artifact) {
  const artifact_record &a = artifact_array[artifact];
  object->artifact = static_cast<uint8_t>(artifact);
  object->pval = a.pval;
  object->armor = a.ac;
  object->dice_count = a.dice_count;
  object->dice_sides = a.dice_sides;
  object->to_ac = a.to_a;
  object->to_hit = a.to_h;
  object->to_dam = a.to_d;
  object->weight = a.weight;
}

bool make_artifact_as_recorded(int artifact, object_record *object) {
  // Cleared before the checks, so a failed call hands back an empty object and not the caller's
  // old data. Index 0 counts as no artifact.
  clear_object_record(object);
  if (!artifact_array || !game_limits || artifact <= 0 || artifact >= game_limits->artifact_count) return false;
  const int kind = find_kind_quietly(artifact_array[artifact].tval, artifact_array[artifact].sval);
  if (!kind) return false;
  init_object_from_kind(object, kind);
  give_artifact_numbers(object, artifact);
  return true;
}

void copy_artifact_to_object(object_record *object, int artifact) {
  const artifact_record &a = artifact_array[artifact];
  give_artifact_numbers(object, artifact);
  // extra_type records the place of origin, here the low byte of the level number. With level
  // number 0 only chests and guild rewards are marked; otherwise the old value stays.
  if (player->level_number > 0) {
    object->extra_type = static_cast<uint8_t>(player->level_number & 0xFF);
  } else if (object_generation_context == GENERATION_FOR_CHEST) {
    object->extra_type = ARTIFACT_MADE_IN_TOWN_CHEST;
  } else if (object_generation_context == GENERATION_FOR_GUILD_REWARD) {
    object->extra_type = ARTIFACT_MADE_AS_GUILD_REWARD;
  }
  if (a.cost == 0) object->state |= OBJECT_STATE_BROKEN;
  if (a.flags[2] & TR3_LIGHT_CURSE) object->state |= OBJECT_STATE_CURSED;
  if (a.flags[2] & TR3_PERFECT_BALANCE) object->state |= OBJECT_STATE_WELL_BALANCED;
}

void enchant_new_weapon(int level, object_record *object, int power) {
  // h1 and d1 run from 1 to 10 and h2 and d2 from 0 to 10, so power 2 adds 1 to 20 to each bonus
  // and power -2 takes as much away.
  int h1 = roll_level_bonus(5, level) + random_below(5) + 1;
  int d1 = roll_level_bonus(5, level) + random_below(5) + 1;
  int h2 = roll_level_bonus(10, level);
  int d2 = roll_level_bonus(10, level);

  if (power > 0) {
    object->to_hit = clamp16(object->to_hit + h1);
    object->to_dam = clamp16(object->to_dam + d1);
    if (power > 1) {
      object->to_hit = clamp16(object->to_hit + h2);
      object->to_dam = clamp16(object->to_dam + d2);
    }
  } else if (power < 0) {
    object->to_hit = clamp16(object->to_hit - h1);
    object->to_dam = clamp16(object->to_dam - d1);
    if (power < -1) {
      object->to_hit = clamp16(object->to_hit - h2);
      object->to_dam = clamp16(object->to_dam - d2);
    }
    // The sum decides: +3 to hit with -1 to damage stays uncursed.
    if (object->to_hit + object->to_dam < 0) object->state |= OBJECT_STATE_CURSED;
  }

  switch (object->tval) {
    case TVAL_DIGGER:
      // Power -2 replaces the digger's pval with -6 to -10, while -1 only turns its sign. Good
      // powers leave it alone.
      if (power < -1) object->pval = static_cast<int16_t>(-(6 + random_below(5)));
      else if (power == -1) object->pval = clamp16(-object->pval);
      break;
    case TVAL_SHOT:
    case TVAL_ARROW:
    case TVAL_BOLT:
    case TVAL_HAFTED:
    case TVAL_POLEARM:
    case TVAL_SWORD:
      if (power >= 0) {
        // Each extra die or side is a 1 in m roll, so a weapon of power 2 gains one far more often
        // (1 in 15) than one of power 1 (1 in 35).
        int m = power == 0 ? 50 : power == 1 ? 35 : 15;
        // Larger dice now and then; never raised past 9.
        while (random_below(m) == 0)
          if (object->dice_count < 9) object->dice_count++;
        while (random_below(m) == 0)
          if (object->dice_sides < 9) object->dice_sides++;
      }
      break;
    default:
      break;
  }
}

void enchant_new_armor(object_record *object, int power, int level) {
  int a1 = roll_level_bonus(5, level) + random_below(5) + 1;
  int a2 = roll_level_bonus(10, level);
  if (power > 0) {
    object->to_ac = clamp16(object->to_ac + a1);
    if (power > 1) object->to_ac = clamp16(object->to_ac + a2);
  } else if (power < 0) {
    object->to_ac = clamp16(object->to_ac - a1);
    if (power < -1) object->to_ac = clamp16(object->to_ac - a2);
    if (object->to_ac < 0) object->state |= OBJECT_STATE_CURSED;
  }
  if (object->tval == TVAL_DRAGON_ARMOR || object->tval == TVAL_DRAGON_SHIELD) report_created_object(object);
}

// The sval picks the formula. Some kinds are bad whatever the power, some turn bad only at
// negative power through negate_when_bad, and some ignore the power.
void enchant_new_jewelry(int level, object_record *object, int power) {
  auto B = [level](int m) { return roll_level_bonus(m, level); };
  auto R = [](int n) { return random_below(n); };
  // The largest pval bonus for some rings and amulets: 5 below level 35, 7 at level 70. The cases
  // that use it cap the pval afterwards.
  const int d = level / 35 + 5;
  constexpr uint32_t bad = OBJECT_STATE_CURSED | OBJECT_STATE_BROKEN;
  // A bad roll: cursed and broken, the value negated.
  auto negate_when_bad = [object, power](int16_t *value) {
    // Must be called after the value is stored, since it turns the sign of what is there.
    if (power < 0) {
      object->state |= bad;
      *value = clamp16(-*value);
    }
  };
  auto great_find = [object](int rating) {
    // Call this once all bonuses are set, as the report prints the object's name.
    add_rating(rating);
    report_created_object(object);
  };

  if (object->tval == TVAL_RING) {
    switch (object->sval) {
      case 0:
        object->state |= bad;
        object->to_ac = static_cast<int16_t>(-(5 + B(10)));
        object->pval = static_cast<int16_t>(-(1 + B(5)));
        break;
      case 1:
        object->state |= OBJECT_STATE_CURSED;
        break;
      case 2:
      case 3:
        object->state |= bad;
        object->pval = static_cast<int16_t>(-(1 + B(5)));
        break;
      case 16:
        // At level 50 this gives 16 to 30: 0 to 10, 0 to 4, 10 from the level and 6.
        object->to_ac = static_cast<int16_t>(B(10) + R(5) + level / 5 + 6);
        negate_when_bad(&object->to_ac);
        break;
      case 17:
      case 18:
      case 19:
      case 38:
        // The bonus stays positive even at negative power, as nothing negates it.
        object->to_ac = static_cast<int16_t>(B(10) + R(5) + level / 10 + 6);
        break;
      case 23:
        object->pval = static_cast<int16_t>(B(5) + 1);
        negate_when_bad(&object->pval);
        break;
      case 24:
      case 25:
      case 26:
      case 27: {
        int pval = B(d) + 1;
        object->pval = static_cast<int16_t>(pval > 6 ? 6 : pval);
        negate_when_bad(&object->pval);
        break;
      }
      case 28:
        object->to_hit = static_cast<int16_t>(B(7) + R(3) + level / 10 + 6);
        negate_when_bad(&object->to_hit);
        break;
      case 29:
        object->to_dam = static_cast<int16_t>(B(7) + R(3) + level / 10 + 6);
        negate_when_bad(&object->to_dam);
        break;
      case 30:
        object->to_dam = static_cast<int16_t>(B(5) + R(5) + level / 10 + 1);
        object->to_hit = static_cast<int16_t>(B(5) + R(5) + level / 10 + 1);
        negate_when_bad(&object->to_dam);
        negate_when_bad(&object->to_hit);
        break;
      case 31: {
        // Starts at 1 to 8 and grows by 1 on each 1 in 3 roll, with no cap but the 16-bit limit. A
        // ring that is not bad raises the level rating by 25.
        int pval = B(4) + R(4) + 1;
        while (R(3) == 0) pval++;
        object->pval = clamp16(pval);
        if (power >= 0) great_find(25);
        else negate_when_bad(&object->pval);
        break;
      }
      default:
        break;
    }
    return;
  }
  if (object->tval != TVAL_AMULET) return;
  switch (object->sval) {
    case 0:
      object->state |= bad;
      object->pval = static_cast<int16_t>(-(1 + B(5) + R(5)));
      object->to_ac = static_cast<int16_t>(-(1 + B(5) + R(5)));
      break;
    case 5:
      object->pval = static_cast<int16_t>(B(5) + R(5) + 1);
      negate_when_bad(&object->pval);
      break;
    case 6:
    case 7:
    case 21: {
      int pval = B(d) + 1;
      // The cap is 4 here, against 6 for the rings that use the same roll.
      object->pval = static_cast<int16_t>(pval > 4 ? 4 : pval);
      negate_when_bad(&object->pval);
      break;
    }
    case 8:
      object->pval = static_cast<int16_t>(B(3) + 1);
      object->to_ac = static_cast<int16_t>(B(5) + R(5) + 1);
      great_find(10);
      break;
    case 13:
      object->pval = static_cast<int16_t>(B(5) + R(5) + 1);
      break;
    case 18:
    case 20:
      object->pval = static_cast<int16_t>(B(3) + 1);
      great_find(10);
      break;
    case 19:
      object->to_hit = static_cast<int16_t>(B(4) + 1);
      object->to_dam = static_cast<int16_t>(B(4) + 1);
      object->pval = static_cast<int16_t>(B(2) + 1);
      great_find(10);
      break;
    default:
      break;
  }
}

void charge_new_object(object_record *object, bool good, bool great) {
  switch (object->tval) {
    case TVAL_CHEST: {
      // At generation level 30 a good and great chest gets 40. The value is held to 1 to 110
      // before a guild reward turns it negative, so the size stays in range and the sign tells
      // such chests apart.
      int pval = object_generation_level + (good ? 5 : 0) + (great ? 5 : 0);
      if (pval > 110) pval = 110;
      if (pval < 1) pval = 1;
      add_rating(5);
      if (object_generation_context == GENERATION_FOR_GUILD_REWARD) pval = -pval;
      object->pval = static_cast<int16_t>(pval);
      object->extra_type = static_cast<uint8_t>(pick_chest_drop_theme());
      break;
    }
    case TVAL_LIGHT:
      // Fuel is 501 to 3000 turns for sval 0 and 501 to 8000 for sval 1; other lights keep their
      // timeout.
      if (object->sval == 0) object->timeout = static_cast<int16_t>(501 + random_below(2500));
      else if (object->sval == 1) object->timeout = static_cast<int16_t>(501 + random_below(7500));
      break;
    case TVAL_STAFF:
      roll_staff_charges(object);
      break;
    case TVAL_WAND:
      roll_wand_charges(object);
      break;
    case TVAL_ROD:
      object->pval = kind_of(object).pval;
      break;
    default:
      break;
  }
}

// The size passed must match the table's length, since apply_charges has no other bound.
void roll_wand_charges(object_record *object) { apply_charges(object, wand_charges, 29); }

void roll_staff_charges(object_record *object) { apply_charges(object, staff_charges, 31); }

int pick_chest_drop_theme() {
  int level = object_generation_level;
  int quarter = level / 4;
  // At level 20 x runs from 6 to 25. Past level 80 the roll is shortened so that x ends at 100: at
  // level 100 it is 26 to 100, and only x = 100 gives theme 15.
  int x = quarter + 1 + random_below(level + quarter > 100 ? 100 - quarter : level);
  if (x <= 10) return 1;
  if (x <= 25) return 2 + random_below(3);
  if (x <= 60) return 2 + random_below(12);
  if (x <= 99) return 5 + random_below(10);
  return 15;
}

void report_created_object(const object_record *object) {
  if (!is_option_on(OPT_CHEAT_PEEK)) return;
  char name[80];
  build_object_name_fully_known(name, sizeof(name), object, false, OBJECT_NAME_BASE);
  if (object->artifact) print_message_format("アーティファクト (%s)", name);
  else if (object->ego) print_message_format("エゴアイテム (%s)", name);
  else print_message_format("アイテム (%s)", name);
}
