// Enchanting, recharging, branding, the dark aura on items and the random aura.
#include "magic/enchanting.h"

#include <algorithm>

#include "data/flag_names.h"
#include "data/object_records.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "magic/launch.h"
#include "magic/player_stats.h"
#include "magic/projection.h"
#include "magic/self_effects.h"
#include "objects/inventory_list.h"
#include "objects/item_prompt.h"
#include "objects/object.h"
#include "objects/object_flags.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Changes the player's items: raises bonuses, refills devices, adds brands, ruins worn gear, and
// fires a random aura. The choosing routines set a global item filter, prompt for an object and
// hand it to a worker that rolls the outcome and edits the object in place. After a change they
// set pending flags on the player, so that bonuses, stacking and windows are brought up to date
// later. For the choosing routines true means an item was picked, even when the work on it failed.
constexpr int EGO_WEAPON_BRAND = 41;
constexpr int EGO_CURSED_WEAPON = 143;
constexpr int EGO_CURSED_ARMOR = 144;
constexpr int EXTRA_TYPE_BRAND = 8;

// Recharging and the branding of bolts leave equipment out of their own masks.
constexpr int ALL_SOURCES = ITEM_PROMPT_PACK | ITEM_PROMPT_EQUIPMENT | ITEM_PROMPT_FLOOR;

bool tval_between(const object_record *o, int low, int high) { return o->tval >= low && o->tval <= high; }
bool bonuses_known(const object_record *o) { return object_is_known(o); }
bool armor_tval(const object_record *o) { return tval_between(o, TVAL_BOOTS, TVAL_DRAGON_ARMOR) || o->tval == TVAL_DRAGON_SHIELD; }

// The chance per 1000 that a step of enchanting fails from the current bonus.
int enchant_failure(int bonus) {
  static const int table[10] = {0, 20, 50, 150, 300, 450, 600, 750, 900, 990};
  if (bonus < 0) return 0;
  if (bonus >= 10) return 1000;
  return table[bonus];
}

// Gathers the full flags on each call rather than reading a state bit, so enchant_object asks it
// only for objects already marked cursed.
bool permanently_cursed(const object_record *o) {
  uint32_t flags[3];
  gather_all_object_flags(o, flags);
  return (flags[2] & TR3_PERMA_CURSE) != 0;
}

void fail_to_enchant() {
  // With the option on, keys typed ahead are dropped, so a failure interrupts queued commands.
  if (is_option_on(OPT_FLUSH_FAILURE)) request_key_flush();
  print_message("強化に失敗した。");
}

bool recharge_staff_or_wand(int item, object_record *o, int power, bool cannot_fail) {
  const int level = object_kind_array[o->kind].level;
  // Ten times the charges per item, so full devices are harder to refill. For a single item the
  // division is skipped because it would change nothing.
  const int stack_pval = o->number > 1 ? 10 * o->pval / o->number : 10 * o->pval;
  // The odds of backfire are 1 in e. Power 60 on one level 10 wand with 3 charges gives (60 - 30 -
  // 10 + 100) / 15 = 8. Below 2 it always backfires, and the e >= 2 test also keeps zero and
  // negative ranges away from random_below.
  const int e = (power - stack_pval - level + 100) / 15;
  if (cannot_fail || (e >= 2 && random_below(e) != 0)) {
    add_device_charges(o, level, power);
    return true;
  }
  // A backfire on a stack is the wider kind with a chance of 5 * number + 20 percent: 45 for a
  // stack of 5. Otherwise the charges vanish and one item is destroyed, as happens to a single
  // device.
  const int t = random_below(100) + 1 <= 5 * o->number + 20 ? 2 : 1;
  if (o->number == 1 || t == 1) {
    print_message("激しい閃光が発生した。");
    o->pval = 0;
    reduce_item_quantity(item, 1);
    return true;
  }
  // The loop makes every count from 1 to number equally likely. With 3 items, 3 stays with chance
  // 1/3, 2 with 2/3 * 1/2 = 1/3, and 1 takes the rest.
  int m = o->number;
  while (m > 1 && random_below(m) != 0) m--;
  o->pval = 0;
  print_message(m > 1 ? "いくつもの激しい閃光が発生した。" : "激しい閃光が発生した。");
  reduce_item_quantity(item, m);
  return true;
}

