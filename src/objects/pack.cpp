// Quantities, carrying, taking off, combining, sorting, device charges and dropping.
#include "objects/pack.h"

#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "interface/prompts.h"
#include "objects/floor_pile.h"
#include "objects/inventory_list.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "player/player.h"
#include "town/autoinscription.h"

namespace {

// Moves objects between pack, equipment and floor, keeping the player's weight, counts and pending
// flags in step. Removal runs in a fixed order: change the quantity, report it, then remove the
// empty record, because the first two steps still need that record. Carrying tries to merge first
// and otherwise inserts in pack order, with SLOT_OVERFLOW as one extra place behind the pack.
// Items are numbered from 0 up in the inventory and negatively on the floor, where functions
// taking an index expect the positive form.
bool is_device(int tval) { return tval == TVAL_STAFF || tval == TVAL_WAND || tval == TVAL_ROD; }

// The tval of the books of the player's class (0 for none).
int realm_book_tval() {
  // With no class data loaded the result is 0, which the pack order treats as having no favoured
  // books.
  if (!p_class_array) return 0;
  return p_class_array[player->player_class].spell_book;
}

// Identified for the pack order: known bit, or a kind that is EASY_KNOW.
bool identified_for_order(const object_record *o) {
  if (o->state & OBJECT_STATE_KNOWN) return true;
  return (object_kind_array[o->kind].flags[2] & TR3_EASY_KNOW) != 0;
}

bool kind_aware(const object_record *o) { return object_kind_array[o->kind].aware != 0; }

void full_name(char *buffer, std::size_t size, const object_record *o) {
  build_object_name(buffer, size, o, true, OBJECT_NAME_FULL);
}

// Closes the pack over slot i (0-23) and empties the overflow slot.
void close_pack_over(int i) {
  // The overflow item moves into the last pack slot, so its old place must be cleared or it would
  // exist twice. The caller lowers pack_count.
  for (int k = i; k < SLOT_OVERFLOW; k++) inventory_slots[k] = inventory_slots[k + 1];
  clear_object_record(&inventory_slots[SLOT_OVERFLOW]);
}

void report_charges(const object_record *o, const char *remaining, const char *none) {
  // The charges of an unidentified device are not given away. Rods are left out below.
  if (!o || !object_is_known(o)) return;
  if (o->tval != TVAL_WAND && o->tval != TVAL_STAFF) return;
  if (o->pval > 0) print_message_format(remaining, o->pval);
  else print_message(none);
}

}  // namespace

void report_inventory_charges(int slot) {
  report_charges(object_for_item(slot), "あと %d 回分の魔力が残っている。", "もう魔力が残っていない。");
}

void report_floor_charges(int index) {
  report_charges(object_for_item(-index), "この床上のアイテムは、あと %d 回分の魔力が残っている。",
                 "この床上のアイテムは、もう魔力が残っていない。");
}

void report_inventory_quantity(int slot) {
  const object_record *o = object_for_item(slot);
  if (!o) return;
  char name[OBJECT_NAME_SIZE];
  full_name(name, sizeof name, o);
  // A used-up stack still has its record here, so its name can be built; removal must therefore
  // come after this report.
  if (o->number > 0) print_message_format("まだ%s(%c)を持っている。", name, inventory_index_to_letter(slot));
  else print_message_format("もう%sを持っていない。", name);
}

void report_floor_quantity(int index) {
  const object_record *o = object_for_item(-index);
  if (!o) return;
  char name[OBJECT_NAME_SIZE];
  full_name(name, sizeof name, o);
  if (o->number > 0) print_message_format("床上には、まだ %sがある。", name);
  else print_message_format("床上には、もう%sはない。", name);
}

void change_inventory_quantity(int slot, int delta) {
  object_record *o = object_for_item(slot);
  if (!o) return;
  int number = o->number + delta;
  // The count is stored in one byte, so it is held to 0-255 before narrowing.
  if (number > 255) number = 255;
  if (number < 0) number = 0;
  // Recomputed after the limits, so the weight follows what really changed: taking 10 from a stack
  // of 3 gives -3.
  int change = number - o->number;
  if (!change) return;
  o->number = static_cast<uint8_t>(number);
  player->total_weight += o->weight * change;
  player->pending_update_flags |= update_bonuses | update_mana;
  player->pending_notice_flags |= notice_combine;
  player->pending_window_flags |= window_pack | window_equipment;
}

void change_floor_quantity(int index, int delta) {
  object_record *o = object_for_item(-index);
  // A zero or negative index would turn into an inventory slot when negated, so it is refused.
  if (!o || index <= 0) return;
  int number = o->number + delta;
  if (number > 255) number = 255;
  if (number < 0) number = 0;
  o->number = static_cast<uint8_t>(number);
}

