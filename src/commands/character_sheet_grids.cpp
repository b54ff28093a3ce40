// The grids of the character sheet: stat bonuses and sustains, resistances and abilities of
// each equipment slot (and of the player's own race and class), and the same for the first
// 24 objects of the home.
#include <cstdint>

#include "commands/character_sheet.h"
#include "commands/sheet_flags.h"
#include "data/flag_names.h"
#include "interface/screen_text.h"
#include "objects/object.h"
#include "objects/object_flags.h"
#include "player/player.h"
#include "terminal/term.h"
#include "town/store.h"

namespace {

constexpr uint8_t COLOR_WHITE = 1, COLOR_SLATE = 2, COLOR_RED = 4, COLOR_GREEN = 5,
                  COLOR_L_DARK = 8, COLOR_L_SLATE = 9, COLOR_L_GREEN = 13, COLOR_L_BLUE = 14;

const char EQUIPMENT_LETTERS[] = "abcdefghijkl@";
const char HOME_LETTERS[] = "abcdefghijklmnopqrstuvwx";

// The object of a home slot, or null past the stock.
const object_record *home_object(int slot) {
  if (!store_array) return nullptr;
  const store_record &home = store_array[STORE_HOME];
  if (slot >= home.stock_count || slot >= home.stock_capacity) return nullptr;
  return &home.stock[slot];
}

const object_record *equipment_object(int k) {
  const object_record *object = &inventory_slots[SLOT_WEAPON + k];
  return object->kind ? object : nullptr;
}

// One stat cell of an object.
void put_stat_cell(const object_record *object, int stat, int row, int col) {
  sheet_stat_cell cell = stat_cell_of(object, stat);
  put_term_char(col, row, cell.attr, cell.character);
}

// One ability cell of an object of block column k (or of the player when own is set).
struct ability_result {
  bool flag, immune;
};

ability_result put_ability_cell(const uint32_t flags[3], bool present, bool own, int group, int line,
                                int k, int row, int col) {
  ability_result result{false, false};
  char character = '.';
  uint8_t attr = own ? COLOR_SLATE : !present ? COLOR_L_DARK : (k % 2 == 0 ? COLOR_SLATE : COLOR_L_SLATE);
  if (present) {
    result.immune = ability_immune(flags, group, line);
    result.flag = ability_flag(flags, group, line);
    if (result.immune) {
      character = '*';
      attr = COLOR_L_GREEN;
    } else if (result.flag) {
      character = '+';
      attr = COLOR_L_BLUE;
    }
  }
  put_term_char(col, row, attr, character);
  return result;
}

// The label of an ability row, colored by what its cells showed.
void put_ability_label(int group, int line, bool any_flag, bool any_immune, int row, int col) {
  const uint8_t color = any_immune ? COLOR_L_GREEN : any_flag ? COLOR_L_BLUE : COLOR_WHITE;
  put_colored_text(color, ability_labels[group][line], row, col);
}

// The cells of one ability line for count objects from column left (an empty slot shows as
// such); what they showed is added to any_flag and any_immune.
void put_object_ability_cells(const object_record *(*object_at)(int), int count, int group, int line, int row,
                              int left, bool &any_flag, bool &any_immune) {
  for (int k = 0; k < count; k++) {
    const object_record *object = object_at(k);
    uint32_t flags[3] = {0, 0, 0};
    if (object) sheet_known_flags(object, flags);
    const ability_result r = put_ability_cell(flags, object != nullptr, false, group, line, k, row, left + k);
    any_flag |= r.flag;
    any_immune |= r.immune;
  }
}

// One ability column group of the equipment, at column 20 * group.
void draw_equipment_ability_group(int group) {
  const int left = 20 * group;
  put_colored_text(COLOR_WHITE, EQUIPMENT_LETTERS, 11, left + 6);
  uint32_t own[3];
  gather_player_intrinsic_flags(own);
  for (int line = 0; line < ABILITY_LINES; line++) {
    const int row = 12 + line;
    bool any_flag = false, any_immune = false;
    put_object_ability_cells(equipment_object, 12, group, line, row, left + 6, any_flag, any_immune);
    const ability_result r = put_ability_cell(own, true, true, group, line, 12, row, left + 18);
    any_flag |= r.flag;
    any_immune |= r.immune;
    put_ability_label(group, line, any_flag, any_immune, row, left);
  }
  put_colored_text(COLOR_WHITE, EQUIPMENT_LETTERS, 20, left + 6);
  draw_equipment_symbols(left + 6, 21);
}

// One ability column group of the home, its labels at column left and cells from left + 7.
void draw_home_ability_group(int group, int left) {
  for (int line = 0; line < ABILITY_LINES; line++) {
    const int row = 10 + line;
    bool any_flag = false, any_immune = false;
    put_object_ability_cells(home_object, HOME_SHEET_SLOTS, group, line, row, left + 7, any_flag, any_immune);
    put_ability_label(group, line, any_flag, any_immune, row, left);
  }
}

}  // namespace

