// The squelch verdict, destroying what it asks for, squelched objects in floor piles, the
// settings of a new character and the pref lines that reach the settings.
#include "town/squelch.h"

#include <vector>

#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "game/world.h"
#include "interface/pref_file.h"
#include "objects/object.h"
#include "objects/pack.h"
#include "player/player.h"
#include "town/autoinscription.h"

// Judges objects against the player's squelch settings and acts on the result. squelch_verdict
// weighs an ego flag and a category's quality level, and destroy_squelched_item takes that verdict
// and acts only on 1. The pickup state of a kind follows a separate path: object_kind_is_squelched
// reads it, and the floor pile functions use the answer to reorder or delete. The settings are
// live global tables, which reset_squelch_settings clears and link_squelch_settings opens to pref
// lines.
uint8_t squelch_level[SQUELCH_LEVEL_COUNT];

// A row's position is its index into squelch_level and the first number of its Q: line, so moving
// a row would attach stored levels to another category. Rings, amulets and chests must stay at 18,
// 19 and 20 to match the QUALITY_ constants.
const quality_category quality_categories[QUALITY_CATEGORY_COUNT + 1] = {
    {TVAL_SWORD, "Sword"},
    {TVAL_POLEARM, "Polearm"},
    {TVAL_HAFTED, "Hafted Weapon"},
    {TVAL_BOW, "Bow"},
    {TVAL_ARROW, "Arrows"},
    {TVAL_BOLT, "Bolts"},
    {TVAL_SHOT, "Shots"},
    {TVAL_SHIELD, "Shield"},
    {TVAL_CROWN, "Crown"},
    {TVAL_HELM, "Helm"},
    {TVAL_GLOVES, "Gloves"},
    {TVAL_BOOTS, "Boots"},
    {TVAL_CLOAK, "Cloak"},
    {TVAL_DRAGON_ARMOR, "Dragon Scale Mail"},
    {TVAL_DRAGON_SHIELD, "Dragon Scale Shields"},
    {TVAL_HARD_ARMOR, "Hard Armor"},
    {TVAL_SOFT_ARMOR, "Soft Armor"},
    {TVAL_DIGGER, "Diggers"},
    {TVAL_RING, "Rings"},
    {TVAL_AMULET, "Amulets"},
    {TVAL_CHEST, "Open Chests"},
    {TVAL_LIGHT, "Lite Sources"},
    {0, nullptr},
};

namespace {

// Bounds the walk of a pile (a pile never holds more objects than the list).
constexpr int PILE_GUARD = 32768;

// The row of tval 0 ends the search and must stay last; a tval without a row gives -1.
int quality_category_of(int tval) {
  for (int i = 0; quality_categories[i].tval; i++)
    if (quality_categories[i].tval == tval) return i;
  return -1;
}

// Whether a quality level squelches an object sensed with the mark.
bool level_squelches_mark(int level, int mark) {
  // Each range starts at PSEUDO_ID_TERRIBLE, so a mark below it is squelched only by
  // SQUELCH_ALL_BUT_ARTIFACTS, which ignores the mark. SQUELCH_NOTHING and SQUELCH_OPENED_CHESTS
  // fall to the default.
  switch (level) {
    case SQUELCH_CURSED: return mark >= PSEUDO_ID_TERRIBLE && mark <= PSEUDO_ID_BROKEN;
    case SQUELCH_AVERAGE: return mark >= PSEUDO_ID_TERRIBLE && mark <= PSEUDO_ID_AVERAGE;
    case SQUELCH_GOOD_STRONG: return mark >= PSEUDO_ID_TERRIBLE && mark <= PSEUDO_ID_GOOD;
    case SQUELCH_GOOD_WEAK: return mark >= PSEUDO_ID_TERRIBLE && mark <= PSEUDO_ID_GOOD_WEAK;
    case SQUELCH_ALL_BUT_ARTIFACTS: return true;
    default: return false;
  }
}

// The pref lines' view of the object kinds: tval, sval and pickup state of kind index.
bool kind_squelch_state(long index, int *tval, int *sval, uint8_t **state) {
  // On false the outputs are left untouched; on true state points into object_kind_array, so a
  // write through it changes the setting itself.
  if (!object_kind_array || !game_limits || index < 0 || index >= game_limits->object_kind_count) return false;
  object_kind &kind = object_kind_array[index];
  *tval = kind.tval;
  *sval = kind.sval;
  *state = &kind.pickup_state;
  return true;
}

}  // namespace

