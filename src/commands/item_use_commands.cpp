// Eating, quaffing, reading, using staffs, aiming wands, zapping rods and activating.
#include "commands/item_use_commands.h"

#include "data/flag_names.h"
#include "data/object_records.h"
#include "dungeon/grid.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "magic/use_effects.h"
#include "objects/inventory_list.h"
#include "objects/item_prompt.h"
#include "objects/object.h"
#include "objects/object_flags.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "player/options.h"
#include "player/player.h"

namespace {

// These commands choose an item, run its use effect, and then settle what the player learned and
// what was spent. The effect may move or destroy objects in the pack, so the item's identity is
// recorded before it and looked up again before a charge or an item is taken. The effect reports
// two separate things: its result says whether the item counts as used, and the noticed flag says
// whether the kind can be learned. Item numbers of zero and up are inventory slots, and negative
// ones are floor objects.
constexpr int PACK_AND_FLOOR = ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR;

// What identifies an object while its effect runs: the effect may identify, destroy or
// re-sort other objects of the pack, so the object is looked for again afterwards.
struct item_identity {
  int16_t kind;
  uint8_t number;
  int16_t pval, weight;
};

item_identity identity_of(const object_record *object) {
  return {object->kind, object->number, object->pval, object->weight};
}

bool has_identity(const object_record *object, const item_identity &id) {
  // All four values have to match, so a stack whose number or pval the effect itself changed
  // counts as gone. A null object never matches.
  return object && object->kind == id.kind && object->number == id.number && object->pval == id.pval &&
         object->weight == id.weight;
}

// Finds the item holding the object after its effect: the same index, or (for a pack slot) a
// lower one when objects before it went away; false when it is gone.
bool find_item_again(int *item, const item_identity &id) {
  // Equipment and floor items are looked for only at their own index; just the pack closes up when
  // a slot empties.
  if (*item < 0 || *item >= SLOT_WEAPON) return has_identity(object_for_item(*item), id);
  // Searching runs downward from the old slot: an item used from slot 5 is found in slot 4 when
  // the effect destroyed the whole stack in slot 2.
  for (int slot = *item; slot >= 0; slot--) {
    if (!has_identity(&inventory_slots[slot], id)) continue;
    *item = slot;
    return true;
  }
  return false;
}

bool choose_item(int *item, int tval, const char *prompt, const char *none) {
  // The filter is a shared variable read by the prompt, so it is set right before the call.
  item_filter_tval = static_cast<uint8_t>(tval);
  return prompt_for_item(item, prompt, none, PACK_AND_FLOOR);
}

// The common learning step: the kind is tried, and becomes aware (with experience) the first
// time its effect is noticed.
void learn_from_use(object_record *object, bool noticed) {
  player->pending_notice_flags |= notice_combine | notice_reorder;
  mark_kind_tried(object);
  const object_kind &kind = object_kind_array[object->kind];
  // Experience is given only on the change from unaware to aware, so using the kind again earns
  // none here.
  if (noticed && !kind.aware) {
    mark_kind_aware(object);
    // Keeps the division below from dividing by zero.
    const int level = player->char_level > 0 ? player->char_level : 1;
    // Adding half the divisor rounds to the nearest whole: a kind of level 15 gives a level 10
    // character (15 + 5) / 10 = 2 points, and one of level 4 gives (4 + 5) / 10 = 0.
    gain_experience((kind.level + level / 2) / level);
  }
  player->pending_window_flags |= window_pack | window_equipment;
}

void report_charges(int item) {
  if (item >= 0) report_inventory_charges(item);
  else report_floor_charges(-item);
}

// Eat and quaff: the effect, the lesson, and one item fewer.
void consume(int tval, int sound, const char *prompt, const char *none) {
  int item = 0;
  if (!choose_item(&item, tval, prompt, none)) return;
  player->energy_used = 100;
  play_sound_event(sound);
  object_record *object = object_for_item(item);
  const item_identity id = identity_of(object);
  // The lesson is learned from this copy, since after the effect the pointer may show another
  // object or an empty slot.
  object_record used = *object;
  bool noticed = false;
  apply_use_effect(object, &noticed);
  learn_from_use(&used, noticed);
  // If the effect already destroyed the item, nothing more is taken.
  if (find_item_again(&item, id)) reduce_item_quantity(item, 1);
}

}  // namespace

bool item_can_be_activated(const object_record *object) {
  const object_kind &kind = object_kind_array[object->kind];
  const bool known = (object->state & OBJECT_STATE_FULLY_KNOWN) || ((kind.flags[2] & TR3_EASY_KNOW) && kind.aware);
  if (!known) return false;
  uint32_t flags[3];
  gather_all_object_flags(object, flags);
  return (flags[2] & TR3_ACTIVATE) != 0;
}

