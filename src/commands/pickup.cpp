// The objects met on arrival at a grid, and the pickup command.
#include <cstring>

#include "commands/movement.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "objects/inventory_list.h"
#include "objects/item_prompt.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "objects/pack.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"
#include "support/sjis.h"
#include "town/squelch.h"

namespace {
// Objects move from the floor into the pack along two paths, and both end in
// pickup_one_floor_item. Arriving on a grid walks its pile: gold is credited, some objects are
// taken or reported at once, and the rest are counted for one summary or prompt after the walk.
// The pickup command instead shows a lettered list again and again until the player stops or
// nothing can be taken. Objects are handled by their index in object_list, and a successful pickup
// deletes the record, so pointers and links into it must not be used afterwards.
constexpr int PILE_GUARD = 10000;

// Gives null when the tables are not loaded or the kind number is out of range, 0 included, so
// callers must test the result.
const object_kind *kind_of(const object_record *object) {
  if (!object_kind_array || !game_limits || object->kind <= 0 || object->kind >= game_limits->object_kind_count)
    return nullptr;
  return &object_kind_array[object->kind];
}

// A pickup state counts only once the player is aware of the kind. An unaware kind matches no
// state at all, neither always, never nor squelch.
bool kind_aware_with_state(const object_record *object, uint8_t state) {
  const object_kind *kind = kind_of(object);
  return kind && kind->aware && kind->pickup_state == state;
}

void full_name(char *buffer, std::size_t size, const object_record *object) {
  build_object_name(buffer, size, object, true, OBJECT_NAME_FULL);
}

bool pack_room_for(const object_record *object) { return pack_has_room_for(object); }

// Index 0, an index past the list and a record whose kind is 0 all count as no object, which
// guards the callers against an index that has gone stale.
object_record *listed(int index) {
  return object_list && index > 0 && index < object_list_size && object_list[index].kind ? &object_list[index] : nullptr;
}
}  // namespace

// The order of the tests decides: without room nothing is taken, and the setting of the kind beats
// the inscription. A kind set to never stays on the floor even when the object is inscribed with
// =g.
bool should_auto_pickup_object(const object_record *object) {
  if (!pack_has_room_for(object)) return false;
  if (kind_aware_with_state(object, KIND_PICKUP_ALWAYS)) return true;
  if (kind_aware_with_state(object, KIND_PICKUP_NEVER)) return false;
  const char *inscription = object->inscription ? interned_string(object->inscription) : nullptr;
  return inscription && sjis_find_substring(inscription, "=g");
}

// True means the object is in the pack and its floor record is gone; false leaves the record in
// place.
bool pickup_one_floor_item(int index) {
  object_record *object = listed(index);
  if (!object) return false;
  char name[OBJECT_NAME_SIZE];
  // An object the pack cannot take stays where it is.
  if (!pack_has_room_for(object)) {
    full_name(name, sizeof name, object);
    print_message_format("ザックには%sを入れる隙間がない。", name);
    return false;
  }
  // Named before the move, so the first message describes the object as it lay on the floor. The
  // second message names whatever the pack slot holds afterwards.
  build_object_name(name, sizeof name, object, true, OBJECT_NAME_BASE);
  const int slot = carry_into_pack(object);
  if (slot < 0) {
    full_name(name, sizeof name, object);
    print_message_format("ザックには%sを入れる隙間がない。", name);
    return false;
  }
  print_message_format("%sを拾った。", name);
  char carried[OBJECT_NAME_SIZE];
  full_name(carried, sizeof carried, &inventory_slots[slot]);
  print_message_format("%s(%c)を持っている。", carried, inventory_index_to_letter(slot));
  // Comes last, after the failure paths have returned, so an object that was not carried is not
  // lost.
  delete_object_by_index(index);
  return true;
}

