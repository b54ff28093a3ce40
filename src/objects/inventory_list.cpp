// Inventory letters, slot labels, the item filter, floor piles, inscription confirmations and
// tags, the pack and equipment sub-windows, the prompt's list overlays and the window swap.
#include "objects/inventory_list.h"

#include <cstring>

#include "dungeon/grid.h"
#include "interface/message_log.h"
#include "interface/pref_file.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "objects/object_name.h"
#include "player/options.h"
#include "player/player.h"
#include "player/player_tables.h"
#include "support/format.h"
#include "support/memory.h"
#include "terminal/term.h"

// Turns inventory slots and floor objects into letters, labels and list rows, and decides through
// one shared filter which of them a command may pick. The filter is three globals set beforehand;
// item_passes_filter reads them, and the sub-window letters, the overlay rows and the filtered
// floor collection depend on its answer. Overlays first gather the passing items into rows and
// then draw them, because the starting column depends on the widest row. Inscriptions drive the
// confirmations and the tag search, which both compare against the player's current command key.
uint8_t item_filter_tval = 0;
// Called only for an existing object that is not gold and has passed the tval test, so a hook
// needs no such checks.
bool (*item_filter_hook)(const object_record *object) = nullptr;
// prompt_for_item does not reset this one, so it stays in force until its setter clears it.
uint8_t item_filter_show_all = 0;

namespace {

// Indexed by slot - SLOT_WEAPON, so the order has to follow the slot numbers 24 to 35; the same
// holds for slot_phrases.
const char *const slot_short_names[12] = {
    "打撃用", "射撃用", "左手指", "右手指", "  首", " 光源",
    "  体",   "体の上", "  腕",   "  頭",   "  手", "  足",
};
const char *const slot_phrases[12] = {
    "打撃用に装備している", "射撃用に装備している", "左手の指にはめている", "右手の指にはめている",
    "首にかけている",       "光源にしている",       "体に着ている",         "身にまとっている",
    "腕につけている",       "頭にかぶっている",     "手につけている",       "足にはいている",
};

// A weapon or bow heavier than the player's strength can wield.
bool too_heavy_to_wield(int slot) {
  if (slot != SLOT_WEAPON && slot != SLOT_BOW) return false;
  int index = player->stat_index[STAT_STR];
  // The index is clamped at both ends to stay inside the strength table.
  if (index < 0) index = 0;
  if (index >= STAT_INDEX_COUNT) index = STAT_INDEX_COUNT - 1;
  // The division drops the remainder: with a limit of 15, a weight of 159 can still be wielded and
  // 160 cannot.
  return inventory_slots[slot].weight / 10 > stat_wield_limit_by_str[index];
}

// The mask keeps the index within 0 to 127 whatever tval the object carries.
uint8_t tval_color(const object_record *o) { return tval_colors[o->tval & 0x7F]; }

// The weight of a stack: "%3d.%02d kg" of number x weight x 5 hundredths of a kilogram.
void format_weight(char *buffer, std::size_t size, const object_record *o) {
  // Three objects of weight 25 give 3 * 25 * 5 = 375, shown as 3.75 kg.
  int hundredths = o->number * o->weight * 5;
  format_bounded(buffer, size, "%3d.%02d kg", hundredths / 100, hundredths % 100);
}

void full_name(char *buffer, std::size_t size, const object_record *o) {
  build_object_name(buffer, size, o, true, OBJECT_NAME_FULL);
}

// Draws one row of a sub-window: the letter when the item passes the filter, the name in its
// class color, the rest erased, and the weight when asked for.
void draw_subwindow_row(int row, int slot, int weight_column) {
  const object_record *o = &inventory_slots[slot];
  char letter[4] = "   ";
  // An item that fails the filter keeps three blanks here, so the names stay aligned at column 3.
  if (item_passes_filter(slot)) format_bounded(letter, sizeof letter, "%c) ", inventory_index_to_letter(slot));
  put_text(letter, row, 0);
  char name[OBJECT_NAME_SIZE];
  full_name(name, sizeof name, o);
  print_colored_line(tval_color(o), name, row, 3);
  if (weight_column >= 0 && o->kind) {
    char weight[32];
    format_weight(weight, sizeof weight, o);
    put_text(weight, row, weight_column);
  }
}

// One row of an overlay.
struct overlay_row {
  int item;            // slot, or the negative of an object index
  char letter;
  char name[OBJECT_NAME_SIZE];
  // Name length in bytes plus the room for the letter and, where shown, the label and the weight.
  int width;
};

// Draws the rows from row 1 at the column that lets the widest fit; labels only for the
// equipment.
void draw_overlay(overlay_row *rows, int count, bool labels) {
  int widest = 29;
  for (int i = 0; i < count; i++)
    if (rows[i].width > widest) widest = rows[i].width;
  // Right-aligns the list: a widest row of 40 starts at column 39, and the minimum of 29 at column
  // 50. Rows of 75 or more start at the left edge.
  int column = widest < 75 ? 79 - widest : 0;
  bool weights = is_option_on(OPT_SHOW_WEIGHTS);
  int row = 0;
  for (; row < count; row++) {
    const object_record *o = object_for_item(rows[row].item);
    print_line("", row + 1, column ? column - 2 : 0);
    char letter[4];
    format_bounded(letter, sizeof letter, "%c)", rows[row].letter);
    put_text(letter, row + 1, column);
    int name_column = column + 3;
    if (labels) {
      char label[32];
      format_bounded(label, sizeof label, "%-7s: ", equipment_slot_short_name(rows[row].item));
      // The padded label takes nine columns, which puts the name at column + 3 + 9.
      put_text(label, row + 1, column + 3);
      name_column = column + 12;
    }
    put_colored_text(tval_color(o), rows[row].name, row + 1, name_column);
    if (weights) {
      char weight[32];
      format_weight(weight, sizeof weight, o);
      // The weight column is fixed, and the 9 that callers add to the width keeps it free: a
      // 40-byte name has width 52, so the list starts at 27 and the name fills columns 30 to 69.
      put_text(weight, row + 1, 70);
    }
  }
  if (row + 1 < 24) print_line("", row + 1, column ? column - 2 : 0);
}

// Fills a row for an item, its name cut at limit bytes.
void fill_row(overlay_row *row, int item, char letter, std::size_t limit, int extra_width) {
  row->item = item;
  row->letter = letter;
  // The extra byte is for the terminator, and the name buffer's size caps whatever limit is
  // passed.
  full_name(row->name, limit + 1 < sizeof row->name ? limit + 1 : sizeof row->name, object_for_item(item));
  row->width = static_cast<int>(std::strlen(row->name)) + 3 + extra_width;
}


}  // namespace