int squelch_verdict(const object_record *object, int mark, bool use_object) {
  if (object->state & OBJECT_STATE_QUEST_ITEM) return 0;
  // A set ego flag decides alone, even for a tval that has no quality category.
  bool squelched = use_object && object->ego && ego_item_array[object->ego].squelch;
  if (!squelched) {
    int category = quality_category_of(object->tval);
    if (category < 0) return 0;
    int judged = use_object ? heavy_pseudo_id_mark(object) : mark;
    squelched = level_squelches_mark(squelch_level[category], judged);
  }
  if (!squelched) return 0;
  // Artifacts and inscribed objects are spared only here, after the settings have matched, so the
  // caller can tell a blocked squelch (-1) from no squelch (0).
  return (object->artifact || object->inscription) ? -1 : 1;
}

const char *squelch_verdict_label(int verdict) {
  if (verdict == 1) return "(自動破壊)";
  if (verdict == -1) return "(自動破壊失敗)";
  return "";
}

bool destroy_squelched_item(int verdict, int item, object_record *object) {
  if (verdict != 1 || !object || (object->state & OBJECT_STATE_QUEST_ITEM)) return false;
  // A negative item is a floor object: -12 stands for object 12. Slot 0 counts as inventory.
  // Taking away the whole number leaves an empty stack for the second call to remove.
  if (item < 0) {
    change_floor_quantity(-item, -object->number);
    remove_empty_floor_item(-item);
  } else {
    change_inventory_quantity(item, -object->number);
    remove_empty_inventory_item(item);
  }
  return true;
}

bool object_kind_is_squelched(const object_record *object) {
  const object_kind &kind = object_kind_array[object->kind];
  // A kind the player does not know yet is not reported, even if its state is already
  // KIND_SQUELCH.
  return kind.aware && kind.pickup_state == KIND_SQUELCH;
}

void sort_floor_pile_for_squelch(int row, int col) {
  if (!object_list || !grid_in_bounds(row, col)) return;
  // Two lists keep each part in its old order: a pile 5, 9, 3 with 9 squelched becomes 5, 3, 9.
  std::vector<int16_t> kept, squelched;
  int16_t index = grid_object[row][col];
  for (int guard = 0; index > 0 && guard < PILE_GUARD; guard++) {
    const object_record &object = object_list[index];
    (object.kind && object_kind_is_squelched(&object) ? squelched : kept).push_back(index);
    index = object.next;
  }
  // With nothing to move the links are not rewritten. Past this point the joined list has at least
  // one element, so kept[0] exists.
  if (squelched.empty()) return;
  kept.insert(kept.end(), squelched.begin(), squelched.end());
  grid_object[row][col] = kept[0];
  for (std::size_t i = 0; i < kept.size(); i++)
    object_list[kept[i]].next = i + 1 < kept.size() ? kept[i + 1] : 0;
}

void sort_every_floor_pile_for_squelch() {
  for (int row = 0; row < player->level_height; row++)
    for (int col = 0; col < player->level_width; col++)
      if (grid_object[row][col]) sort_floor_pile_for_squelch(row, col);
}

void delete_squelched_floor_items(int row, int col) {
  if (!object_list || !grid_in_bounds(row, col)) return;
  int16_t previous = 0;
  int16_t index = grid_object[row][col];
  for (int guard = 0; index > 0 && guard < PILE_GUARD; guard++) {
    object_record &object = object_list[index];
    // Read before the record is cleared or deleted, since the walk goes on from it.
    const int16_t next = object.next;
    if (object.kind == 0) {
      // An empty record left in the pile: taken out of the chain.
      if (previous) object_list[previous].next = next;
      else grid_object[row][col] = next;
      clear_object_record(&object);
    } else if (!object.artifact && object_kind_is_squelched(&object) && !(object.state & OBJECT_STATE_QUEST_ITEM)) {
      // The chain is not relinked here, so that is left to the call; previous stays on the last
      // record kept.
      delete_object_by_index(index);
    } else {
      previous = index;
    }
    index = next;
  }
}

void reset_squelch_settings() {
  if (object_kind_array && game_limits)
    for (int k = 0; k < game_limits->object_kind_count; k++) object_kind_array[k].pickup_state = KIND_PICKUP_NONE;
  // The levels are cleared even when the kind or ego tables are not loaded.
  for (uint8_t &level : squelch_level) level = SQUELCH_NOTHING;
  if (ego_item_array && game_limits)
    for (int e = 0; e < game_limits->ego_item_count; e++) ego_item_array[e].squelch = 0;
}

void link_squelch_settings() {
  // The array itself is handed over, not a copy, so pref lines change the levels in use.
  pref_targets.squelch_level = squelch_level;
  pref_targets.object_kind_squelch = kind_squelch_state;
  pref_targets.set_autoinscription = set_autoinscription;
}
