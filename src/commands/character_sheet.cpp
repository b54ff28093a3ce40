// The character sheet: the command with its four pages, the name and stat blocks and the
// basic page. The grids of the other pages are in character_sheet_grids.cpp, the dump in
// character_dump.cpp.
#include "commands/character_sheet.h"

#include <cstdarg>
#include <cstring>

#include "commands/character_name.h"
#include "commands/pref_dump.h"
#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "player/player_tables.h"
#include "player/race_class.h"
#include "player/sidebar.h"
#include "support/format.h"
#include "terminal/term.h"
#include "town/store.h"

namespace {

// On this sheet white is for labels, light blue and light green for ordinary values, and yellow
// for a value below its maximum or past a limit. The skill ratings run from red through yellow to
// light green.
constexpr uint8_t COLOR_WHITE = 1, COLOR_RED = 4, COLOR_YELLOW = 11, COLOR_L_GREEN = 13,
                  COLOR_L_BLUE = 14;

void put(uint8_t color, const char *text, int row, int col) { put_colored_text(color, text, row, col); }

// A formatted value at a place.
void put_value(uint8_t color, int row, int col, const char *format, ...) {
  char text[160];
  va_list arguments;
  va_start(arguments, format);
  vstrnfmt(text, sizeof text, format, arguments);
  va_end(arguments);
  put(color, text, row, col);
}

// A value first formatted into text, then right-aligned in width bytes.
void put_aligned(uint8_t color, int row, int col, int width, const char *text) {
  char aligned[64];
  // The padding goes on the left, so the last byte lands at col + width - 1: column 28 with width
  // 9 ends at column 36, whatever the length of a text that fits.
  format_bounded(aligned, sizeof aligned, "%*s", width, text);
  put(color, aligned, row, col);
}

// A reference into the live inventory, not a copy. draw_combat_values takes a kind of 0 as an
// empty slot.
const object_record &slot_object(int slot) { return inventory_slots[slot]; }

// The speed the sheet shows: without search mode, haste and slowness.
int shown_base_speed() {
  // Each temporary effect is undone by the amount it contributes, so a hasted character at 120 is
  // shown as 110, which draw_combat_values prints as the normal speed.
  int speed = player->speed;
  if (player->search_mode) speed += 10;
  if (player->haste_turns) speed -= 10;
  if (player->slow_turns) speed += 10;
  return speed;
}

// Fills rows 10 to 17 of the middle column. It starts from the shown_ fields and adds the bonuses
// of a weapon or bow only when object_is_known accepts it, so those of an unidentified one stay
// out of these totals.
void draw_combat_values() {
  const player_record &p = *player;
  const object_record &weapon = slot_object(SLOT_WEAPON);
  const object_record &bow = slot_object(SLOT_BOW);
  char text[32];

  put(COLOR_WHITE, "防御力", 10, 21);
  format_bounded(text, sizeof text, "[%d,%+d]", p.shown_ac, p.shown_to_ac);
  put_aligned(COLOR_L_BLUE, 10, 28, 9, text);

  put(COLOR_WHITE, "攻撃力", 11, 21);
  format_bounded(text, sizeof text, "(%+d,%+d)", p.shown_to_hit, p.shown_to_dam);
  put_aligned(COLOR_L_BLUE, 11, 28, 9, text);

  // With shown bonuses of (+5,+2) and a known weapon of (+3,+4) the melee line reads (+8,+6); with
  // an empty slot or an unknown weapon it stays (+5,+2).
  int hit = p.shown_to_hit, dam = p.shown_to_dam;
  if (weapon.kind && object_is_known(&weapon)) {
    hit += weapon.to_hit;
    dam += weapon.to_dam;
  }
  put(COLOR_WHITE, "打撃力", 12, 21);
  format_bounded(text, sizeof text, "(%+d,%+d)", hit, dam);
  put_aligned(COLOR_L_BLUE, 12, 28, 9, text);

  hit = p.shown_to_hit;
  // Missile damage restarts from 0 because the player's own damage bonus counts only for melee;
  // hit keeps the player's bonus.
  dam = 0;
  if (bow.kind && object_is_known(&bow)) {
    hit += bow.to_hit;
    dam += bow.to_dam;
  }
  // The bonus needs both the class flag and shots as the current ammunition. At level 30 it is 30
  // / 4 + 3 = 10 to hit and 30 * 2 / 3 = 20 to damage, each division dropping its fraction.
  if ((player_class_record().flags & CF_ROGUE_COMBAT) && p.ammo_tval == TVAL_SHOT) {
    hit += p.char_level / 4 + 3;
    dam += p.char_level * 2 / 3;
  }
  put(COLOR_WHITE, "射撃力", 13, 21);
  format_bounded(text, sizeof text, "(%+d,%+d)", hit, dam);
  put_aligned(COLOR_L_BLUE, 13, 28, 9, text);

  put(COLOR_WHITE, "打撃数", 14, 21);
  format_bounded(text, sizeof text, "%d/ターン", p.blows);
  put_aligned(COLOR_L_BLUE, 14, 28, 9, text);

  put(COLOR_WHITE, "射撃数", 15, 21);
  format_bounded(text, sizeof text, "%d/ターン", p.shots);
  put_aligned(COLOR_L_BLUE, 15, 28, 9, text);

  // 110 is normal speed, so only the distance from it is printed: 120 gives "+10" and 105 gives
  // "-5".
  const int speed = shown_base_speed();
  if (speed > 110) format_bounded(text, sizeof text, "+%d", speed - 110);
  else if (speed < 110) format_bounded(text, sizeof text, "-%d", 110 - speed);
  else format_bounded(text, sizeof text, "普通");
  put(COLOR_WHITE, "速度", 16, 21);
  put_aligned(COLOR_L_BLUE, 16, 26, 11, text);

  // The label is longer than the speed's, so the value keeps the combat column; both end at
  // column 36.
  put(COLOR_WHITE, "赤外視", 17, 21);
  format_bounded(text, sizeof text, "%d ft", p.infravision * 10);
  put_aligned(COLOR_L_BLUE, 17, 28, 9, text);
}

// Fills rows 10 to 17 of the left column. The numbers end at column 18 so that they line up under
// each other.
void draw_experience_values() {
  const player_record &p = *player;
  char text[32];

  put(COLOR_WHITE, "ターン", 10, 1);
  put_value(COLOR_L_GREEN, 10, 9, "%10ld", game_turn);

  put(COLOR_WHITE, "現経験値", 11, 1);
  put_value(p.exp < p.max_exp ? COLOR_YELLOW : COLOR_L_GREEN, 11, 9, "%10ld", p.exp);

  put(COLOR_WHITE, "最大経験", 12, 1);
  put_value(COLOR_L_GREEN, 12, 9, "%10ld", p.max_exp);

  put(COLOR_WHITE, "次レベル", 13, 1);
  // At the top level there is no next one to look up, so stars stand in for the number.
  if (p.char_level >= PLAYER_MAX_LEVEL) {
    put_value(COLOR_L_GREEN, 13, 9, "%10s", "********");
  } else {
    int32_t next = experience_for_level(p.char_level + 1);
    // With the option on, the line shows the experience still missing; otherwise it shows the
    // total at which the next level is reached.
    if (is_option_on(OPT_TOGGLE_XP)) next -= p.exp;
    put_value(COLOR_L_GREEN, 13, 9, "%10ld", next);
  }

  put(COLOR_WHITE, "最大深度", 14, 1);
  // Level 0 is the town. Other depths are given in feet at 50 per level, so level 10 reads 500 ft,
  // or as the level number.
  if (p.max_level_number == 0) format_bounded(text, sizeof text, "      町");
  else if (is_option_on(OPT_DEPTH_IN_FEET)) format_bounded(text, sizeof text, "%5d ft", p.max_level_number * 50);
  else format_bounded(text, sizeof text, "  %3d 階", p.max_level_number);
  put(COLOR_L_GREEN, text, 14, 11);

  put(COLOR_WHITE, "所持金", 15, 1);
  put_value(COLOR_L_GREEN, 15, 9, "%10ld", p.gold);

  put(COLOR_WHITE, "荷物重量", 16, 1);
  // One weight unit counts as 0.05 kg, and whole hundredths avoid floating point. A weight of 1241
  // gives 6205, printed as 62.05 kg; the %02 keeps the zero after the point.
  const int32_t hundredths = p.total_weight * 5;
  format_bounded(text, sizeof text, "%ld.%02ld kg", hundredths / 100, hundredths % 100);
  put_aligned(COLOR_L_GREEN, 16, 10, 9, text);

  put(COLOR_WHITE, "% 荷重率", 17, 1);
  int limit = stat_weight_limit_by_str[p.stat_index[STAT_STR]];
  // The limit is a divisor below, so a table entry of 0 must be raised to 1.
  if (limit < 1) limit = 1;
  // A weight of 1500 against a limit of 20 gives 15000 / 20 / 10 = 75 percent. Fractions are
  // dropped, and the colour changes to yellow from 100 on.
  const int32_t percent = p.total_weight * 10 / limit / 10;
  const uint8_t color = percent < 100 ? COLOR_L_GREEN : COLOR_YELLOW;
  put_value(color, 17, 9, "%9ld", percent);
  put(color, "%", 17, 18);
}

// Each row pairs a skill with the step that makes one grade of it, and rate_skill_word turns the
// two into a word and colour. With to_hit 5, a weapon of +3 and a melee skill of 60, the value is
// 8 * 3 + 60 = 84, and step 12 makes that grade 7.
void draw_skills() {
  const player_record &p = *player;
  const object_record &weapon = slot_object(SLOT_WEAPON);
  const object_record &bow = slot_object(SLOT_BOW);
  struct skill_row {
    const char *label;
    int value;
    int step;
  } rows[8] = {
      {"魔法防御能力", p.skill_save, 6},
      {"隠密行動能力", p.skill_stealth, 1},
      {"打撃攻撃能力", (p.to_hit + weapon.to_hit) * 3 + p.skill_melee, 12},
      {"射撃攻撃能力", (p.to_hit + bow.to_hit) * 3 + p.skill_missile, 12},
      {"解除能力", p.skill_disarm, 8},
      {"魔法道具使用", p.skill_device, 6},
      {"知覚能力", p.skill_perception, 6},
      {"探索能力", p.skill_search, 6},
  };
  for (int i = 0; i < 8; i++) {
    put(COLOR_WHITE, rows[i].label, 10 + i, 38);
    uint8_t color = COLOR_WHITE;
    const char *word = rate_skill_word(rows[i].value, rows[i].step, &color);
    put_value(color, 10 + i, 52, "%9s", word);
  }
}

// The history wrapped at column 65 from row 19.
void draw_history() {
  // The text_out settings are globals shared with other output, so they are saved here and put
  // back at the end. Without that, later text would still go to the screen, wrapped at 65.
  const text_out_function hook = text_out_hook;
  const int wrap = text_out_wrap, indent = text_out_indent;
  text_out_hook = text_out_to_screen;
  text_out_wrap = 65;
  text_out_indent = 1;
  move_cursor(19, 1);
  text_out_plain(player->history);
  text_out_hook = hook;
  text_out_wrap = wrap;
  text_out_indent = indent;
}

// The mode after or before the current one; the home pages only while the home holds
// anything.
int next_mode(int mode, int step) {
  const bool home = home_has_objects();
  for (;;) {
    // Adding the mode count keeps the sum from going negative before the remainder is taken: from
    // mode 0 a step of -1 gives 3, not -1.
    mode = (mode + step + SHEET_MODE_COUNT) % SHEET_MODE_COUNT;
    // Modes 0 and 1 are accepted whatever the home holds, which is what ends the loop. With an
    // empty home, stepping back from 0 tries 3 and 2 and returns 1.
    if (home || mode < 2) return mode;
  }
}

// 'f': the file name, then the dump.
void ask_and_write_dump() {
  char name[81];
  // The base name is already reduced to file name characters, so it makes a usable default that
  // the player can edit.
  format_bounded(name, sizeof name, "%s.txt", options->base_name);
  if (!prompt_for_text("ファイル名: ", name, sizeof name)) return;
  // An empty name or one starting with a blank drops the request without a message.
  if (!name[0] || name[0] == ' ') return;
  if (write_character_dump(name) != 0) print_message("キャラクタ情報のファイルへの書き出しに失敗しました！");
  else print_message("キャラクタ情報のファイルへの書き出しに成功しました。");
}

}  // namespace