bool recharge_rod(int item, object_record *o, int power, bool cannot_fail) {
  const int level = object_kind_array[o->kind].level;
  // The backfire chance is 1 in c, and c of 1 means certain backfire unless cannot_fail is set.
  // Power 60 on a level 20 rod gives 40 / 5 = 8; any power less than 10 above the level gives 1.
  const int c = power <= level ? 1 : std::max(1, (power - level) / 5);
  if (cannot_fail || random_below(c) != 0) {
    // Success shortens the recharge time by one to three times the power, stopping at 0 when the
    // rods are ready.
    o->timeout = static_cast<int16_t>(std::max(o->timeout - power * (1 + random_below(3)), 0));
    return true;
  }
  int t;
  // The larger the stack, the likelier it is that one rod is destroyed instead of the whole stack
  // being drained. When this roll misses, a stack with timeout below 95 percent of pval is
  // drained, and one nearer its limit gets an even choice.
  if (random_below(100) + 1 <= 5 * o->number + 20) {
    t = 2;
  } else if (o->timeout < o->pval * 95 / 100) {
    t = 1;
  } else {
    t = random_below(2) == 0 ? 1 : 2;
  }
  if (o->number == 1) {
    print_message("魔力が逆噴射して、ロッドの魔力が完全に失われた！");
    o->timeout = o->pval;
  } else if (t == 1) {
    print_message("全てのロッドの魔力が完全に失われた！");
    o->timeout = o->pval;
  } else {
    print_message("激しい閃光が発生した。");
    // The lost rod takes its share of the waiting time with it, so this must use the count before
    // the reduction: 3 rods at 90 leave 2 at 60.
    o->timeout = static_cast<int16_t>(o->timeout - o->timeout / o->number);
    reduce_item_quantity(item, 1);
  }
  return true;
}

const char *brand_word(int code) {
  switch (code) {
    case BRAND_WEAPON_FIRE: case BRAND_AMMO_FIRE: return "炎の";
    case BRAND_WEAPON_COLD: case BRAND_AMMO_COLD: return "冷気の";
    case 4: case BRAND_AMMO_POISON: return "病んだ";
    default: return "魔法の";
  }
}

// The dark aura on the worn piece of a slot.
bool curse_worn_piece(int slot, const char *kind_word, int ego) {
  object_record *o = &inventory_slots[slot];
  if (!o->kind) return false;
  char name[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, o, false, OBJECT_NAME_BASE);
  // An artifact has an even chance to repel the aura. The result is still true, since it reports
  // that a piece was worn, not that it was ruined.
  if (o->artifact && random_below(100) < 50) {
    print_message_format("%sが%sを包み込もうとしたが、%sはそれを跳ね返した！", "恐怖の暗黒オーラ", kind_word, name);
    return true;
  }
  print_message_format("恐怖の暗黒オーラがあなたの%sを包み込んだ！", name);
  // A struck artifact loses its artifact status for good, and the cursed ego type replaces any the
  // piece had.
  o->artifact = 0;
  o->ego = static_cast<uint8_t>(ego);
  // Two rolls of 0 to 4 plus 2, negated: from -2 to -10, with values around -6 the most common.
  // Each call rolls afresh, so a weapon's to-hit and to-dam differ.
  auto spoiled = [] { return static_cast<int16_t>(-(random_below(5) + random_below(5) + 2)); };
  if (ego == EGO_CURSED_ARMOR) {
    o->to_ac = spoiled();
    o->to_hit = o->to_dam = 0;
  } else {
    o->to_hit = spoiled();
    o->to_dam = spoiled();
    o->to_ac = 0;
  }
  // Base armor and dice go to zero for both kinds, so a cursed weapon is left with no damage dice
  // of its own.
  o->armor = 0;
  o->dice_count = o->dice_sides = 0;
  o->state |= OBJECT_STATE_CURSED | OBJECT_STATE_BROKEN;
  player->pending_update_flags |= update_bonuses | update_mana;
  player->pending_window_flags |= window_pack | window_equipment | window_character | window_character_flags;
  return true;
}

object_record *prompt_object(bool (*tester)(const object_record *), const char *prompt, const char *none, int mode,
                             int *item_out) {
  // The filter is a global read by the prompt, so it has to be set before each call.
  item_filter_hook = tester;
  int item = 0;
  if (!prompt_for_item(&item, prompt, none, mode)) return nullptr;
  // Written only when an item was chosen; after a cancelled prompt the caller's variable keeps its
  // old value.
  if (item_out) *item_out = item;
  return object_for_item(item);
}

}  // namespace