// Both lists start at 'a', so a letter identifies a slot only together with the list it was shown
// in. Slot 23 gives 'x' and slot 24 gives 'a' again.
char inventory_index_to_letter(int slot) {
  return static_cast<char>(slot < SLOT_WEAPON ? 'a' + slot : 'a' + (slot - SLOT_WEAPON));
}

int equipment_letter_to_slot(int key) {
  if (key < 'a' || key > 'l') return -1;
  int slot = SLOT_WEAPON + (key - 'a');
  return inventory_slots[slot].kind ? slot : -1;
}

int equipment_slot_for_object(const object_record *object) {
  if (object->state & OBJECT_STATE_QUEST_ITEM) return -1;
  switch (object->tval) {
    case TVAL_BOW: return SLOT_BOW;
    case TVAL_DIGGER: case TVAL_HAFTED: case TVAL_POLEARM: case TVAL_SWORD: return SLOT_WEAPON;
    case TVAL_BOOTS: return SLOT_FEET;
    case TVAL_GLOVES: return SLOT_HANDS;
    case TVAL_HELM: case TVAL_CROWN: return SLOT_HEAD;
    case TVAL_SHIELD: case TVAL_DRAGON_SHIELD: return SLOT_SHIELD;
    case TVAL_CLOAK: return SLOT_CLOAK;
    case TVAL_SOFT_ARMOR: case TVAL_HARD_ARMOR: case TVAL_DRAGON_ARMOR: return SLOT_BODY;
    case TVAL_LIGHT: return SLOT_LIGHT;
    case TVAL_AMULET: return SLOT_NECK;
    // With rings on both hands this returns the left slot, so a caller can get a slot that is
    // occupied.
    case TVAL_RING: return inventory_slots[SLOT_RIGHT_RING].kind ? SLOT_LEFT_RING : SLOT_RIGHT_RING;
    default: return -1;
  }
}