// Both tables are indexed by stat number, and their entries have equal width, so the plain and
// drained labels leave the columns after them in place.
const char *const sheet_stat_labels[6] = {"腕力 :", "知能 :", "賢さ :", "器用 :", "耐久 :", "魅力 :"};
const char *const sheet_drained_stat_labels[6] = {"腕力x:", "知能x:", "賢さx:", "器用x:", "耐久x:", "魅力x:"};

const char *rate_skill_word(int value, int step, uint8_t *color) {
  if (step < 1) step = 1;
  // Negative values must be caught before the division, which rounds toward zero: -3 / 12 is 0 and
  // would pass for the grade above.
  if (value < 0) {
    *color = COLOR_RED;
    return "最低";
  }
  const int grade = value / step;
  switch (grade) {
    case 0: case 1: *color = COLOR_RED; return "悪い";
    case 2: *color = COLOR_RED; return "劣る";
    case 3: case 4: *color = COLOR_YELLOW; return "普通";
    case 5: *color = COLOR_YELLOW; return "良い";
    case 6: *color = COLOR_YELLOW; return "大変良い";
    case 7: case 8: *color = COLOR_L_GREEN; return "卓越";
    default: break;
  }
  *color = COLOR_L_GREEN;
  // Only grades from 9 up get here: 9 to 13, 14 to 17, and 18 or more.
  if (grade <= 13) return "超越";
  if (grade <= 17) return "英雄的";
  return "伝説的";
}