bool item_is_weapon(const object_record *o) { return tval_between(o, TVAL_SHOT, TVAL_SWORD); }
bool item_is_known_weapon(const object_record *o) { return item_is_weapon(o) && bonuses_known(o); }
bool item_is_known_melee_weapon(const object_record *o) { return tval_between(o, TVAL_HAFTED, TVAL_SWORD) && bonuses_known(o); }
bool item_is_armor(const object_record *o) { return armor_tval(o); }
bool item_is_known_armor(const object_record *o) { return armor_tval(o) && bonuses_known(o); }
bool item_is_ammo(const object_record *o) { return tval_between(o, TVAL_SHOT, TVAL_BOLT); }
bool item_is_known_ammo(const object_record *o) { return item_is_ammo(o) && bonuses_known(o); }
bool item_is_rechargeable(const object_record *o) {
  return o->tval == TVAL_STAFF || o->tval == TVAL_WAND || o->tval == TVAL_ROD;
}
bool item_is_unidentified(const object_record *o) { return !bonuses_known(o); }
bool item_is_not_fully_known(const object_record *o) { return !(o->state & OBJECT_STATE_FULLY_KNOWN); }

bool enchant_object(object_record *o, int tries, int which) {
  // Stacks are harder to enchant, but ammunition counts at 5 a piece against 100 for other
  // objects. Up to 20 arrows, or one sword, lose no tries; 40 arrows give 200, so half the tries
  // are wasted.
  const int base = item_is_ammo(o) ? o->number * 5 : o->number * 100;
  bool any = false;
  for (int i = 0; i < tries; i++) {
    if (base > 100 && random_below(base) >= 100) continue;
    for (int16_t *bonus : {&o->to_hit, &o->to_dam, &o->to_ac}) {
      const int bit = bonus == &o->to_hit ? ENCHANT_TO_HIT : bonus == &o->to_dam ? ENCHANT_TO_DAM : ENCHANT_TO_AC;
      if (!(which & bit)) continue;
      // Each chosen bonus rolls separately within a try, using its current value, so the odds
      // worsen as it climbs. An artifact must also pass an even roll.
      if (random_below(1000) + 1 <= enchant_failure(*bonus)) continue;
      if (o->artifact && random_below(100) >= 50) continue;
      *bonus = static_cast<int16_t>(*bonus + 1);
      any = true;
      // A curse can break only when a bonus has just risen to 0 or above, one time in four. A
      // weapon going from -3 to -2 gets no such chance, and a permanent curse is never lifted
      // here.
      if ((o->state & OBJECT_STATE_CURSED) && !permanently_cursed(o) && *bonus >= 0 && random_below(100) <= 24) {
        print_message("かけられていた呪いが打ち破られた！");
        lift_curse_from_object(o);
      }
    }
  }
  if (!any) return false;
  player->pending_update_flags |= update_bonuses;
  player->pending_notice_flags |= notice_combine | notice_reorder;
  player->pending_window_flags |= window_pack | window_equipment | window_character | window_character_flags;
  return true;
}

bool choose_and_enchant_item(int to_hit_tries, int to_dam_tries, int to_ac_tries) {
  // Asking for any to-AC tries switches the choice to armor, whatever the other two counts are.
  object_record *o = prompt_object(to_ac_tries > 0 ? item_is_armor : item_is_weapon, "どのアイテムを強化しますか? ",
                                   "強化できるアイテムがない。", ALL_SOURCES, nullptr);
  if (!o) return false;
  char name[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, o, false, OBJECT_NAME_BASE);
  // Printed before any roll, so the glow tells the player nothing about success.
  print_message_format("%sが明るく輝いた！", name);
  bool rose = false;
  if (enchant_object(o, to_hit_tries, ENCHANT_TO_HIT)) rose = true;
  if (enchant_object(o, to_dam_tries, ENCHANT_TO_DAM)) rose = true;
  if (enchant_object(o, to_ac_tries, ENCHANT_TO_AC)) rose = true;
  if (!rose) fail_to_enchant();
  return true;
}

void add_device_charges(object_record *o, int kind_level, int power) {
  // The 2 added to the level keeps the divisor above zero for level 0 kinds. Power 60 at level 10
  // gives k = 5, hence 2 to 7 charges.
  const int k = power / (kind_level + 2);
  int charges = random_below(k + 1) + 2;
  // Larger stacks gain extra charges, but the clamp caps what one recharge adds, not the total: 12
  // for wands and 18 for staffs.
  if (o->number > 1 && o->tval == TVAL_WAND) charges = std::clamp(charges + roll_dice(o->number - 1, 2), 1, 12);
  if (o->number > 1 && o->tval == TVAL_STAFF) charges = std::clamp(charges + roll_dice(o->number - 1, 2), 1, 18);
  o->pval = static_cast<int16_t>(o->pval + charges);
  // The charge count has changed, so the object stops being known unless the player has learned it
  // fully.
  if (!(o->state & OBJECT_STATE_FULLY_KNOWN)) o->state &= ~OBJECT_STATE_KNOWN;
  o->state &= ~OBJECT_STATE_EMPTY;
}