const char *equipment_slot_short_name(int slot) {
  // The test also guards the table index; a floor item, being negative, gets the pack's label.
  if (slot < SLOT_WEAPON || slot >= INVENTORY_SLOT_COUNT) return "ザック";
  if (too_heavy_to_wield(slot)) return "運搬中";
  return slot_short_names[slot - SLOT_WEAPON];
}

const char *equipment_slot_phrase(int slot) {
  if (slot < SLOT_WEAPON || slot >= INVENTORY_SLOT_COUNT) return "ザックに入っている";
  if (too_heavy_to_wield(slot)) return "持つだけで精一杯の";
  return slot_phrases[slot - SLOT_WEAPON];
}

int collect_floor_pile_indexes(int16_t *list, int max, int row, int col, int mode) {
  if (!grid_in_bounds(row, col) || !object_list) return 0;
  int count = 0;
  for (object_record *o = first_object_at_grid(row, col); o && count < max; o = next_object_in_pile(o)) {
    int index = static_cast<int>(o - object_list);
    // The two mode bits combine: with 0x3 an object has to pass the filter and be noticed.
    if ((mode & 0x1) && !item_passes_filter(-index)) continue;
    if ((mode & 0x2) && !o->marked) continue;
    list[count++] = static_cast<int16_t>(index);
  }
  return count;
}

bool item_passes_filter(int item) {
  const object_record *o = object_for_item(item);
  // Show-all answers before the checks below, so even an empty slot passes. Code that needs a real
  // object has to test the kind itself, as equipment_letter_to_slot does.
  if (item_filter_show_all) return true;
  if (!o || !o->kind || o->tval == TVAL_GOLD) return false;
  if (item_filter_tval && o->tval != item_filter_tval) return false;
  return item_filter_hook ? item_filter_hook(o) : true;
}

bool confirm_item_with_prefix(int item, const char *prefix) {
  const object_record *o = object_for_item(item);
  // A missing object counts as a "no" without a question, whereas confirm_item_by_inscription lets
  // it through.
  if (!o) return false;
  char name[OBJECT_NAME_SIZE];
  full_name(name, sizeof name, o);
  char question[OBJECT_NAME_SIZE + 64];
  format_bounded(question, sizeof question, "%s%sですか? ", prefix, name);
  return ask_yes_no(question);
}

bool confirm_item_by_inscription(int item) {
  const object_record *o = object_for_item(item);
  if (!o || !o->inscription) return true;
  const char *text = interned_string(o->inscription);
  if (!text) return true;
  for (const char *s = find_char_mb(text, '!'); s; s = find_char_mb(s + 1, '!')) {
    // Every match asks again, so an inscription with the same mark twice needs two confirmations.
    if (s[1] == player->command_key || s[1] == '*') {
      if (!confirm_item_with_prefix(item, "本当に")) return false;
    }
  }
  return true;
}

bool find_item_by_tag(int tag, int *slot) {
  // Goes through the pack before the equipment and stops at the first match, so a tag used twice
  // always finds the lower slot.
  for (int i = 0; i < INVENTORY_SLOT_COUNT; i++) {
    const object_record &o = inventory_slots[i];
    if (!o.kind || !o.inscription) continue;
    const char *text = interned_string(o.inscription);
    if (!text) continue;
    for (const char *s = find_char_mb(text, '@'); s; s = find_char_mb(s + 1, '@')) {
      // With 'q' as the command key, "@1" and "@q1" both answer to tag 1; under another command
      // only "@1" does. Testing s[1] for zero first keeps s[2] from being read beyond the
      // terminator.
      if (s[1] == tag || (s[1] && s[1] == player->command_key && s[2] == tag)) {
        *slot = i;
        return true;
      }
    }
  }
  return false;
}