void gather_player_intrinsic_flags(uint32_t flags[3]) {
  const p_race_record &race = player_race_record();
  // The race's words are copied into the caller's array, overwriting what it held, before the
  // class bit is added. The shared race record therefore stays unchanged.
  for (int w = 0; w < 3; w++) flags[w] = race.flags[w];
  if ((player_class_record().flags & CF_BRAVERY_30) && player->char_level >= 30) flags[1] |= TR2_RES_FEAR;
}

void object_symbol(const object_record *object, bool data_file, uint8_t *attr, char *character) {
  *attr = COLOR_WHITE;
  *character = ' ';
  // A white blank is already set, so a null object, an empty slot, unloaded tables or a kind out
  // of range all yield that blank. These tests must come before the kind array is indexed.
  if (!object || object->kind <= 0 || !object_kind_array || !game_limits ||
      object->kind >= game_limits->object_kind_count)
    return;
  const object_kind &kind = object_kind_array[object->kind];
  *attr = data_file ? kind.default_attr : kind.display_attr;
  *character = static_cast<char>(data_file ? kind.default_char : kind.display_char);
  // Flavor 0 means the kind has none. A flavor outside the table keeps the kind's own glyph.
  if (kind.flavor > 0 && flavor_array && kind.flavor < game_limits->flavor_count) {
    const flavor_record &flavor = flavor_array[kind.flavor];
    *attr = data_file ? flavor.default_attr : flavor.display_attr;
    *character = static_cast<char>(data_file ? flavor.default_char : flavor.display_char);
  }
}

