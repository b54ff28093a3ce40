// Showing the pack and the equipment, wielding, taking off, dropping and destroying.
#include "commands/inventory_commands.h"

#include <string>

#include "data/flag_names.h"
#include "data/object_records.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "objects/inventory_list.h"
#include "objects/item_prompt.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "objects/pack.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"

namespace {

// These commands pick an item through the item prompt, make their refusals, and only then charge
// energy and change the pack, the equipment or the floor. A chosen item is one number: zero or
// more is an inventory slot, pack and equipment alike, and a negative one is a floor object's
// index negated. The prompts are narrowed by shared filter variables that have to be set just
// before the call. Recalculating bonuses and redrawing are not done here but requested through the
// player's pending flags.
constexpr int KEY_ESCAPE = 27;

std::string full_name(const object_record *object) {
  char name[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, object, true, OBJECT_NAME_FULL);
  return name;
}

// Lists the pack or the equipment with every item shown, then reads the next command key.
void show_list_and_take_key(int16_t mode, void (*overlay)(), const char *title) {
  player->item_list_mode = mode;
  save_screen();
  // The flag is up only while the list is drawn, so that later item prompts filter again.
  item_filter_show_all = 1;
  overlay();
  item_filter_show_all = 0;
  put_text(title, 0, 0);
  const int key = read_key();
  restore_screen();
  if (key == KEY_ESCAPE) return;
  // The key is not run here but queued as the next command, with a note that the list was shown.
  // Escape has already returned above, so it queues nothing.
  player->queued_command_key = static_cast<int16_t>(key);
  player->item_list_shown = 1;
}

const char *wield_phrase(int slot) {
  if (slot == SLOT_WEAPON) return "を打撃用に装備した";
  if (slot == SLOT_BOW) return "を射撃用に装備した";
  if (slot == SLOT_LIGHT) return "を光源にした";
  return "を装備した";
}

bool is_ring(const object_record *object) { return object->tval == TVAL_RING; }

bool is_device(int tval) { return tval == TVAL_STAFF || tval == TVAL_WAND || tval == TVAL_ROD; }

// The name of amount items of a stack (a device's share of the charges).
std::string name_for_amount(const object_record *object, int amount) {
  // Number and charges are changed on a copy, because the name is needed before the player has
  // agreed to anything.
  object_record copy = *object;
  copy.number = static_cast<uint8_t>(amount);
  // A part of a device stack gets its proportional share, rounded down: 3 of 5 wands with 12
  // charges together are named with 3 * 12 / 5 = 7. The whole stack keeps its full count, and the
  // test for a number above zero guards the division.
  if (is_device(object->tval) && amount < object->number && object->number > 0)
    copy.pval = static_cast<int16_t>(amount * object->pval / object->number);
  return full_name(&copy);
}

// The kind's name as for several of its objects.
std::string plural_kind_name(int kind) {
  char name[OBJECT_NAME_SIZE];
  build_plural_kind_name(name, sizeof name, kind);
  return name;
}

const char *ego_name(int ego) {
  const ego_item_record &record = ego_item_array[ego];
  const uint32_t offset = is_option_on(OPT_ENGLISH_OBJECT) ? record.name_en : record.name_jp;
  // Offset 0 means that the record has no name in the chosen language.
  return offset ? ego_item_names + offset : "";
}

// The destroy confirmation; false when the player declines.
bool agree_to_destroy(const object_record *object, const std::string &name) {
  if (!is_option_on(OPT_VERIFY_DESTROY)) return true;
  char question[OBJECT_NAME_SIZE + 64];
  format_bounded(question, sizeof question, "本当に%sを壊しますか? ", name.c_str());
  object_kind &kind = object_kind_array[object->kind];
  // A known ego item is offered the rule for its ego type instead of the one for its kind, so this
  // branch has to come before the kind's question.
  if (object_is_known(object) && object->ego) {
    // The answer is 0 for no and 2 for the extra key, which agrees to the destruction and also
    // sets the rule; anything else is a plain yes.
    const int answer = ask_yes_no_or_key(question, 'E');
    if (answer == 0) return false;
    if (answer == 2) {
      ego_item_array[object->ego].squelch = 1;
      print_message_format("エゴ・アイテム、%sを鑑定時に自動破壊するように設定しました。", ego_name(object->ego));
    }
    return true;
  }
  // With an unaware kind, or one that is the base of an artifact, no rule for the whole kind is
  // offered.
  if (!kind.aware || (kind.flags[2] & TR3_INSTA_ART)) return ask_yes_no(question);
  const int answer = ask_yes_no_or_key(question, 's');
  if (answer == 0) return false;
  if (answer == 2) {
    kind.pickup_state = KIND_SQUELCH;
    print_message_format("全ての %s 自動的に破壊されます。", plural_kind_name(object->kind).c_str());
    // Objects of this kind may be in sight, so the view is forgotten and built again.
    player->pending_update_flags |= update_forget_view | update_view;
  }
  return true;
}

}  // namespace

