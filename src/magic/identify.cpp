// Identifying one object, with its message and the note of a found artifact.
#include "magic/identify.h"

#include "commands/notes.h"
#include "game/game_links.h"
#include "interface/prompts.h"
#include "magic/enchanting.h"
#include "magic/launch.h"
#include "magic/projection.h"
#include "objects/inventory_list.h"
#include "objects/item_prompt.h"
#include "objects/object_info.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "commands/target.h"
#include "player/player.h"
#include "support/format.h"
#include "town/autoinscription.h"
#include "town/squelch.h"

namespace {

// The highest level number an artifact's extra type records (130 and up mark other places).
constexpr int LAST_NOTED_LEVEL = 127;

}  // namespace

// Awareness, knowledge and inscription come before the squelch verdict and the name, so both are
// drawn from the identified object. The verdict is only returned: the object is still named and
// noted below, and the caller destroys it afterwards.
int identify_single_object(int item, object_record *object) {
  mark_kind_aware(object);
  mark_object_known(object);
  auto_inscribe_object(object);

  int verdict = 0;
  // Slots from SLOT_WEAPON up are worn and keep verdict 0, so callers leave them alone; pack slots
  // and negative floor numbers get a real verdict.
  if (item < SLOT_WEAPON) verdict = squelch_verdict(object, 0, true);
  player->pending_update_flags |= update_bonuses;
  player->pending_notice_flags |= notice_combine | notice_reorder;
  player->pending_window_flags |= window_pack | window_equipment | window_character | window_character_flags;

  char name[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, object, true, OBJECT_NAME_FULL);
  const char *label = item < SLOT_WEAPON ? squelch_verdict_label(verdict) : "";
  if (item >= SLOT_WEAPON) {
    print_message_format("%^s: %s(%c).", equipment_slot_phrase(item), name, inventory_index_to_letter(item));
  } else if (item < 0) {
    print_message_format("床上: %s。%s", name, label);
  } else {
    print_message_format("ザック中: %s(%c)。%s", name, inventory_index_to_letter(item), label);
  }

  // An artifact is noted once: extra_type gives the note its level and is then zeroed, so a second
  // identification records nothing. Values of 0 or above 127 fail the test and stay as they are.
  if (is_option_on(OPT_ADULT_TAKE_NOTES) && object->artifact && object->extra_type &&
      object->extra_type <= LAST_NOTED_LEVEL) {
    char artifact_name[OBJECT_NAME_SIZE];
    build_object_name(artifact_name, sizeof artifact_name, object, false, OBJECT_NAME_BASE);
    char note[OBJECT_NAME_SIZE + 32];
    format_bounded(note, sizeof note, "%sを見つけた。", artifact_name);
    write_note(note, object->extra_type);
    object->extra_type = 0;
  }
  return verdict;
}

namespace {

// Destroys an item the squelch settings asked for; true when it went.
bool destroy_if_squelched(int verdict, int item, object_record *object) {
  if (verdict != SQUELCH_VERDICT_DESTROY) return false;
  return destroy_squelched_item(verdict, item, object);
}

}  // namespace

bool choose_and_identify_item() {
  item_filter_hook = item_is_unidentified;
  int item = 0;
  if (!prompt_for_item(&item, "どのアイテムを鑑定しますか? ", "鑑定できるアイテムがない。",
                       ITEM_PROMPT_PACK | ITEM_PROMPT_EQUIPMENT | ITEM_PROMPT_FLOOR))
    return false;
  object_record *object = object_for_item(item);
  if (!object) return false;
  // The inner call runs first and supplies the verdict. The object may be gone afterwards, so it
  // is not touched again; a destroyed item still counts as identified.
  destroy_if_squelched(identify_single_object(item, object), item, object);
  return true;
}

bool choose_and_fully_identify_item() {
  item_filter_hook = item_is_not_fully_known;
  int item = 0;
  if (!prompt_for_item(&item, "完全に*鑑定*したいアイテム?", "鑑定すべきアイテムがない。",
                       ITEM_PROMPT_PACK | ITEM_PROMPT_EQUIPMENT | ITEM_PROMPT_FLOOR))
    return false;
  object_record *object = object_for_item(item);
  if (!object) return false;
  const int verdict = identify_single_object(item, object);
  // The verdict is held back until the object is marked and the queued updates have run. The
  // examine screen needs a living object, so it follows only when nothing was destroyed.
  object->state |= OBJECT_STATE_FULLY_KNOWN;
  process_pending_updates();
  if (!destroy_if_squelched(verdict, item, object)) show_object_examine_screen(object);
  return true;
}

void identify_carried_objects() {
  for (int slot = SLOT_WEAPON; slot < INVENTORY_SLOT_COUNT; slot++) {
    object_record *object = &inventory_slots[slot];
    if (object->kind && !object_is_known(object)) identify_single_object(slot, object);
  }
  // A destroyed stack closes the pack up: the same slot is looked at again.
  for (int slot = 0; slot <= SLOT_OVERFLOW;) {
    object_record *object = &inventory_slots[slot];
    if (!object->kind || object_is_known(object)) {
      slot++;
      continue;
    }
    // The index moves on only when the item stays: if slot 3 is destroyed, the stack from slot 4
    // slides into 3 and is tested next. A kept item is now known, so the loop still ends.
    if (!destroy_if_squelched(identify_single_object(slot, object), slot, object)) slot++;
  }
}

bool identify_carried_and_nearby(int radius) {
  // Direction 5 aims at the target, so the player's own grid is made the target first, replacing
  // an earlier one. The ball's damage is 0 because the projection type does the identifying.
  set_target_grid(player->row, player->col);
  launch_ball_toward(proj_identify, 5, 0, radius);
  identify_carried_objects();
  return true;
}