// Before the stores exist the answer is false, so next_mode also skips the home pages then.
bool home_has_objects() { return store_array && store_array[STORE_HOME].stock_count > 0; }

void draw_sheet_name_block() {
  const player_record &p = *player;
  const bool english = is_option_on(OPT_ENGLISH_OTHERS);
  put(COLOR_WHITE, "名前", 2, 1);
  put(COLOR_L_BLUE, options->character_name, 2, 8);
  put(COLOR_WHITE, "性別", 3, 1);
  // A sex value of 2 or more falls back to entry 0 instead of reading past the two entries used
  // here.
  const player_sex_entry &sex = player_sex_table[p.sex < 2 ? p.sex : 0];
  put(COLOR_L_BLUE, is_option_on(OPT_ENGLISH_OBJECT) ? sex.title_en : sex.title_jp, 3, 8);
  put(COLOR_WHITE, "種族", 4, 1);
  put(COLOR_L_BLUE, player_race_name(), 4, 8);
  put(COLOR_WHITE, "職業", 5, 1);
  put(COLOR_L_BLUE, player_class_name(), 5, 8);

  const char *title;
  if (p.wizard) title = english ? "[=-WIZARD-=]" : "[ウィザード]";
  else if (p.winner || p.char_level > PLAYER_MAX_LEVEL) title = english ? "**WINNER**" : "**勝利者**";
  else title = player_class_title((p.char_level - 1) / 5);
  put(COLOR_WHITE, "称号", 6, 1);
  put(COLOR_L_BLUE, title, 6, 8);

  put(COLOR_WHITE, "ＨＰ", 7, 1);
  put_value(COLOR_L_BLUE, 7, 8, "%d/%d", p.hp, p.max_hp);
  put(COLOR_WHITE, "ＭＰ", 8, 1);
  put_value(COLOR_L_BLUE, 8, 8, "%d/%d", p.mana, p.max_mana);
}