bool choose_and_recharge_item(int power, bool cannot_fail) {
  int item = 0;
  object_record *o = prompt_object(item_is_rechargeable, "どのアイテムに魔力を充填しますか? ",
                                   "魔力を充填すべきアイテムがない。", ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR, &item);
  if (!o) return false;
  if (o->tval == TVAL_ROD) {
    recharge_rod(item, o, power, cannot_fail);
  } else {
    // The workers' results are ignored: a backfire uses the turn just as a success does.
    recharge_staff_or_wand(item, o, power, cannot_fail);
  }
  player->pending_notice_flags |= notice_combine | notice_reorder;
  player->pending_window_flags |= window_pack;
  return true;
}

bool apply_elemental_brand(object_record *o, int code, bool enchant_too) {
  // Only plain objects can be branded, because the brand is stored in the ego field. The null test
  // lets callers pass an empty weapon slot straight in.
  if (!o || !o->kind || o->artifact || o->ego || (o->state & (OBJECT_STATE_CURSED | OBJECT_STATE_BROKEN))) {
    fail_to_enchant();
    return false;
  }
  if (equipment_slot_for_object(o) == SLOT_WEAPON) {
    o->ego = EGO_WEAPON_BRAND;
    o->extra_type = EXTRA_TYPE_BRAND;
    // For weapons the code is a bit number, so code 3 sets 1 << 3 = 8. For ammunition the same
    // parameter is the ego index itself, stored directly; the two code families must not be mixed,
    // as 97 is no valid shift.
    o->extra_powers = 1u << code;
  } else {
    o->ego = static_cast<uint8_t>(code);
  }
  char name[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, o, false, OBJECT_NAME_BASE);
  print_message_format("%sが%sオーラに包まれた！", name, brand_word(code));
  player->pending_notice_flags |= notice_combine | notice_reorder;
  player->pending_window_flags |= window_pack | window_equipment;
  // Four to six tries on to-hit and to-dam together. They come after the brand, and failing them
  // all does not undo it.
  if (enchant_too) enchant_object(o, 4 + random_below(3), ENCHANT_TO_HIT | ENCHANT_TO_DAM);
  mark_kind_aware(o);
  mark_object_known(o);
  return true;
}

bool brand_weapon_fire_or_cold(bool enchant_too) {
  object_record *weapon = inventory_slots[SLOT_WEAPON].kind ? &inventory_slots[SLOT_WEAPON] : nullptr;
  // Cold comes up twice as often as fire.
  return apply_elemental_brand(weapon, random_below(3) != 0 ? BRAND_WEAPON_COLD : BRAND_WEAPON_FIRE, enchant_too);
}

bool choose_and_brand_missiles(bool enchant_too) {
  object_record *o =
      prompt_object(item_is_ammo, "どの矢玉を強化しますか? ", "強化できる矢玉がない。", ALL_SOURCES, nullptr);
  if (!o) return false;
  int code = BRAND_AMMO_FIRE;
  // The two rolls together make fire, poison and cold equally likely, at one in three each.
  if (random_below(3) != 0) code = random_below(2) == 0 ? BRAND_AMMO_POISON : BRAND_AMMO_COLD;
  // The result is dropped: ammunition that refuses the brand still counts as chosen.
  apply_elemental_brand(o, code, enchant_too);
  return true;
}

bool choose_and_brand_bolts(bool enchant_too) {
  // Filters by item class through a second global rather than by a tester function.
  item_filter_tval = TVAL_BOLT;
  int item = 0;
  if (!prompt_for_item(&item, "どのクロスボウの矢を強化しますか? ", "強化できるクロスボウの矢がない。",
                       ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR))
    return false;
  apply_elemental_brand(object_for_item(item), BRAND_AMMO_FIRE, enchant_too);
  return true;
}

bool curse_body_armor() { return curse_worn_piece(SLOT_BODY, "防具", EGO_CURSED_ARMOR); }

bool curse_weapon() { return curse_worn_piece(SLOT_WEAPON, "武器", EGO_CURSED_WEAPON); }

void unleash_random_aura(int direction) {
  // Out of ten, 2 harm the player, 1 strikes everything in view, 3 send a mana ball and 4 a mana
  // bolt. The direction matters only for the last two.
  const int roll = random_below(10);
  if (roll < 2) {
    print_message("あなたは悪しきオーラに包み込まれた。");
    for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) lose_stat_points(stat, 50, true);
    player->exp -= player->exp / 4;
    player->max_exp -= player->exp / 4;
    // Has to follow the experience loss, so that the level is checked against the reduced total.
    check_experience_level();
  } else if (roll == 2) {
    print_message("あなたは強力なオーラに包み込まれた。");
    dispel_all_in_view(1000);
  } else if (roll < 6) {
    launch_ball_toward(proj_mana, direction, 300, 3);
  } else {
    launch_bolt_toward(proj_mana, direction, 250);
  }
}
