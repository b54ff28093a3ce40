// The starting kit of a new character: the class's items, worn when they go in a free
// equipment slot and carried otherwise, then food and torches.
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "interface/prompts.h"
#include "objects/inventory_list.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "player/birth.h"
#include "support/format.h"
#include "support/random.h"

namespace {
constexpr int FOOD_SVAL_RATION = 35;
constexpr int TORCH_SVAL = 0;

// A known object of an aware kind, number items of it; false when the kind does not exist.
bool make_kit_object(object_record *object, int tval, int sval, int number) {
  const int kind = find_kind_quietly(tval, sval);
  if (!kind) return false;
  init_object_from_kind(object, kind);
  object->number = static_cast<uint8_t>(number);
  mark_kind_aware(object);
  mark_object_known(object);
  return true;
}

void carry(object_record *object) { carry_into_pack(object); }

const char *wield_phrase(int slot) {
  if (slot == SLOT_WEAPON) return "を打撃用に装備した";
  if (slot == SLOT_BOW) return "を射撃用に装備した";
  if (slot == SLOT_LIGHT) return "を光源にした";
  return "を装備した";
}

// Wears the object in its slot (announced), or carries it when it has none or the slot is
// already taken by an earlier item of the kit.
void wear_or_carry(object_record *object) {
  const int slot = equipment_slot_for_object(object);
  if (slot < SLOT_WEAPON || slot >= INVENTORY_SLOT_COUNT || inventory_slots[slot].kind) {
    carry(object);
    return;
  }
  copy_object_record(&inventory_slots[slot], object);
  player->equipment_count++;
  player->total_weight += object->weight * object->number;
  char name[160] = "";
  build_object_name(name, sizeof name, &inventory_slots[slot], true, 3);
  print_message_format("%s(%c)%s。", name, inventory_index_to_letter(slot), wield_phrase(slot));
  flush_pending_message();
}
}  // namespace

void give_starting_equipment() {
  const int classes = p_class_array && game_limits ? game_limits->player_class_count : 0;
  if (player->player_class < classes) {
    for (const class_start_item &item : p_class_array[player->player_class].start_items) {
      if (!item.tval) continue;
      const int spread = item.max_count > item.min_count ? item.max_count - item.min_count : 0;
      const int number = item.min_count + random_below(spread + 1);
      object_record object{};
      if (!make_kit_object(&object, item.tval, item.sval, number)) continue;
      wear_or_carry(&object);
    }
  }
  player->pending_update_flags |= update_bonuses | update_light | update_mana;
  player->pending_window_flags |= 0xf;
  player->pending_redraw_flags |= redraw_resists | redraw_equipment_symbols;
}

void give_starting_food_and_torches() {
  object_record object{};
  if (make_kit_object(&object, TVAL_FOOD, FOOD_SVAL_RATION, 3 + random_below(5))) carry(&object);
  object = {};
  if (make_kit_object(&object, TVAL_LIGHT, TORCH_SVAL, 3 + random_below(5))) {
    object.timeout = static_cast<int16_t>(1500 + 500 * random_below(5));
    carry(&object);
  }
}