bool item_can_be_wielded(const object_record *object) {
  if (object->state & OBJECT_STATE_QUEST_ITEM) return false;
  // Equipment slots lie above the overflow slot; a result at or below it means the object cannot
  // be worn.
  return equipment_slot_for_object(object) > SLOT_OVERFLOW;
}

bool item_can_be_destroyed(const object_record *object) {
  if (!object->artifact) return true;
  // A known artifact is refused at the prompt. An unknown one passes, so the refusal in
  // cmd_destroy is what tells the player about it.
  if (object_is_known(object)) return false;
  // The discount field doubles as the place for the pseudo-identification mark; these three are
  // the marks cmd_destroy leaves.
  return object->discount != PSEUDO_ID_TERRIBLE && object->discount != PSEUDO_ID_SPECIAL &&
         object->discount != PSEUDO_ID_INDESTRUCTIBLE;
}

void cmd_show_pack() { show_list_and_take_key(ITEM_LIST_PACK, overlay_pack_list, "(持ち物) コマンド: "); }

void cmd_show_equipment() {
  show_list_and_take_key(ITEM_LIST_EQUIPMENT, overlay_equipment_list, "(装備) コマンド: ");
}

void cmd_wield() {
  int item = 0;
  item_filter_hook = item_can_be_wielded;
  if (!prompt_for_item(&item, "どれを装備しますか? ", "装備可能なアイテムがない。", ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR))
    return;
  object_record *source = object_for_item(item);
  int slot = equipment_slot_for_object(source);

  // A ring with both hands taken replaces the ring the player names.
  if (is_ring(source) && inventory_slots[SLOT_LEFT_RING].kind && inventory_slots[SLOT_RIGHT_RING].kind) {
    item_filter_tval = TVAL_RING;
    // The answer overwrites the slot computed above, so the rest of the command works on the ring
    // the player chose.
    if (!prompt_for_item(&slot, "どの指輪と取り替えますか? ", "おっと.", ITEM_PROMPT_EQUIPMENT)) return;
  }

  object_record *worn = &inventory_slots[slot];
  // Checked before any energy is spent or anything is moved, so a cursed item in the slot costs no
  // turn.
  if (worn->kind && (worn->state & OBJECT_STATE_CURSED)) {
    print_message_format("%s%sは呪われているようだ。", equipment_slot_phrase(slot), full_name(worn).c_str());
    return;
  }

  player->energy_used = 100;
  // A copy is taken first, because removing the item from its stack may empty or shift the slot
  // that source points to.
  object_record wielded = *source;
  wielded.number = 1;
  // The sign tells the two places apart: 4 is inventory slot 4, while -4 is floor object 4.
  if (item >= 0) {
    change_inventory_quantity(item, -1);
    remove_empty_inventory_item(item);
  } else {
    change_floor_quantity(-item, -1);
    remove_empty_floor_item(-item);
  }
  // The old item comes off only after the new one has left its stack, so a pack slot freed by the
  // new one is already free.
  if (inventory_slots[slot].kind) take_off_equipment(slot, 255);
  object_record &placed = inventory_slots[slot];
  placed = wielded;
  // The copy may come from a floor pile, so its links to other objects and to a carrier must not
  // follow it into the slot.
  placed.next = placed.carrier = 0;
  placed.marked = 0;
  // The copy's number is 1, so the weight of one object is the whole addition.
  player->total_weight += placed.weight;
  player->equipment_count++;

  print_message_format("%s(%c)%s。", full_name(&placed).c_str(), inventory_index_to_letter(slot), wield_phrase(slot));
  if (placed.state & OBJECT_STATE_CURSED) {
    print_message("うわ！ すさまじく冷たい！");
    // A discount from 1 to 99 is kept and anything else gives way to the curse mark: 25 stays 25,
    // while 0 becomes PSEUDO_ID_CURSED.
    if (placed.discount < 1 || placed.discount > 99) placed.discount = PSEUDO_ID_CURSED;
    placed.state |= OBJECT_STATE_SENSED;
  }
  player->pending_update_flags |= update_bonuses | update_light | update_mana;
  player->pending_window_flags |= window_pack | window_equipment | window_character | window_character_flags;
  player->pending_redraw_flags |= redraw_equipment_symbols | redraw_resists;
}