void remove_empty_inventory_item(int slot) {
  object_record *o = object_for_item(slot);
  // Only a record that has a kind but no items left is removed, so calling this after any
  // reduction is harmless.
  if (!o || slot < 0 || !o->kind || o->number) return;
  // The pack must stay without gaps, so later slots move down and their letters change; an
  // equipment slot is fixed and is only cleared. The weight is not touched here, since
  // change_inventory_quantity has already taken it off.
  if (slot < SLOT_WEAPON) {
    player->pack_count--;
    close_pack_over(slot);
    player->pending_window_flags |= window_pack;
  } else {
    player->equipment_count--;
    clear_object_record(o);
    player->pending_update_flags |= update_bonuses | update_light | update_mana;
    player->pending_window_flags |= window_equipment | window_character | window_character_flags;
    player->pending_redraw_flags |= redraw_resists | redraw_equipment_symbols;
  }
}

void reduce_item_quantity(int item, int amount) {
  if (item >= 0) {
    change_inventory_quantity(item, -amount);
    report_inventory_quantity(item);
    remove_empty_inventory_item(item);
  } else {
    change_floor_quantity(-item, -amount);
    report_floor_quantity(-item);
    remove_empty_floor_item(-item);
  }
}

bool pack_has_room_for(const object_record *object) {
  // A full pack still takes an object that stacks. The overflow slot does not count as room here,
  // though carry_into_pack can use it.
  if (player->pack_count < INVENTORY_PACK_SLOTS) return true;
  for (int i = 0; i < INVENTORY_PACK_SLOTS; i++) {
    if (inventory_slots[i].kind && objects_can_stack(&inventory_slots[i], object)) return true;
  }
  return false;
}

bool object_goes_before_in_pack(const object_record *o, const object_record *s) {
  int realm = realm_book_tval();
  bool o_book = realm && o->tval == realm, s_book = realm && s->tval == realm;
  // Books of the player's own class come before everything else; after them, higher tvals come
  // first.
  if (o_book != s_book) return o_book;
  if (o->tval != s->tval) return o->tval > s->tval;
  // An unrecognised object goes behind all others of its tval. Equal objects give false both ways,
  // so a newcomer lands behind its equals and sorting does not swap them.
  if (!kind_aware(o)) return false;
  if (!kind_aware(s)) return true;
  if (o->sval != s->sval) return o->sval < s->sval;
  if (!identified_for_order(o)) return false;
  if (!identified_for_order(s)) return true;
  // Among identified lights of one sval, the one with more turns left comes first.
  if (o->tval == TVAL_LIGHT && o->timeout != s->timeout) return o->timeout > s->timeout;
  return object_value_as_known(o) > object_value_as_known(s);
}

int carry_into_pack(const object_record *object) {
  if (!object->kind) return -1;
  // Merging is tried before looking for a free slot, so a stackable object uses up no room and
  // keeps the stack's place.
  for (int i = 0; i < INVENTORY_PACK_SLOTS; i++) {
    object_record *s = &inventory_slots[i];
    if (!s->kind || !objects_can_stack(s, object)) continue;
    merge_stacks(s, object);
    player->total_weight += object->number * object->weight;
    player->pending_update_flags |= update_bonuses;
    player->pending_window_flags |= window_pack;
    return i;
  }
  // With exactly INVENTORY_PACK_SLOTS items the overflow slot may still be free; beyond that
  // nothing more fits.
  if (player->pack_count > INVENTORY_PACK_SLOTS) return -1;
  int n = 0;
  while (n <= SLOT_OVERFLOW && inventory_slots[n].kind) n++;
  if (n > SLOT_OVERFLOW) return -1;
  object_record copy = *object;
  // Works on the copy, so the caller's object keeps its own inscription.
  auto_inscribe_object(&copy);
  // An object that lands in the overflow slot stays there unsorted; any other is moved to its
  // place in the order.
  if (n < SLOT_OVERFLOW) {
    int j = 0;
    while (j < n && !object_goes_before_in_pack(&copy, &inventory_slots[j])) j++;
    // Runs from the free slot downward, so each record is copied before it is overwritten.
    for (int k = n; k > j; k--) inventory_slots[k] = inventory_slots[k - 1];
    n = j;
  }
  // The copied links and position belong to where the object lay before and mean nothing in the
  // pack.
  copy.next = 0;
  copy.carrier = 0;
  copy.row = copy.col = 0;
  copy.marked = 0;
  inventory_slots[n] = copy;
  player->total_weight += copy.number * copy.weight;
  player->pack_count++;
  player->pending_update_flags |= update_bonuses;
  player->pending_notice_flags |= notice_combine | notice_reorder;
  player->pending_window_flags |= window_pack;
  return n;
}