void cmd_eat() { consume(TVAL_FOOD, MSG_EAT, "どれを食べますか? ", "食べ物がない。"); }

void cmd_quaff() { consume(TVAL_POTION, MSG_QUAFF, "どの薬を飲みますか? ", "飲める薬がない。"); }

void cmd_read_scroll() {
  // The three conditions that prevent reading are tested before the prompt, so they cost no turn.
  if (player->blind_turns) {
    print_message("目が見えない。");
    return;
  }
  if (player_grid_unlit()) {
    print_message("明かりがないので、暗くて読めない。");
    return;
  }
  if (player->confused_turns) {
    print_message("混乱していて読めない。");
    return;
  }
  int item = 0;
  if (!choose_item(&item, TVAL_SCROLL, "どの巻物を読みますか? ", "読める巻物がない。")) return;
  player->energy_used = 100;
  object_record *object = object_for_item(item);
  const item_identity id = identity_of(object);
  object_record read = *object;
  bool noticed = false;
  const bool used_up = apply_use_effect(object, &noticed);
  learn_from_use(&read, noticed);
  // A scroll that was not used up stays in its stack, but the turn is spent and the lesson has
  // been learned.
  if (!used_up) return;
  if (find_item_again(&item, id)) reduce_item_quantity(item, 1);
}

void cmd_use_staff() {
  int item = 0;
  if (!choose_item(&item, TVAL_STAFF, "どの杖を使いますか? ", "使える杖がない。")) return;
  player->energy_used = 100;
  object_record *object = object_for_item(item);
  // The roll comes before the look at the charges, so a failed attempt tells nothing about whether
  // the staff is empty.
  if (!device_roll_succeeds(object)) {
    if (is_option_on(OPT_FLUSH_FAILURE)) request_key_flush();
    print_message("杖をうまく使えなかった。");
    return;
  }
  if (object->pval <= 0) {
    if (is_option_on(OPT_FLUSH_FAILURE)) request_key_flush();
    print_message("この杖にはもう魔力が残っていない。");
    // Using an empty staff costs the turn and marks it as empty, which can change how it stacks
    // and sorts; hence the two notice flags.
    object->state |= OBJECT_STATE_EMPTY;
    player->pending_notice_flags |= notice_combine | notice_reorder;
    player->pending_window_flags |= window_pack;
    return;
  }
  play_sound_event(MSG_ZAP);
  const item_identity id = identity_of(object);
  bool noticed = false;
  const bool used = apply_use_effect(object, &noticed);
  // Unlike a scroll, the staff itself is needed afterwards for its charge, so if it is gone there
  // is neither a lesson nor a charge to take.
  if (!find_item_again(&item, id)) return;
  object = object_for_item(item);
  learn_from_use(object, noticed);
  // An effect that was not carried through still teaches the kind but keeps the charge.
  if (!used) return;
  object->pval--;
  report_charges(item);
}

void cmd_aim_wand() {
  int item = 0;
  if (!choose_item(&item, TVAL_WAND, "どの魔法棒で狙いますか? ", "使える魔法棒がない。")) return;
  object_record *object = object_for_item(item);
  const item_identity id = identity_of(object);
  bool noticed = false;
  // No energy is charged and no device roll is made in this function. A false result ends the
  // command with no lesson and no charge taken.
  if (!apply_use_effect(object, &noticed)) return;
  if (!find_item_again(&item, id)) return;
  object = object_for_item(item);
  learn_from_use(object, noticed);
  // One charge goes from the pval of the whole stack, and only after the item was found again.
  object->pval--;
  report_charges(item);
}

void cmd_zap_rod() {
  int item = 0;
  if (!choose_item(&item, TVAL_ROD, "どのロッドを振りますか? ", "使えるロッドがない。")) return;
  object_record *object = object_for_item(item);
  // The copy serves the lesson alone. Nothing is taken from the rod here, so it need not be found
  // again.
  object_record zapped = *object;
  bool noticed = false;
  if (!apply_use_effect(object, &noticed)) return;
  learn_from_use(&zapped, noticed);
}

void cmd_activate() {
  int item = 0;
  item_filter_hook = item_can_be_activated;
  if (!prompt_for_item(&item, "どのアイテムを始動させますか? ", "始動できるアイテムを装備していない。",
                       ITEM_PROMPT_EQUIPMENT))
    return;
  player->energy_used = 100;
  object_record *object = object_for_item(item);
  if (!device_roll_succeeds(object)) {
    if (is_option_on(OPT_FLUSH_FAILURE)) request_key_flush();
    print_message("うまく始動させることができなかった。");
    return;
  }
  bool noticed = false;
  // Neither result is used: activating teaches no kind here and takes no charge or item.
  apply_use_effect(object, &noticed);
}