void show_pack_subwindow() {
  int width = 0, height = 0;
  get_term_size(&width, &height);
  // Rows run up to the last occupied slot; a gap before it is still drawn, to keep row and slot
  // equal.
  int last = -1;
  for (int i = 0; i < INVENTORY_PACK_SLOTS; i++)
    if (inventory_slots[i].kind) last = i;
  int weight_column = is_option_on(OPT_SHOW_WEIGHTS) ? 71 : -1;
  for (int i = 0; i <= last; i++) draw_subwindow_row(i, i, weight_column);
  // Erases what a longer list left behind.
  for (int row = last + 1; row < height; row++) print_line("", row, 0);
}

void show_equipment_subwindow() {
  int width = 0, height = 0;
  get_term_size(&width, &height);
  bool labels = is_option_on(OPT_SHOW_LABELS);
  // With labels on, the weight moves left to 52 to make room for the arrow at 61 and the label at
  // 65.
  int weight_column = is_option_on(OPT_SHOW_WEIGHTS) ? (labels ? 52 : 71) : -1;
  for (int slot = SLOT_WEAPON; slot < INVENTORY_SLOT_COUNT; slot++) {
    int row = slot - SLOT_WEAPON;
    draw_subwindow_row(row, slot, weight_column);
    if (labels) {
      put_text("<--", row, 61);
      put_text(equipment_slot_short_name(slot), row, 65);
    }
  }
  for (int row = INVENTORY_SLOT_COUNT - SLOT_WEAPON; row < height; row++) print_line("", row, 0);
}

void overlay_pack_list() {
  // The rows are static and reused by each call; only the first count entries are current.
  static overlay_row rows[INVENTORY_PACK_SLOTS];
  bool weights = is_option_on(OPT_SHOW_WEIGHTS);
  int count = 0;
  for (int i = 0; i < INVENTORY_PACK_SLOTS; i++) {
    if (!item_passes_filter(i)) continue;
    // With weights shown, a name of 66 bytes from column 3 ends at column 68, short of the weight
    // at 70.
    fill_row(&rows[count++], i, inventory_index_to_letter(i), weights ? 66 : 76, weights ? 9 : 0);
  }
  draw_overlay(rows, count, false);
}

void overlay_equipment_list() {
  static overlay_row rows[INVENTORY_SLOT_COUNT - SLOT_WEAPON];
  bool weights = is_option_on(OPT_SHOW_WEIGHTS);
  bool labels = is_option_on(OPT_SHOW_LABELS);
  // Labels and weights together leave 57 bytes: from column 12 the name ends at column 68.
  std::size_t limit = (labels ? 67 : 76) - (weights ? 10 : 0);
  int extra = (labels ? 9 : 0) + (weights ? 9 : 0);
  int count = 0;
  for (int slot = SLOT_WEAPON; slot < INVENTORY_SLOT_COUNT; slot++) {
    if (!item_passes_filter(slot)) continue;
    fill_row(&rows[count++], slot, inventory_index_to_letter(slot), limit, extra);
  }
  draw_overlay(rows, count, labels);
}

void overlay_floor_list(const int16_t *list, int count) {
  static overlay_row rows[FLOOR_LIST_MAX];
  bool weights = is_option_on(OPT_SHOW_WEIGHTS);
  int used = 0;
  for (int i = 0; i < count && used < FLOOR_LIST_MAX; i++) {
    if (!item_passes_filter(-list[i])) continue;
    // The letter comes from the position in the full list, not from the row. If only the first and
    // third objects pass, they show as a and c, which is how handle_letter_key reads them back.
    fill_row(&rows[used++], -list[i], static_cast<char>('a' + i), weights ? 66 : 76, weights ? 9 : 0);
  }
  draw_overlay(rows, used, false);
}

void swap_pack_equipment_windows() {
  for (int t = 0; t < TERM_LIST_SIZE && t < OPTION_TERM_COUNT; t++) {
    if (!term_list[t]) continue;
    uint32_t &flags = options->window_flags[t];
    // Both flags are read before either is cleared, so a terminal showing both keeps both, and a
    // second swap undoes the first. prompt_for_item relies on that.
    bool pack = flags & window_pack, equipment = flags & window_equipment;
    flags &= ~(window_pack | window_equipment);
    if (pack) flags |= window_equipment;
    if (equipment) flags |= window_pack;
  }
  player->pending_window_flags |= window_pack | window_equipment;
}
