// Object value and stacking.
#include "objects/object_value.h"

#include <cstdint>

#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "interface/prompts.h"
#include "objects/object_flags.h"
#include "player/options.h"
#include "player/player.h"
#include "town/squelch.h"

namespace {

// Prices objects and decides which of them may share a stack. object_value_as_known chooses the
// true value for an identified object and the base value otherwise, then applies the discount. The
// discount field has two meanings: below PSEUDO_ID_FIRST it is a percentage, and from there on it
// is a pseudo-identification mark, so code that reads it must tell them apart. merge_stacks checks
// nothing itself and relies on objects_can_stack having passed. Aware and tried marks lie in the
// shared kind table, so setting one affects every object of that kind.
const object_kind &kind_of(const object_record *object) { return object_kind_array[object->kind]; }

// Saturates instead of wrapping, so a large sum of charges or timeouts stays at 32767 rather than
// turning negative when narrowed.
int16_t clamp_int16(int64_t value) {
  if (value > INT16_MAX) return INT16_MAX;
  if (value < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(value);
}

// A negative total, such as armor whose penalties outweigh its cost, becomes 0.
int32_t clamp_value(int64_t value) {
  if (value < 0) return 0;
  if (value > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// These class tests compare ranges, so they depend on the order of the TVAL constants; a tval
// inserted inside a range joins that class.
bool is_ammunition(int tval) { return tval >= TVAL_SHOT && tval <= TVAL_BOLT; }
bool is_weapon(int tval) { return tval >= TVAL_BOW && tval <= TVAL_SWORD; }
bool is_armor(int tval) { return (tval >= TVAL_BOOTS && tval <= TVAL_DRAGON_ARMOR) || tval == TVAL_DRAGON_SHIELD; }
// Ammunition, bows, weapons, armor, lights, amulets and rings.
bool is_wearable_class(int tval) {
  return (tval >= TVAL_SHOT && tval <= TVAL_SWORD) || (tval >= TVAL_BOOTS && tval <= TVAL_DRAGON_SHIELD) ||
         tval == TVAL_RING;
}

// The extra value of damage dice above the kind's (same sides), per die face.
int64_t extra_dice_term(const object_record *object) {
  const object_kind &kind = kind_of(object);
  // Fewer dice or changed sides earn nothing. A 3d6 object of a 2d6 kind gives (3 - 2) * 6 = 6,
  // which the caller multiplies by 5 for ammunition or 100 for weapons.
  if (object->dice_count > kind.dice_count && object->dice_sides == kind.dice_sides) {
    return static_cast<int64_t>(object->dice_count - kind.dice_count) * object->dice_sides;
  }
  return 0;
}

}  // namespace

void mark_object_known(object_record *object) {
  // A real discount percentage survives identification; only a mark is dropped.
  if (object->discount >= PSEUDO_ID_FIRST) object->discount = 0;
  object->state &= ~(OBJECT_STATE_SENSED | OBJECT_STATE_EMPTY);
  object->state |= OBJECT_STATE_KNOWN;
}

void mark_kind_aware(object_record *object) {
  object_kind &kind = object_kind_array[object->kind];
  // The old mark is read before it is set, so the piles are re-sorted only when the kind first
  // becomes aware.
  bool was_aware = kind.aware != 0;
  kind.aware = 1;
  if (was_aware || kind.pickup_state != KIND_SQUELCH) return;
  const int height = player->level_height < MAX_LEVEL_HEIGHT ? player->level_height : MAX_LEVEL_HEIGHT;
  const int width = player->level_width < MAX_LEVEL_WIDTH ? player->level_width : MAX_LEVEL_WIDTH;
  for (int row = 0; row < height; row++) {
    for (int col = 0; col < width; col++) {
      if (grid_object[row][col] != 0) sort_floor_pile_for_squelch(row, col);
    }
  }
}

void mark_kind_tried(object_record *object) { object_kind_array[object->kind].tried = 1; }

bool object_is_blessed(const object_record *object) {
  uint32_t flags[3];
  gather_all_object_flags(object, flags);
  return (flags[2] & TR3_BLESSED) != 0;
}

int32_t object_base_value(const object_record *object) {
  const object_kind &kind = kind_of(object);
  // For a kind not yet recognised, the flat price by class reveals nothing of its real cost.
  if (kind.aware) return kind.cost;
  switch (object->tval) {
    case TVAL_AMULET: return 45;
    case TVAL_RING: return 45;
    case TVAL_STAFF: return 70;
    case TVAL_WAND: return 50;
    case TVAL_ROD: return 90;
    case TVAL_SCROLL: return 20;
    case TVAL_POTION: return 20;
    case TVAL_FOOD: return 5;
    default: return 0;
  }
}

int32_t object_true_value(const object_record *object) {
  const object_kind &kind = kind_of(object);
  int64_t value = kind.cost;
  // This test comes before artifacts and egos, so a kind without cost makes even those worthless.
  if (value == 0) return 0;
  uint32_t flags[3];
  gather_all_object_flags(object, flags);

  if (object->artifact) {
    // An artifact's cost replaces the kind's, while an ego's cost is added to it.
    value = artifact_array[object->artifact].cost;
    if (value == 0) return 0;
  } else if (object->ego) {
    int32_t ego_cost = ego_item_array[object->ego].cost;
    if (ego_cost == 0) return 0;
    value += ego_cost;
  }

  const int tval = object->tval;
  const int64_t pval = object->pval;
  if (is_wearable_class(tval)) {
    if (pval < 0) return 0;
    if (pval > 0) {
      // Each power is paid per point of pval: with pval 2, strength and speed together add 200 * 2
      // + 30000 * 2 = 60400.
      const uint32_t f1 = flags[0];
      for (uint32_t stat : {TR1_STR, TR1_INT, TR1_WIS, TR1_DEX, TR1_CON, TR1_CHR}) {
        if (f1 & stat) value += 200 * pval;
      }
      if (f1 & TR1_STEALTH) value += 100 * pval;
      if (f1 & TR1_SEARCH) value += 100 * pval;
      if (f1 & TR1_INFRA) value += 50 * pval;
      if (f1 & TR1_TUNNEL) value += 50 * pval;
      if (object->state & OBJECT_STATE_WELL_BALANCED) value += 200 * static_cast<int64_t>(object->dice_count);
      if (f1 & TR1_BLOWS) value += 2000 * pval;
      if (f1 & TR1_SPEED) value += 30000 * pval;
    }
  }

  const int64_t to_hit = object->to_hit, to_dam = object->to_dam, to_ac = object->to_ac;
  if (is_ammunition(tval)) {
    // Only the sum counts here, so (+3,-2) still adds 5 * 1, while (+1,-2) makes the ammunition
    // worthless.
    if (to_hit + to_dam < 0) return 0;
    value += 5 * (to_hit + to_dam);
    value += 5 * extra_dice_term(object);
  } else if (is_weapon(tval)) {
    if (to_hit + to_dam < 0) return 0;
    value += 100 * (to_hit + to_dam + to_ac);
    value += 100 * extra_dice_term(object);
  } else if (is_armor(tval)) {
    // The kind's own to-hit and to-dam are subtracted, so a penalty that every such armor has
    // costs nothing: -2 on a kind with -2 cancels out.
    value += 100 * (to_ac + to_hit + to_dam - kind.to_h - kind.to_d);
  } else if (tval == TVAL_AMULET || tval == TVAL_RING) {
    // Unlike weapons, each bonus is tested alone: a ring with (+5,-1) is worth nothing although
    // its sum is positive.
    if (to_ac < 0 || to_hit < 0 || to_dam < 0) return 0;
    value += 100 * (to_hit + to_dam + to_ac);
  } else if (tval == TVAL_STAFF || tval == TVAL_WAND) {
    // A stack emptied to nothing (before it is removed) is worth nothing.
    if (object->number == 0) return 0;
    // pval holds the charges of the whole stack, and both divisions round down. Three wands with
    // 10 charges at value 100 add (10 / 3) * (100 / 20) = 15 to the value of one.
    value += (pval / object->number) * (value / 20);
  }
  return clamp_value(value);
}

int32_t object_value_as_known(const object_record *object) {
  int64_t value;
  const uint32_t bad = OBJECT_STATE_BROKEN | OBJECT_STATE_CURSED;
  if (object_is_known(object)) {
    if (object->state & bad) return 0;
    value = object_true_value(object);
  } else {
    // On an unidentified object the bad bits count only once it is sensed; until then it shows its
    // base value.
    if ((object->state & OBJECT_STATE_SENSED) && (object->state & bad)) return 0;
    value = object_base_value(object);
  }
  // A 25 percent discount on 90 takes off 22, leaving 68.
  if (object->discount > 0 && object->discount < PSEUDO_ID_FIRST) value -= value * object->discount / 100;
  return clamp_value(value);
}

// The comparison of bonuses, dice, timeouts and special qualities that equipment and
// ammunition must pass to stack.
static bool bonuses_match(const object_record *a, const object_record *b) {
  // This matters for ammunition, which may stack unidentified, but not with an identified stack.
  if (object_is_known(a) != object_is_known(b)) return false;
  if (a->to_hit != b->to_hit || a->to_dam != b->to_dam || a->to_ac != b->to_ac || a->pval != b->pval) return false;
  if (a->artifact != b->artifact || a->ego != b->ego) return false;
  // Even two equal nonzero values keep the objects apart.
  if (a->extra_type != 0 || b->extra_type != 0) return false;
  // Ordinary lights need equal timeouts; everything else must have none running.
  if (a->tval == TVAL_LIGHT && a->artifact == 0) {
    if (a->timeout != b->timeout) return false;
  } else if (a->timeout != 0 || b->timeout != 0) {
    return false;
  }
  if (a->armor != b->armor || a->dice_count != b->dice_count || a->dice_sides != b->dice_sides) return false;
  return (a->state & OBJECT_STATE_WELL_BALANCED) == (b->state & OBJECT_STATE_WELL_BALANCED);
}

bool objects_can_stack(const object_record *a, const object_record *b) {
  if (a->kind != b->kind) return false;
  const int tval = a->tval;
  if (tval == TVAL_CHEST) return false;
  if (is_ammunition(tval)) {
    if (!bonuses_match(a, b)) return false;
  } else if (is_weapon(tval) || (tval >= TVAL_BOOTS && tval <= TVAL_DRAGON_SHIELD) || tval == TVAL_RING ||
             tval == TVAL_MAGIC_BOOK || tval == TVAL_PRAYER_BOOK) {
    if (!object_is_known(a) || !object_is_known(b)) return false;
    if (!bonuses_match(a, b)) return false;
  } else if (tval == TVAL_STAFF || tval == TVAL_WAND) {
    for (const object_record *o : {a, b}) {
      // Each stack must have known charges or be marked empty. The charge counts may differ,
      // because merge_stacks adds them.
      if (!(o->state & OBJECT_STATE_EMPTY) && !object_is_known(o)) return false;
    }
  } else if (tval == TVAL_ROD || tval == TVAL_SCROLL || tval == TVAL_POTION || tval == TVAL_FOOD) {
    // nothing more
  } else if (!object_is_known(a) || !object_is_known(b)) {
    return false;
  }

  const uint32_t bad = OBJECT_STATE_CURSED | OBJECT_STATE_BROKEN;
  if ((a->state & bad) != (b->state & bad)) return false;

  const bool force_notes = is_option_on(OPT_STACK_FORCE_NOTES);
  if (a->inscription != b->inscription) {
    // With the option on, an inscribed stack may join an uninscribed one, but two different
    // inscriptions never mix.
    if (!force_notes || (a->inscription != 0 && b->inscription != 0)) return false;
  }

  if (a->discount != b->discount) {
    const bool a_mark = a->discount >= PSEUDO_ID_FIRST, b_mark = b->discount >= PSEUDO_ID_FIRST;
    // Differing percentages need OPT_STACK_FORCE_COSTS, and differing marks never stack. A mark
    // joins only a zero discount, and only with OPT_STACK_FORCE_NOTES.
    if (!a_mark && !b_mark) {
      if (!is_option_on(OPT_STACK_FORCE_COSTS)) return false;
    } else if (a_mark && b_mark) {
      return false;
    } else if (!force_notes || (a->discount != 0 && b->discount != 0)) {
      return false;
    }
  }

  // A full stack is 99: 60 and 39 may merge, 60 and 40 may not.
  return a->number + b->number < 100;
}

void merge_stacks(object_record *target, const object_record *source) {
  const int total = target->number + source->number;
  target->number = static_cast<uint8_t>(total < 99 ? total : 99);
  // Knowledge of either stack spreads to the whole result.
  if (object_is_known(source)) mark_object_known(target);
  target->state |= source->state & (OBJECT_STATE_STORE_KNOWN | OBJECT_STATE_FULLY_KNOWN);
  if (source->inscription) target->inscription = source->inscription;
  // The larger number wins, so a 25 percent stack merged with an undiscounted one discounts all of
  // it.
  if (source->discount > target->discount) target->discount = source->discount;
  if (target->tval == TVAL_ROD) {
    // A rod stack's pval is rebuilt from the kind: three rods of a kind with pval 10 hold 30.
    // Their timeouts are added.
    target->pval = clamp_int16(static_cast<int64_t>(kind_of(target).pval) * total);
    target->timeout = clamp_int16(static_cast<int64_t>(target->timeout) + source->timeout);
  } else if (target->tval == TVAL_STAFF || target->tval == TVAL_WAND) {
    target->pval = clamp_int16(static_cast<int64_t>(target->pval) + source->pval);
  }
}

int find_kind_by_tval_sval(int tval, int sval) {
  const int kind = find_kind_quietly(tval, sval);
  if (!kind) print_message_format("アイテムがない (%d,%d)", tval, sval);
  return kind;
}

int find_kind_quietly(int tval, int sval) {
  // The tables may not be loaded yet. Kind 0 is never searched, which leaves 0 free to mean that
  // nothing was found.
  if (!object_kind_array || !game_limits) return 0;
  for (int k = 1; k < game_limits->object_kind_count; k++)
    if (object_kind_array[k].tval == tval && object_kind_array[k].sval == sval) return k;
  return 0;
}