void cmd_take_off() {
  int item = 0;
  if (!prompt_for_item(&item, "どれを装備からはずしますか? ", "はずせる装備がない。", ITEM_PROMPT_EQUIPMENT)) return;
  if (inventory_slots[item].state & OBJECT_STATE_CURSED) {
    print_message("ふーむ、どうやら呪われているようだ。");
    return;
  }
  player->energy_used = 50;
  take_off_equipment(item, 255);
}

void cmd_drop() {
  int item = 0;
  if (!prompt_for_item(&item, "どのアイテムを落としますか? ", "落とせるアイテムを持っていない。",
                       ITEM_PROMPT_EQUIPMENT | ITEM_PROMPT_PACK))
    return;
  // The floor is not offered by this prompt, so the number can index the inventory directly.
  const object_record *object = &inventory_slots[item];
  const int amount = prompt_for_quantity(nullptr, object->number);
  if (amount <= 0) return;
  // A curse holds only what is worn. Slots below the weapon slot belong to the pack, and a cursed
  // item there can be dropped.
  if (item >= SLOT_WEAPON && (object->state & OBJECT_STATE_CURSED)) {
    print_message("ふーむ、どうやら呪われているようだ。");
    return;
  }
  player->energy_used = 50;
  drop_inventory_item(item, amount);
}

void cmd_destroy() {
  int item = 0;
  item_filter_hook = item_can_be_destroyed;
  if (!prompt_for_item(&item, "どのアイテムを壊しますか? ", "壊せるアイテムを持っていない。", ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR))
    return;
  object_record *object = object_for_item(item);
  const int amount = prompt_for_quantity(nullptr, object->number);
  if (amount <= 0) return;
  const std::string name = name_for_amount(object, amount);
  if (!agree_to_destroy(object, name)) return;

  player->energy_used = 100;
  // Trying to destroy an artifact costs the turn and leaves a mark: indestructible if it was not
  // sensed before, terrible if it was sensed and is cursed or broken, special otherwise. With that
  // mark the item filter no longer offers it.
  if (object->artifact) {
    print_message_format("%sは破壊不可能だ。", name.c_str());
    if (!object_is_known(object)) {
      if (!(object->state & OBJECT_STATE_SENSED)) object->discount = PSEUDO_ID_INDESTRUCTIBLE;
      else if (object->state & (OBJECT_STATE_CURSED | OBJECT_STATE_BROKEN)) object->discount = PSEUDO_ID_TERRIBLE;
      else object->discount = PSEUDO_ID_SPECIAL;
    }
    player->pending_notice_flags |= notice_combine;
    player->pending_window_flags |= window_pack | window_equipment;
    player->pending_redraw_flags |= redraw_equipment_symbols | redraw_resists;
    return;
  }
  print_message_format("%sを壊した。", name.c_str());
  // Has to come before the reduction, which may use up the stack and leave the pointer with no
  // object behind it.
  deduct_removed_device_charges(object, amount);
  reduce_item_quantity(item, amount);
}
