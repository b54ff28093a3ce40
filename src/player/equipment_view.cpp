// What the player code sees of a worn object: the equipment slots of the inventory.
#include "player/equipment_view.h"

#include "data/object_records.h"
#include "data/world_records.h"
#include "objects/object.h"
#include "objects/object_flags.h"

namespace {

const object_kind *kind_of(const object_record &o) {
  // Kind 0 marks an empty slot. The limit check keeps a bad kind number from indexing past the
  // kind table.
  if (!object_kind_array || !game_limits || o.kind <= 0 || o.kind >= game_limits->object_kind_count)
    return nullptr;
  return &object_kind_array[o.kind];
}

}  // namespace

bool view_worn_object(int slot, equipment_slot_view *out) {
  if (slot < SLOT_WEAPON || slot >= INVENTORY_SLOT_COUNT) return false;
  const object_record &o = inventory_slots[slot];
  const object_kind *kind = kind_of(o);
  if (!kind) return false;
  // Filled locally and copied at the end, so *out is left untouched whenever the function returns
  // false.
  equipment_slot_view v{};
  v.kind = o.kind;
  v.tval = o.tval;
  v.sval = o.sval;
  v.pval = o.pval;
  v.weight = o.weight;
  v.artifact = o.artifact != 0;
  v.known = object_is_known(&o);
  v.to_hit = o.to_hit;
  v.to_dam = o.to_dam;
  v.to_ac = o.to_ac;
  v.armor = o.armor;
  v.timeout = o.timeout;
  gather_all_object_flags(&o, v.flags);
  v.symbol_attr = kind->display_attr;
  v.symbol_char = static_cast<char>(kind->display_char);
  // The flavor's glyph replaces the kind's only if the flavor table is there and the index is in
  // range. game_limits needs no test, because kind_of returned a record.
  if (kind->flavor > 0 && flavor_array && kind->flavor < game_limits->flavor_count) {
    v.symbol_attr = flavor_array[kind->flavor].display_attr;
    v.symbol_char = static_cast<char>(flavor_array[kind->flavor].display_char);
  }
  *out = v;
  return true;
}
