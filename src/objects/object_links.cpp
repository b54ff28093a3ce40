// What the level code sees of floor objects, and the command reader's look at a worn
// object's inscription through the interface links.
#include "data/object_records.h"
#include "dungeon/level_links.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "objects/inventory_list.h"
#include "objects/object.h"
#include "objects/pack.h"
#include "player/player.h"

namespace {

bool valid_entry(int index) { return object_list && index > 0 && index < object_list_size; }

// The inscription of the object in an equipment slot, for the command reader's check.
const char *worn_inscription(int slot) {
  if (slot < SLOT_WEAPON || slot >= INVENTORY_SLOT_COUNT) return nullptr;
  const object_record &object = inventory_slots[slot];
  if (!object.kind || !object.inscription) return nullptr;
  return interned_string(object.inscription);
}

}  // namespace

bool view_level_object(int16_t index, level_object_view *out) {
  if (!valid_entry(index)) return false;
  const object_record &o = object_list[index];
  const object_kind &kind = object_kind_array[o.kind];
  out->kind = o.kind;
  out->next = o.next;
  out->marked = o.marked != 0;
  out->artifact = o.artifact != 0;
  out->gold = o.tval == TVAL_GOLD;
  out->shows_squelch_mark =
      kind.aware && kind.pickup_state == KIND_SQUELCH && !(o.state & OBJECT_STATE_QUEST_ITEM);
  return true;
}

void mark_level_object(int16_t index, bool marked) {
  if (valid_entry(index)) object_list[index].marked = marked ? 1 : 0;
}

void link_objects() {
  interface_links.equipment_inscription = worn_inscription;
}