void handle_floor_items_on_arrival(bool pickup) {
  const int y = player->row, x = player->col;
  // Must run before the head of the pile is read from the grid, since a deletion can change it.
  delete_squelched_floor_items(y, x);
  if (!object_list) return;

  const bool easy_floor = is_option_on(OPT_EASY_FLOOR);
  const bool query = is_option_on(OPT_CARRY_QUERY_FLAG);
  int pickable = 0, not_pickable = 0;
  int16_t last_pickable = 0, last_not_pickable = 0;
  char name[OBJECT_NAME_SIZE];

  int16_t index = grid_object[y][x];
  // The guard ends the walk even if the next links were to form a loop.
  for (int guard = 0; index > 0 && guard < PILE_GUARD; guard++) {
    object_record *object = listed(index);
    if (!object) break;
    // Saved now, because the gold and pickup branches delete the record that holds the link.
    const int16_t next = object->next;
    full_name(name, sizeof name, object);
    interrupt_player_activity(false);

    if (kind_aware_with_state(object, KIND_SQUELCH)) {
      index = next;
      continue;
    }
    // Gold is credited whatever pickup and the options say, and it never enters the pack.
    if (object->tval == TVAL_GOLD) {
      print_message_format(" $%ld の価値がある%sを見つけた。", static_cast<long>(object->pval), name);
      player->gold += object->pval;
      player->pending_redraw_flags |= redraw_gold;
      player->pending_window_flags |= window_character | window_character_flags;
      delete_object_by_index(index);
      index = next;
      continue;
    }
    const bool never = kind_aware_with_state(object, KIND_PICKUP_NEVER);
    if (should_auto_pickup_object(object)) {
      pickup_one_floor_item(index);
    } else if (!easy_floor || never) {
      // Objects settled one at a time come here: all of them when easy_floor is off, otherwise
      // just the kinds set to never. Those are only reported, even when pickup is asked for, and
      // are not counted for the summary.
      if (!pickup || never) {
        print_message_format("%sがある。", name);
      } else if (pack_room_for(object)) {
        if (!query) {
          pickup_one_floor_item(index);
        } else {
          char question[OBJECT_NAME_SIZE + 32];
          format_bounded(question, sizeof question, "%sを拾いますか? ", name);
          if (ask_yes_no(question)) pickup_one_floor_item(index);
        }
      } else {
        print_message_format("ザックには%sを入れる隙間がない。", name);
      }
    } else if (!pickup || !pack_room_for(object)) {
      // Without pickup every object that reaches this point is counted here, so the number then
      // means objects lying around, not objects that do not fit.
      not_pickable++;
      last_not_pickable = index;
    } else if (query) {
      // With the query option on, the object is left for the prompt after the walk instead of
      // being asked about here.
      pickable++;
      last_pickable = index;
    } else {
      pickup_one_floor_item(index);
    }
    index = next;
  }

  if (!easy_floor) return;
  const int counted = pickable + not_pickable;
  if (!counted) return;
  if (!pickup) {
    if (counted == 1) {
      if (object_record *object = listed(last_pickable ? last_pickable : last_not_pickable)) {
        full_name(name, sizeof name, object);
        print_message_format("%sがある。", name);
      }
    } else {
      print_message_format("%d個のアイテムの山がある。", counted);
    }
    return;
  }
  if (!pickable) {
    if (not_pickable == 1) {
      if (object_record *object = listed(last_not_pickable)) {
        full_name(name, sizeof name, object);
        print_message_format("ザックには%sを入れる隙間がない。", name);
      }
    } else {
      print_message("ザックには床の上のアイテムを入れる隙間が一つもない。");
    }
    return;
  }
  // A single candidate is taken without a prompt, unless always_pickup is on; then even one object
  // goes through the choice below.
  if (pickable == 1 && !is_option_on(OPT_ALWAYS_PICKUP)) {
    pickup_one_floor_item(last_pickable);
    return;
  }
  // One choice after another until the prompt is left (never more than a pile holds).
  for (int round = 0; round < FLOOR_LIST_MAX; round++) {
    // Limits the prompt to objects that fit. The test is made afresh each round, as an earlier
    // pickup may have used up the room.
    item_filter_hook = pack_room_for;
    int item = 0;
    if (!prompt_for_item(&item, "どのアイテムを拾いますか? ", nullptr, ITEM_PROMPT_FLOOR)) break;
    // A floor object comes back as its negated index, so -37 means object_list[37]. Any other
    // choice, or a pickup that fails, ends the loop.
    if (item >= 0 || !pickup_one_floor_item(-item)) break;
  }
}

// The pile is collected anew each round, because every pickup removes a record and may take the
// last room. The picked flag only selects the wording once the floor is empty.
void cmd_pickup() {
  bool picked = false;
  // One round more than the list can hold: after FLOOR_LIST_MAX pickups a last pass can still
  // report the empty floor.
  for (int round = 0; round <= FLOOR_LIST_MAX; round++) {
    process_pending_updates();
    int16_t list[FLOOR_LIST_MAX];
    const int count = collect_floor_pile_indexes(list, FLOOR_LIST_MAX, player->row, player->col, 0);
    if (!count) {
      print_message(picked ? "あなたの足下にはもうアイテムはありません" : "あなたの足下にはアイテムはありません。");
      break;
    }
    bool room = false;
    // One object that fits is enough to show the list. The others are listed too, and
    // pickup_one_floor_item refuses them if chosen.
    for (int i = 0; i < count; i++) room |= pack_has_room_for(&object_list[list[i]]);
    if (!room) {
      print_message("ザックにはアイテムを入れる隙間がない。.");
      break;
    }
    save_screen();
    overlay_floor_list(list, count);
    const int choice = ask_letter_choice(count, "どのアイテムを拾いますか? (ESCでキャンセル):");
    if (choice < 0) {
      restore_screen();
      break;
    }
    if (pickup_one_floor_item(list[choice])) picked = true;
    restore_screen();
  }
  player->pending_notice_flags |= notice_combine | notice_reorder;
  process_notice_flags();
}