// row is the line of the first stat. The headings go one line above it and the labels start one
// column left of col, so both arguments must be at least 1.
void draw_sheet_stat_block(int row, int col) {
  const player_record &p = *player;
  put(COLOR_WHITE, "  現在", row - 1, col + 5);
  put(COLOR_WHITE, " 種", row - 1, col + 11);
  put(COLOR_WHITE, " 職", row - 1, col + 14);
  put(COLOR_WHITE, " 装", row - 1, col + 18);
  put(COLOR_WHITE, "  最大", row - 1, col + 22);
  const p_race_record &race = player_race_record();
  const p_class_record &cls = player_class_record();
  for (int i = 0; i < PLAYER_STAT_COUNT; i++) {
    // A stat counts as drained when its shown value is below its top value. This picks the "x"
    // label here and adds the lowered value in yellow at the end of the line.
    const bool drained = p.stat_shown[i] < p.stat_top[i];
    put(COLOR_WHITE, drained ? sheet_drained_stat_labels[i] : sheet_stat_labels[i], row + i, col - 1);
    // The mark shows that the stat itself, before the race, class and equipment columns, stands at
    // 18/100, stored as 118.
    if (p.stat_max[i] == 18 + 100) put(COLOR_WHITE, "!", row + i, col + 4);
    char value[16];
    format_stat_value(p.stat_max[i], value, sizeof value);
    put(COLOR_L_GREEN, value, row + i, col + 5);
    put_value(COLOR_L_BLUE, row + i, col + 11, "%+3d", race.stat_adj[i]);
    put_value(COLOR_L_BLUE, row + i, col + 14, "%+3d", cls.stat_adj[i]);
    put_value(COLOR_L_BLUE, row + i, col + 18, "%+3d", p.stat_bonus[i]);
    format_stat_value(p.stat_top[i], value, sizeof value);
    put(COLOR_L_GREEN, value, row + i, col + 22);
    if (drained) {
      format_stat_value(p.stat_shown[i], value, sizeof value);
      put(COLOR_YELLOW, value, row + i, col + 28);
    }
  }
}