const char *const ability_labels[ABILITY_GROUPS][ABILITY_LINES] = {
    {"耐酸  ", "耐電撃", "耐火炎", "耐冷気", "耐毒  ", "耐恐怖", "耐閃光", "耐暗黒"},
    {"耐盲目", "耐混乱", "耐轟音", "耐破片", "耐因混", "耐地獄", "耐カオ", "耐劣化"},
    {"遅消化", "羽落下", "永久光", "急回復", "テレパ", "視透明", "無麻痺", "命維持"},
    {"隠密行", "探索力", "赤外線", "反感  ", "速度  ", "打回数", "射回数", "射撃力"},
};

void sheet_known_flags(const object_record *object, uint32_t flags[3]) {
  flags[0] = flags[1] = flags[2] = 0;
  if (object && object->kind) gather_known_object_flags(object, flags);
}

bool ability_flag(const uint32_t flags[3], int group, int line) {
  switch (group) {
    case 0: return flags[1] & (TR2_RES_ACID << line);
    case 1: return flags[1] & (TR2_RES_BLIND << line);
    case 2: return flags[2] & (TR3_SLOW_DIGEST << line);
    default:
      // The tunnelling row shows aggravation instead.
      if (line == 3) return flags[2] & TR3_AGGRAVATE;
      return flags[0] & (TR1_STEALTH << line);
  }
}

bool ability_immune(const uint32_t flags[3], int group, int line) {
  return group == 0 && line < 5 && (flags[1] & (TR2_IM_ACID << line));
}

sheet_stat_cell stat_cell_of(const object_record *object, int stat) {
  sheet_stat_cell cell{COLOR_SLATE, '.'};
  if (!object || !object->kind) return cell;
  uint32_t flags[3];
  sheet_known_flags(object, flags);
  if ((flags[0] & (TR1_STR << stat)) && object->pval != 0) {
    const int pval = object->pval;
    if (pval > 0) {
      cell.attr = COLOR_L_GREEN;
      cell.character = pval > 9 ? '*' : static_cast<char>('0' + pval);
    } else {
      cell.attr = COLOR_RED;
      cell.character = pval < -9 ? '*' : static_cast<char>('0' - pval);
    }
  }
  if (flags[1] & (TR2_SUST_STR << stat)) {
    cell.attr = COLOR_GREEN;
    if (cell.character == '.') cell.character = 's';
  }
  return cell;
}

void draw_equipment_symbols(int col, int row) {
  for (int k = 0; k < 12; k++) {
    uint8_t attr;
    char character;
    object_symbol(equipment_object(k), false, &attr, &character);
    put_term_char(col + k, row, attr, character);
  }
}

void draw_home_symbols(int row, int col) {
  for (int k = 0; k < HOME_SHEET_SLOTS; k++) {
    uint8_t attr;
    char character;
    object_symbol(home_object(k), false, &attr, &character);
    put_term_char(col + k, row, attr, character);
  }
}

void draw_equipment_stat_grid() {
  put_colored_text(COLOR_WHITE, EQUIPMENT_LETTERS, 2, 19);
  uint32_t own[3];
  gather_player_intrinsic_flags(own);
  for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) {
    for (int k = 0; k < 12; k++) put_stat_cell(equipment_object(k), stat, 3 + stat, 19 + k);
    const bool sustained = own[1] & (UINT32_C(1) << stat);
    put_term_char(31, 3 + stat, sustained ? COLOR_GREEN : COLOR_SLATE, sustained ? 's' : '.');
  }
  put_colored_text(COLOR_WHITE, EQUIPMENT_LETTERS, 9, 19);
  draw_equipment_symbols(19, 10);
}

void draw_equipment_flag_grid() {
  for (int group = 0; group < ABILITY_GROUPS; group++) draw_equipment_ability_group(group);
}

void draw_home_flag_grids(int mode) {
  draw_home_symbols(1, 7);
  put_colored_text(COLOR_WHITE, HOME_LETTERS, 2, 7);
  for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) {
    // The six-byte labels end just before the first cell.
    put_colored_text(COLOR_WHITE, sheet_stat_labels[stat], 3 + stat, 1);
    for (int k = 0; k < HOME_SHEET_SLOTS; k++) put_stat_cell(home_object(k), stat, 3 + stat, 7 + k);
  }
  put_colored_text(COLOR_WHITE, HOME_LETTERS, 9, 7);
  put_colored_text(COLOR_WHITE, HOME_LETTERS, 9, 39);
  put_colored_text(COLOR_WHITE, HOME_LETTERS, 18, 7);
  put_colored_text(COLOR_WHITE, HOME_LETTERS, 18, 39);
  draw_home_symbols(19, 7);
  draw_home_symbols(19, 39);
  const int first = mode == 2 ? 0 : 2;
  draw_home_ability_group(first, 0);
  draw_home_ability_group(first + 1, 32);
}
