// Refuelling the light: a lantern is filled from a flask or another lantern, a torch is
// combined with another torch.
#include "commands/inventory_commands.h"
#include "interface/prompts.h"
#include "objects/floor_pile.h"
#include "objects/inventory_list.h"
#include "objects/item_prompt.h"
#include "objects/object.h"
#include "objects/pack.h"
#include "player/player.h"

namespace {

// Lengthens the burning time of the light in the light slot, which is held in its timeout. The
// command picks a routine by sval; each routine sets an item filter, asks for a source in the pack
// or on the floor, adds its fuel up to a cap and then empties or uses up the source. The caller
// finally flags the light and the equipment window for updating.
constexpr int SVAL_TORCH = 0, SVAL_LANTERN = 1;
constexpr int LANTERN_FUEL_MAX = 15000, TORCH_FUEL_MAX = 5000;

bool is_lantern(const object_record *object) { return object->tval == TVAL_LIGHT && object->sval == SVAL_LANTERN; }

void refill_lantern(object_record *lantern) {
  int item = 0;
  item_filter_hook = item_is_lamp_fuel;
  if (!prompt_for_item(&item, "どこから油を注ぎますか? ", "油がない。", ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR)) return;
  object_record *source = object_for_item(item);
  // A cancelled prompt has already returned, so it costs no energy.
  player->energy_used = 50;
  int fuel = lantern->timeout + (is_lantern(source) ? source->timeout : source->pval);
  print_message("ランプに油を注いだ。");
  // Capped before the cast to int16_t: 9000 plus 7500 gives 16500, stored as 15000 with the excess
  // lost.
  if (fuel > LANTERN_FUEL_MAX - 1) {
    fuel = LANTERN_FUEL_MAX;
    print_message("ランプの油は一杯だ。");
  }
  lantern->timeout = static_cast<int16_t>(fuel);

  if (!is_lantern(source)) {
    reduce_item_quantity(item, 1);
  } else if (source->number == 1) {
    // One timeout serves a whole stack, so only a lone lantern can be emptied in place.
    source->timeout = 0;
  } else {
    // One lantern of the stack is emptied and set apart where the stack is.
    object_record emptied = *source;
    emptied.number = 1;
    emptied.timeout = 0;
    // A negative item is a floor object's index with its sign flipped.
    if (item >= 0) {
      change_inventory_quantity(item, -1);
      carry_into_pack(&emptied);
    } else {
      change_floor_quantity(-item, -1);
      drop_object_nearby(&emptied, -1, player->row, player->col);
    }
  }
  player->pending_notice_flags |= notice_combine | notice_reorder;
  player->pending_window_flags |= window_pack;
}

void combine_torches(object_record *torch) {
  int item = 0;
  item_filter_hook = item_is_torch;
  if (!prompt_for_item(&item, "どの松明で明かりを強めますか? ", "他に松明がない。", ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR))
    return;
  const object_record *source = object_for_item(item);
  player->energy_used = 50;
  // Joining adds a bonus of 5: 2000 and 1500 make 3505, while 3000 and 2500 make 5505, cut to
  // 5000.
  int fuel = torch->timeout + source->timeout + 5;
  print_message("松明を結合した。");
  if (fuel < TORCH_FUEL_MAX) {
    print_message("松明はいっそう明るく輝いた。");
  } else {
    fuel = TORCH_FUEL_MAX;
    print_message("松明の寿命は十分だ。");
  }
  torch->timeout = static_cast<int16_t>(fuel);
  reduce_item_quantity(item, 1);
}

}  // namespace

bool item_is_lamp_fuel(const object_record *object) {
  return object->tval == TVAL_FLASK || (is_lantern(object) && object->timeout > 0);
}

bool item_is_torch(const object_record *object) { return object->tval == TVAL_LIGHT && object->sval == SVAL_TORCH; }

void cmd_refuel_light() {
  object_record *light = &inventory_slots[SLOT_LIGHT];
  if (!light->kind || light->tval != TVAL_LIGHT) {
    print_message("光源を装備していない。");
    return;
  }
  if (light->sval == SVAL_LANTERN) {
    refill_lantern(light);
  } else if (light->sval == SVAL_TORCH) {
    combine_torches(light);
  } else {
    print_message("この光源は寿命を延ばせない。");
    return;
  }
  player->pending_update_flags |= update_light;
  player->pending_window_flags |= window_equipment;
}
