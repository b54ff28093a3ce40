// What the level and the player code see of objects, through their link records.
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/level_links.h"
#include "objects/object.h"
#include "player/player_links.h"

namespace {

bool valid_entry(int index) { return object_list && index > 0 && index < object_list_size; }

// One object of a floor pile, as the map and the view need it.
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

// The display glyph of a kind: its flavor's when it has one.
void kind_display_glyph(int kind, uint8_t *attr, char *ch) {
  const object_kind &k = object_kind_array[kind];
  if (k.flavor > 0 && flavor_array && game_limits && k.flavor < game_limits->flavor_count) {
    *attr = flavor_array[k.flavor].display_attr;
    *ch = static_cast<char>(flavor_array[k.flavor].display_char);
    return;
  }
  *attr = k.display_attr;
  *ch = static_cast<char>(k.display_char);
}

bool object_list_is_full() { return object_list_high_water >= object_list_size; }

// A worn object, as the player's derived values and the sidebar need it.
bool view_equipment(int slot, equipment_slot_view *out) {
  if (slot < SLOT_WEAPON || slot >= INVENTORY_SLOT_COUNT) return false;
  const object_record &o = inventory_slots[slot];
  if (o.kind == 0) return false;
  out->kind = o.kind;
  out->tval = o.tval;
  out->sval = o.sval;
  out->pval = o.pval;
  out->weight = o.weight;
  out->artifact = o.artifact != 0;
  out->known = object_is_known(&o);
  out->to_hit = o.to_hit;
  out->to_dam = o.to_dam;
  out->to_ac = o.to_ac;
  out->armor = o.armor;
  out->timeout = o.timeout;
  all_object_flag_words(&o, out->flags);
  kind_display_glyph(o.kind, &out->symbol_attr, &out->symbol_char);
  return true;
}

}  // namespace

void link_objects() {
  dungeon_links.view_object = view_level_object;
  dungeon_links.mark_object = mark_level_object;
  dungeon_links.clear_all_objects = clear_all_objects;
  dungeon_links.object_list_full = object_list_is_full;
  dungeon_links.delete_grid_objects = delete_grid_pile;
  player_links.view_equipment_slot = view_equipment;
}
