// Elemental harm to the player and the pack, disease, disenchantment, nexus and the shared
// stat changes.
#include "magic/elemental_harm.h"

#include <algorithm>

#include "commands/hit_point_table.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/grid.h"
#include "interface/prompts.h"
#include "magic/player_stats.h"
#include "magic/self_effects.h"
#include "monsters/monster.h"
#include "monsters/player_damage.h"
#include "monsters/teleport.h"
#include "objects/inventory_list.h"
#include "objects/object.h"
#include "objects/object_flags.h"
#include "objects/object_name.h"
#include "objects/pack.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Turns elemental, disease, disenchantment and nexus attacks into player damage, ruined items and
// lost stats. The four elemental entry points pass the player's protections and a pack filter to
// one shared routine, which scales the wound, deals it and then rolls for every vulnerable stack.
// Items are edited in place in inventory_slots, where the pack part closes up whenever a stack
// empties, so loops that remove items step back one slot. Changes to worn gear only raise pending
// flags on the player, leaving recalculation and redrawing for later.
uint32_t third_flag_word(const object_record *object) {
  uint32_t flags[3];
  gather_all_object_flags(object, flags);
  return flags[2];
}

bool tval_in(int tval, std::initializer_list<int> list) {
  return std::find(list.begin(), list.end(), tval) != list.end();
}

// One stack of the pack loses items to the element: the number destroyed.
int destroy_items_of_slot(int slot, int percent, bool doubly_resisted) {
  object_record *object = &inventory_slots[slot];
  // The chance per item is percent / range. Rods start from a wider range, and double resistance
  // widens either by 5/3: 125 becomes 208 and 208 becomes 346, so at percent 3 a doubly protected
  // potion breaks 3 times in 208.
  int range = object->tval == TVAL_ROD ? 208 : 125;
  if (doubly_resisted) range = range * 5 / 3;
  int destroyed = 0;
  // Each item in the stack rolls separately, so a stack usually loses only part of its number.
  for (int i = 0; i < object->number; i++)
    if (random_below(range) < percent) destroyed++;
  if (destroyed == 0) return 0;

  const bool device = object->tval == TVAL_STAFF || object->tval == TVAL_WAND || object->tval == TVAL_ROD;
  // The share of the charges held by the destroyed items, taken while number is still the old
  // count: 2 of 5 wands with 10 charges lose 4.
  const int lost_charges = device ? object->pval * destroyed / object->number : 0;
  char name[OBJECT_NAME_SIZE];
  // The name is built from a copy, so a partly destroyed device stack can be shown with only the
  // lost charges while the real pval stays untouched.
  object_record shown = *object;
  if (device && destroyed < object->number) shown.pval = static_cast<int16_t>(lost_charges);
  build_object_name(name, sizeof name, &shown, false, OBJECT_NAME_FULL);
  const char *count_word = object->number == 1            ? ""
                           : destroyed == object->number ? "全て"
                           : destroyed == 1               ? "一つ"
                                                          : "いくつか";
  print_message_format("%s(%c)が%s破壊された！", name, inventory_index_to_letter(slot), count_word);
  // Must come before the quantity change: the charges are settled against the count the stack had
  // when the items broke.
  deduct_removed_device_charges(object, destroyed);
  change_inventory_quantity(slot, -destroyed);
  return destroyed;
}

// The four elemental wounds differ only in their protections and what they destroy.
void elemental_damage(int damage, const char *killer, bool immune, bool resist, bool timed,
                      bool (*filter)(const object_record *), bool acid) {
  if (immune || damage < 1) return;
  // The pack's risk comes from the raw damage, before any resistance. A hit of 60 gives percent 3
  // even when both resistances cut the wound to (60 + 2) / 3 = 20 and then (20 + 2) / 3 = 7.
  const int percent = damage < 30 ? 1 : damage < 60 ? 2 : 3;
  if (resist) damage = (damage + 2) / 3;
  if (timed) damage = (damage + 2) / 3;
  // The acid test comes first so that other elements never touch armor. A piece that takes the
  // acid halves the wound, rounded up: 7 becomes 4.
  if (acid && damage_armor_by_acid()) damage = (damage + 1) / 2;
  damage_player(damage, killer);
  destroy_pack_items(filter, percent, resist && timed);
}

}  // namespace

bool object_hurt_by_acid(const object_record *object) {
  return tval_in(object->tval, {1, 2, 3, 7, 17, 18, 19, 21, 22, 23, 30, 31, 32, 33, 34, 35, 36, 37, 38, 41, 55, 70});
}

bool object_hurt_by_fire(const object_record *object) {
  return tval_in(object->tval, {7, 17, 19, 21, 22, 30, 31, 35, 36, 39, 55, 70, 90, 91});
}

bool pack_item_hurt_by_acid(const object_record *object) {
  // The cheap class test runs first, so the object's flags are gathered only for classes the
  // element can harm. The other pack filters work the same way.
  return object_hurt_by_acid(object) && !(third_flag_word(object) & TR3_IGNORE_ACID);
}

