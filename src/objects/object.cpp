// The object record's constructors, the rule for a known object and the inventory slots.
#include "objects/object.h"

#include <cstring>

#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/startup_steps.h"

object_record inventory_slots[INVENTORY_SLOT_COUNT];

void clear_object_record(object_record *object) { *object = object_record{}; }

void copy_object_record(object_record *destination, const object_record *source) {
  if (destination != source) *destination = *source;
}

// The kind's values on a wiped record; the state bits follow from its cost and flags.
int32_t init_object_from_kind(object_record *object, int kind) {
  clear_object_record(object);
  const object_kind &k = object_kind_array[kind];
  object->kind = static_cast<int16_t>(kind);
  object->tval = k.tval;
  object->sval = k.sval;
  object->pval = k.pval;
  object->number = 1;
  object->weight = k.weight;
  object->to_hit = k.to_h;
  object->to_dam = k.to_d;
  object->to_ac = k.to_a;
  object->armor = k.ac;
  object->dice_count = k.dice_count;
  object->dice_sides = k.dice_sides;
  if (k.cost <= 0) object->state |= OBJECT_STATE_BROKEN;
  if (k.flags[2] & TR3_LIGHT_CURSE) object->state |= OBJECT_STATE_CURSED;
  if (k.flags[2] & TR3_PERFECT_BALANCE) object->state |= OBJECT_STATE_WELL_BALANCED;
  return k.cost;
}

bool object_is_known(const object_record *object) {
  if (object->state & OBJECT_STATE_KNOWN) return true;
  const object_kind &k = object_kind_array[object->kind];
  return (k.flags[2] & TR3_EASY_KNOW) && k.aware;
}

object_record *object_for_item(int item) {
  if (item >= 0) return item < INVENTORY_SLOT_COUNT ? &inventory_slots[item] : nullptr;
  if (item <= -object_list_size || object_list == nullptr) return nullptr;
  return &object_list[-item];
}

// Start-up and shutdown steps of the inventory: the slots start and end empty.
void init_inventory_slots() { std::memset(inventory_slots, 0, sizeof(inventory_slots)); }
void free_inventory_slots() { std::memset(inventory_slots, 0, sizeof(inventory_slots)); }