void draw_sheet_basic_page() {
  const player_record &p = *player;
  put(COLOR_WHITE, "年齢", 3, 21);
  put_value(COLOR_L_BLUE, 3, 28, "%4d", p.age);
  put(COLOR_WHITE, "身長", 4, 21);
  // Inches become centimetres and, below, pounds become kilograms. Multiplying first keeps the
  // precision in whole numbers: 72 inches give 18288 / 100 = 182, and 180 pounds give 816480 /
  // 10000 = 81.
  put_value(COLOR_L_BLUE, 4, 28, "%4d", p.height * 254 / 100);
  put(COLOR_WHITE, "体重", 5, 21);
  put_value(COLOR_L_BLUE, 5, 28, "%4d", p.body_weight * 4536 / 10000);
  put(COLOR_WHITE, "地位", 6, 21);
  put_value(COLOR_L_BLUE, 6, 28, "%4d", p.social_class);
  put(COLOR_WHITE, "レベル", 8, 21);
  put_value(p.char_level < p.max_char_level ? COLOR_YELLOW : COLOR_L_BLUE, 8, 29, "%3d", p.char_level);

  draw_experience_values();
  draw_combat_values();
  draw_skills();
  draw_history();
}

// The clearing must come first, since the blocks draw only their own places. The stat block is
// common to all pages.
void show_character_sheet(int mode) {
  clear_term();
  draw_sheet_stat_block(3, 33);
  switch (mode) {
    case 0:
      draw_sheet_name_block();
      draw_sheet_basic_page();
      break;
    case 1:
      draw_sheet_name_block();
      // The basic page, which normally shows the level, is not drawn in this mode, so the level
      // gets a line under the name block.
      put(COLOR_WHITE, "レベル", 9, 1);
      put_value(COLOR_L_BLUE, 9, 8, "%d", player->char_level);
      draw_equipment_stat_grid();
      draw_equipment_flag_grid();
      break;
    default:
      draw_home_flag_grids(mode);
      break;
  }
}

void cmd_show_character_sheet() {
  save_screen();
  int mode = 0;
  for (;;) {
    // The whole page is redrawn on each pass, so a new name or mode appears without further work
    // in the key handlers.
    show_character_sheet(mode);
    put(COLOR_WHITE, "[(c)名前変更, (f)ファイルへ書出, (h/-)前のモード, (l/+)次のモード, ESCで終了]", 23, 1);
    const int key = read_key();
    // Escape is tested outside the switch because a break inside it would leave only the switch.
    // This is the only way out of the loop, so restore_screen always matches save_screen.
    if (key == 27) break;
    switch (key) {
      case 'l': case '+':
        mode = next_mode(mode, 1);
        break;
      case 'h': case '-':
        mode = next_mode(mode, -1);
        break;
      case 'c':
        // Renaming also renews the base name, so the next dump offers the new one, while the
        // savefile path stays as it was.
        prompt_character_name();
        break;
      case 'f':
        ask_and_write_dump();
        break;
      default:
        ring_bell_and_flush("無効なキーです！");
        break;
    }
    // Pending messages, such as the result of a dump, are handled before the next pass clears the
    // terminal.
    flush_pending_message();
  }
  restore_screen();
}

void lowercase_sjis_string(char *text) {
  for (unsigned char *p = reinterpret_cast<unsigned char *>(text); *p; p++) {
    // The second byte of a double-byte character can equal an ASCII capital: ア is 0x83 0x41, and
    // 0x41 is 'A'. Lead and second byte are passed over together, or the character would turn into
    // another one.
    if (term_lead_byte(static_cast<char>(*p))) {
      // A lead byte right before the terminator ends the work; stepping over it would carry the
      // loop past the end of the string.
      if (!p[1]) break;
      p++;
    } else if (*p >= 'A' && *p <= 'Z') {
      *p = static_cast<unsigned char>(*p - 'A' + 'a');
    }
  }
}