bool pack_item_hurt_by_electricity(const object_record *object) {
  return tval_in(object->tval, {TVAL_RING, TVAL_WAND, TVAL_ROD}) && !(third_flag_word(object) & TR3_IGNORE_ELEC);
}

bool pack_item_hurt_by_fire(const object_record *object) {
  return object_hurt_by_fire(object) && !(third_flag_word(object) & TR3_IGNORE_FIRE);
}

bool pack_item_hurt_by_cold(const object_record *object) {
  return tval_in(object->tval, {TVAL_BOTTLE, TVAL_POTION, TVAL_FLASK}) && !(third_flag_word(object) & TR3_IGNORE_COLD);
}

int destroy_pack_items(bool (*filter)(const object_record *), int percent, bool doubly_resisted) {
  int total = 0;
  for (int slot = 0; slot < INVENTORY_PACK_SLOTS; slot++) {
    object_record *object = &inventory_slots[slot];
    // Artifacts are passed over before the filter is asked, whatever their class or flags.
    if (!object->kind || object->artifact || !filter(object)) continue;
    total += destroy_items_of_slot(slot, percent, doubly_resisted);
    if (object->number == 0) {
      // The pack closes up: the slot now holds the next stack.
      remove_empty_inventory_item(slot);
      // Without the step back, the stack that moved into this slot would be skipped by the loop's
      // increment.
      slot--;
    }
  }
  return total;
}

void destroy_cursed_pack_items(int percent) {
  for (int slot = 0; slot < INVENTORY_PACK_SLOTS; slot++) {
    object_record *object = &inventory_slots[slot];
    if (!object->kind || object->artifact || !(object->state & OBJECT_STATE_CURSED)) continue;
    // One roll decides the fate of the whole stack, unlike the roll per item in
    // destroy_pack_items.
    if (random_below(100) >= percent) continue;
    char name[OBJECT_NAME_SIZE];
    build_object_name(name, sizeof name, object, false, OBJECT_NAME_FULL);
    print_message_format("%s(%c)が%s破壊された！", name, inventory_index_to_letter(slot),
                         object->number > 1 ? "全て" : "");
    change_inventory_quantity(slot, -object->number);
    remove_empty_inventory_item(slot);
    // The following stack now sits in this slot and needs its own roll.
    slot--;
  }
}

bool damage_armor_by_acid() {
  static const int slots[6] = {SLOT_BODY, SLOT_SHIELD, SLOT_CLOAK, SLOT_HANDS, SLOT_HEAD, SLOT_FEET};
  object_record *object = &inventory_slots[slots[random_below(6)]];
  // An empty slot, or a piece whose total protection is already zero or less, absorbs nothing.
  // Armor 4 with to_ac -4 therefore stays as it is, and the wound is not halved.
  if (!object->kind || object->armor + object->to_ac <= 0) return false;
  char name[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, object, false, OBJECT_NAME_BASE);
  if (third_flag_word(object) & TR3_IGNORE_ACID) {
    print_message_format("しかし%sには効果がなかった！", name);
    // A piece that ignores acid still counts as taking the hit, so elemental_damage halves the
    // wound although the armor loses nothing.
    return true;
  }
  print_message_format("%sがダメージを受けた！", name);
  // Only the bonus drops, and it may go negative; the base armor value is kept.
  object->to_ac = static_cast<int16_t>(object->to_ac - 1);
  player->pending_update_flags |= update_bonuses;
  player->pending_window_flags |= window_equipment | window_character | window_character_flags;
  return true;
}

void acid_damage_player(int damage, const char *killer) {
  elemental_damage(damage, killer, player->immune_acid, player->resist_acid, player->acid_resist_turns,
                   pack_item_hurt_by_acid, true);
}

void electricity_damage_player(int damage, const char *killer) {
  elemental_damage(damage, killer, player->immune_electricity, player->resist_electricity,
                   player->electricity_resist_turns, pack_item_hurt_by_electricity, false);
}

void fire_damage_player(int damage, const char *killer) {
  elemental_damage(damage, killer, player->immune_fire, player->resist_fire, player->fire_resist_turns,
                   pack_item_hurt_by_fire, false);
}

void cold_damage_player(int damage, const char *killer) {
  elemental_damage(damage, killer, player->immune_cold, player->resist_cold, player->cold_resist_turns,
                   pack_item_hurt_by_cold, false);
}