int take_off_equipment(int slot, int amount) {
  object_record *o = object_for_item(slot);
  if (!o || slot < SLOT_WEAPON || !o->kind || amount < 1) return -1;
  if (amount > o->number) amount = o->number;
  // Taken before the quantity changes, because removal clears the slot.
  object_record copy = *o;
  copy.number = static_cast<uint8_t>(amount);
  char name[OBJECT_NAME_SIZE];
  full_name(name, sizeof name, &copy);
  const char *act = slot == SLOT_LIGHT ? "を光源からはずした" : "を装備からはずした";
  // This takes the weight off and carry_into_pack adds it again, so moving an item into the pack
  // leaves the total unchanged.
  change_inventory_quantity(slot, -amount);
  remove_empty_inventory_item(slot);
  int pack_slot = carry_into_pack(&copy);
  if (pack_slot < 0) {
    // No room even in the overflow slot: the items go to the floor rather than vanish.
    print_message_format("%s%s。", name, act);
    print_message_format("%sは床に落ちた。", name);
    drop_object_nearby(&copy, -1, player->row, player->col);
    return -1;
  }
  print_message_format("%s(%c)%s。", name, inventory_index_to_letter(pack_slot), act);
  return pack_slot;
}

void merge_pack_stacks() {
  bool merged = false;
  // Working from the back means that closing the gap at i shifts only slots already checked. If
  // slot 5 merges into slot 2, old slot 6 moves to 5 and the loop goes on with 4.
  for (int i = SLOT_OVERFLOW; i > 0; i--) {
    object_record *o = &inventory_slots[i];
    if (!o->kind) continue;
    for (int j = 0; j < i; j++) {
      object_record *s = &inventory_slots[j];
      if (!s->kind || !objects_can_stack(s, o)) continue;
      merge_stacks(s, o);
      // Only the count of used slots falls; the items are all still carried, so the weight stays
      // as it is.
      player->pack_count--;
      close_pack_over(i);
      player->pending_window_flags |= window_pack;
      merged = true;
      break;
    }
  }
  if (merged) print_message("ザックの中のアイテムをまとめ直した。");
}

void sort_pack() {
  bool moved = false;
  for (int i = 0; i < INVENTORY_PACK_SLOTS; i++) {
    if (!inventory_slots[i].kind) continue;
    // An insertion sort: slots before i are already in order, and the item moves ahead of the
    // first one it should precede. The overflow slot takes no part.
    int j = 0;
    while (j < i && !object_goes_before_in_pack(&inventory_slots[i], &inventory_slots[j])) j++;
    if (j >= i) continue;
    object_record moving = inventory_slots[i];
    for (int k = i; k > j; k--) inventory_slots[k] = inventory_slots[k - 1];
    inventory_slots[j] = moving;
    moved = true;
  }
  player->pending_window_flags |= window_pack;
  if (moved) print_message("ザックの中のアイテムを並べ直した。");
}

void split_device_charges(object_record *source, object_record *copy, int amount) {
  if (!is_device(source->tval) || source->number == 0) return;
  // When the whole stack goes, the source keeps its charges, since the caller is about to remove
  // it.
  bool part = amount < source->number;
  // Needs the source's number from before the removal. Splitting 2 from 5 wands with 12 charges
  // gives the copy 2 * 12 / 5 = 4 and leaves 8, so the rounding favours the source.
  copy->pval = static_cast<int16_t>(amount * source->pval / source->number);
  if (part) source->pval = static_cast<int16_t>(source->pval - copy->pval);
  if (source->tval == TVAL_ROD && source->timeout > 0) {
    // The copy takes as much of the timeout as its own pval allows. One of three rods with pval 30
    // and timeout 15 gets pval 10 and timeout 10, leaving the others 5.
    copy->timeout = copy->pval < source->timeout ? copy->pval : source->timeout;
    if (part) source->timeout = static_cast<int16_t>(source->timeout - copy->timeout);
  }
}

void deduct_removed_device_charges(object_record *object, int amount) {
  // When all items go, the record is left alone. Otherwise the share is rounded as in
  // split_device_charges, so this too must run before the number is lowered.
  if (!is_device(object->tval) || amount >= object->number) return;
  object->pval = static_cast<int16_t>(object->pval - amount * object->pval / object->number);
}

void drop_inventory_item(int slot, int amount) {
  object_record *o = object_for_item(slot);
  if (!o || slot < 0 || !o->kind || amount < 1) return;
  if (amount > o->number) amount = o->number;
  // Worn items pass through the pack first and are dropped from the slot where they landed, which
  // may be a stack they merged with.
  if (slot >= SLOT_WEAPON) {
    slot = take_off_equipment(slot, amount);
    // A negative slot also means that the pack had no place and the items already lie on the
    // floor.
    if (slot < 0) return;
    o = &inventory_slots[slot];
  }
  object_record copy = *o;
  copy.number = static_cast<uint8_t>(amount);
  // Must come before the quantity changes, as it divides by the old number, and before the name is
  // built, so that the message shows the dropped part's own charges.
  split_device_charges(o, &copy, amount);
  char name[OBJECT_NAME_SIZE];
  full_name(name, sizeof name, &copy);
  print_message_format("%s(%c)を落とした。", name, inventory_index_to_letter(slot));
  drop_object_nearby(&copy, -1, player->row, player->col);
  change_inventory_quantity(slot, -amount);
  report_inventory_quantity(slot);
  remove_empty_inventory_item(slot);
}