int infect_player(int damage) {
  // The current constitution picks the severity, from double damage at 7 or less down to a quarter
  // above 117. A damage of 30 at constitution 15 becomes 20.
  const int c = player->stat_cur[STAT_CON];
  if (c <= 7) {
    print_message("致死の病にかかったようだ。");
    damage *= 2;
  } else if (c <= 13) {
    print_message("重い病にかかったようだ。");
  } else if (c <= 17) {
    print_message("かなりの病気にかかったようだ。");
    damage = damage * 2 / 3;
  } else if (c <= 67) {
    print_message("病気にかかったようだ。");
    damage /= 2;
  } else if (c <= 117) {
    print_message("気分が悪くなった。");
    damage /= 3;
  } else {
    print_message("少し気分が悪くなった。");
    damage /= 4;
  }
  // Poison immunity stops only the poison; the stat drains below still roll. The new turns add to
  // any poison already running, and the extra 1 keeps the addition positive when damage has been
  // divided down to 0.
  if (!player->immune_poison) set_poisoned_turns(player->poisoned_turns + damage + 1);
  // One roll per 5 points of adjusted damage plus one more, each with a 1 in 10 chance to drain a
  // random stat. Damage 20 gives 5 rolls, and damage 0 still gives one.
  for (int i = (damage + 5) / 5; i > 0; i--)
    if (random_below(10) == 0) drain_player_stat(random_below(PLAYER_STAT_COUNT));
  return damage;
}

bool disenchant_equipment() {
  static const int slots[8] = {SLOT_WEAPON, SLOT_BOW, SLOT_BODY, SLOT_CLOAK,
                               SLOT_SHIELD, SLOT_HEAD, SLOT_HANDS, SLOT_FEET};
  const int slot = slots[random_below(8)];
  object_record *object = &inventory_slots[slot];
  // A piece with no positive bonus has nothing to lose, so it counts as not hit and prints
  // nothing.
  if (!object->kind || (object->to_hit <= 0 && object->to_dam <= 0 && object->to_ac <= 0)) return false;
  char name[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, object, false, OBJECT_NAME_BASE);
  const char letter = inventory_index_to_letter(slot);
  // Artifacts shrug the effect off 60 times in 100, but true is still returned because a piece was
  // struck.
  if (object->artifact && random_below(100) < 60) {
    print_message_format("しかし%s(%c)は劣化を跳ね返した！", name, letter);
    return true;
  }
  for (int16_t *bonus : {&object->to_hit, &object->to_dam, &object->to_ac}) {
    if (*bonus > 0) *bonus = static_cast<int16_t>(*bonus - 1);
    // Tests the value after the first loss, so only a bonus that began at 7 or more can lose a
    // second point: 7 drops to 6 and then, one time in five, to 5. A bonus of 6 stops at 5.
    if (*bonus > 5 && random_below(100) < 20) *bonus = static_cast<int16_t>(*bonus - 1);
  }
  print_message_format("%s(%c)が劣化された！", name, letter);
  player->pending_update_flags |= update_bonuses;
  player->pending_window_flags |= window_equipment | window_character | window_character_flags;
  return true;
}

void apply_nexus_to_player(int attacker, bool own_level_teleport) {
  // Out of 7 equal outcomes, 3 teleport the player away, 2 pull the player to the attacker, 1
  // changes level and 1 twists the body. Only the last two allow a saving throw.
  switch (random_below(7)) {
    case 0: case 1: case 2:
      teleport_player_away(200);
      break;
    case 3: case 4: {
      monster_record *monster = live_monster(attacker);
      // Without a live attacker this outcome does nothing, and no other effect is rolled in its
      // place.
      if (monster) teleport_player_to_grid(monster->row, monster->col);
      break;
    }
    case 5:
      if (random_below(100) < player->skill_save) {
        print_message("しかし効力を跳ね返した！");
      } else {
        teleport_player_level(own_level_teleport);
      }
      break;
    default:
      if (random_below(100) < player->skill_save) {
        print_message("しかし効力を跳ね返した！");
      } else {
        print_message("体がねじれ始めた...");
        reroll_hit_point_table();
        player->pending_update_flags |= update_forget_view | update_view;
      }
      break;
  }
}

int charisma_bonus_against_monster(int y, int x) {
  // One entry for each stat index from 0 to 37, so the clamp below must change along with the
  // table's size. Index 0 gives -5, 5 to 12 give 0, and 37 gives 15.
  static const int8_t bonus[38] = {-5, -4, -3, -2, -1, 0, 0, 0, 0, 0, 0, 0, 0, 1,  1,  1,  2,  2,  2,
                                   2,  3,  3,  3,  4,  4, 4, 5, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  if (!grid_in_bounds(y, x)) return 0;
  monster_record *monster = live_monster(grid_monster[y][x]);
  // A grid without a monster skips the mind checks and still yields the plain charisma bonus.
  if (monster) {
    const monster_race &race = monster_race_array[monster->race];
    if (race.flags[1] & (RF2_STUPID | RF2_EMPTY_MIND)) return 0;
    // Weird minds feel the charisma only one time in ten, rolled anew at each call, so repeated
    // calls for the same monster can differ.
    if ((race.flags[1] & RF2_WEIRD_MIND) && random_below(10) != 0) return 0;
  }
  int index = std::clamp<int>(player->stat_index[STAT_CHR], 0, 37);
  return bonus[index];
}
