// The character dump: the sheet's pages copied from the screen into a text file of the user
// directory, with the last messages of a dead character, the flag tables of the equipment
// and of the home, the equipment, the pack and the home with their known powers, the notes
// and the options.
#include <cstring>
#include <string>

#include "commands/character_sheet.h"
#include "commands/notes.h"
#include "commands/pref_dump.h"
#include "commands/sheet_flags.h"
#include "data/flag_names.h"
#include "data/player_records.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "objects/inventory_list.h"
#include "objects/object.h"
#include "objects/object_info.h"
#include "objects/object_name.h"
#include "player/options.h"
#include "player/player.h"
#include "support/files.h"
#include "support/format.h"
#include "terminal/term.h"
#include "town/guild.h"
#include "town/store.h"

namespace {

constexpr int DUMP_WIDTH = 79;
constexpr int DEATH_MESSAGES = 15;
constexpr int HOME_PAGE_SIZE = 12;

// Screen cells from first up to, not including, end of a row, as the dump writes them: a tile
// or its filler as a blank, a double-byte character only when both halves lie inside.
std::string screen_text(int row, int first, int end) {
  std::string text;
  for (int col = first; col < end; col++) {
    uint8_t attr = 0, pairs = 0;
    char character = ' ';
    if (get_term_cell_pairs(col, row, &attr, &character, &pairs) != 0) break;
    const bool tile = (attr & 0x80) && (static_cast<uint8_t>(character) & 0x80);
    if (tile || (attr == TERM_FILLER && static_cast<uint8_t>(character) == TERM_FILLER)) {
      text += ' ';
    } else if (pairs & TERM_PAIR_SECOND) {
      if (col == first) text += ' ';  // its first half lies outside
    } else if (pairs & TERM_PAIR_FIRST) {
      char second = ' ';
      if (col + 1 >= end || get_term_cell(col + 1, row, &attr, &second) != 0) {
        text += ' ';
      } else {
        text += character;
        text += second;
        col++;
      }
    } else {
      text += character ? character : ' ';
    }
  }
  return text;
}

void trim_trailing_blanks(std::string &text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// Rows of the screen, each cut to the dump's width and without trailing blanks.
void copy_screen_rows(std::FILE *file, int first_row, int last_row) {
  for (int row = first_row; row <= last_row; row++) {
    std::string text = screen_text(row, 0, DUMP_WIDTH);
    trim_trailing_blanks(text);
    std::fprintf(file, "%s\n", text.c_str());
  }
}

// Rows of the flags page in two halves (columns 0-39, then 40-78), seven blanks opening a
// gap before column 20 and column 60.
void copy_flag_page_halves(std::FILE *file) {
  for (int half = 0; half < 2; half++) {
    const int first = 40 * half;
    const int end = half == 0 ? 40 : DUMP_WIDTH;
    for (int row = 11; row <= 20; row++) {
      std::string text = screen_text(row, first, first + 20) + "       " + screen_text(row, first + 20, end);
      trim_trailing_blanks(text);
      std::fprintf(file, "%s\n", text.c_str());
    }
  }
}

// The symbol of an object for a file: the data files' character, a blank for none.
char file_symbol(const object_record *object) {
  uint8_t attr;
  char character;
  object_symbol(object, true, &attr, &character);
  return static_cast<uint8_t>(character) < ' ' ? ' ' : character;
}

bool has_stat_bonus(const object_record *object) {
  if (!object || !object->kind) return false;
  uint32_t flags[3];
  sheet_known_flags(object, flags);
  return (flags[0] & TR1_ALL_STATS) != 0;
}

// '+' or '-' by the pval of an object with a known stat bonus, else a blank.
char sign_cell(const object_record *object) {
  if (!has_stat_bonus(object) || object->pval == 0) return ' ';
  return object->pval > 0 ? '+' : '-';
}

// The bonus cell of a table: the pval digit, '*' beyond 9, '.' for none.
char bonus_cell(const object_record *object, int stat) {
  if (!object || !object->kind) return '.';
  uint32_t flags[3];
  sheet_known_flags(object, flags);
  if (!(flags[0] & (TR1_STR << stat)) || object->pval == 0) return '.';
  const int pval = object->pval;
  if (pval >= 1 && pval <= 9) return static_cast<char>('0' + pval);
  if (pval <= -1 && pval >= -9) return static_cast<char>('0' - pval);
  return '*';
}

char sustain_cell(const object_record *object, int stat) {
  if (!object || !object->kind) return '.';
  uint32_t flags[3];
  sheet_known_flags(object, flags);
  return (flags[1] & (TR2_SUST_STR << stat)) ? 's' : '.';
}

const object_record *equipment_object(int k) {
  const object_record *object = &inventory_slots[SLOT_WEAPON + k];
  return object->kind ? object : nullptr;
}

const object_record *home_object(int k) {
  const store_record &home = store_array[STORE_HOME];
  return k < home.stock_count ? &home.stock[k] : nullptr;
}

void write_equipment_flag_table(std::FILE *file) {
  std::string signs, symbols;
  for (int k = 0; k < 12; k++) {
    signs += sign_cell(equipment_object(k));
    symbols += file_symbol(equipment_object(k));
  }
  std::fprintf(file, "(+/-) %s\n", signs.c_str());
  std::fprintf(file, "      %s               %s\n", symbols.c_str(), symbols.c_str());
  std::fprintf(file, "      abcdefghijkl@              abcdefghijkl@\n");
  uint32_t own[3];
  gather_player_intrinsic_flags(own);
  for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) {
    std::string bonuses, sustains;
    for (int k = 0; k < 12; k++) {
      bonuses += bonus_cell(equipment_object(k), stat);
      sustains += sustain_cell(equipment_object(k), stat);
    }
    sustains += (own[1] & (TR2_SUST_STR << stat)) ? 's' : '.';
    std::fprintf(file, "%6s%s..      %7s%s\n", sheet_drained_stat_labels[stat], bonuses.c_str(),
                 sheet_drained_stat_labels[stat], sustains.c_str());
  }
}

void write_home_flag_table(std::FILE *file) {
  std::string signs, symbols;
  for (int k = 0; k < HOME_SHEET_SLOTS; k++) {
    signs += sign_cell(home_object(k));
    symbols += file_symbol(home_object(k));
  }
  std::fprintf(file, "(+/-)  %s\n", signs.c_str());
  std::fprintf(file, "       %s        %s\n", symbols.c_str(), symbols.c_str());
  std::fprintf(file, "       abcdefghijklmnopqrstuvwx        abcdefghijklmnopqrstuvwx\n");
  for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) {
    std::string bonuses, sustains;
    for (int k = 0; k < HOME_SHEET_SLOTS; k++) {
      bonuses += bonus_cell(home_object(k), stat);
      sustains += sustain_cell(home_object(k), stat);
    }
    std::fprintf(file, "%6s %s  %5s %s\n", sheet_drained_stat_labels[stat], bonuses.c_str(),
                 sheet_drained_stat_labels[stat], sustains.c_str());
  }
}

// "%c) %s" with the object's full name, then its known powers through the text-output hook.
void write_object_line(std::FILE *file, char letter, const object_record *object) {
  char name[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, object, true, OBJECT_NAME_FULL);
  std::fprintf(file, "%c) %s\n", letter, name);
  if (object->kind) dump_object_powers(object);
}

void write_equipment_and_pack(std::FILE *file) {
  if (player->equipment_count > 0) {
    std::fprintf(file, "\n  [ キャラクタの装備 ]\n\n");
    for (int slot = SLOT_WEAPON; slot < INVENTORY_SLOT_COUNT; slot++)
      write_object_line(file, inventory_index_to_letter(slot), &inventory_slots[slot]);
    std::fprintf(file, "\n\n");
  }
  std::fprintf(file, "  [ キャラクタの持ち物 ]\n\n");
  for (int slot = 0; slot < INVENTORY_PACK_SLOTS; slot++) {
    if (!inventory_slots[slot].kind) break;
    write_object_line(file, inventory_index_to_letter(slot), &inventory_slots[slot]);
  }
  std::fprintf(file, "\n");
}

void write_home(std::FILE *file) {
  if (!home_has_objects()) {
    std::fprintf(file, "[ 我が家は空です ]\n\n");
    return;
  }
  std::fprintf(file, "  [ 我が家のアイテムのステータス修正、維持、フラグ ]\n\n");
  write_home_flag_table(file);
  show_character_sheet(2);
  copy_screen_rows(file, 9, 18);
  show_character_sheet(3);
  copy_screen_rows(file, 10, 19);
  show_character_sheet(0);
  std::fprintf(file, "\n  [ 我が家のアイテム ]\n\n");
  const store_record &home = store_array[STORE_HOME];
  for (int i = 0; i < home.stock_count; i++) {
    if (i % HOME_PAGE_SIZE == 0) std::fprintf(file, "\n( %d ページ )\n", i / HOME_PAGE_SIZE + 1);
    write_object_line(file, static_cast<char>('a' + i % HOME_PAGE_SIZE), &home.stock[i]);
  }
  std::fprintf(file, "\n");
}

void write_notes(std::FILE *file) {
  if (!is_option_on(OPT_ADULT_TAKE_NOTES)) return;
  copy_notes_file_into(file);
  std::fprintf(file, "============================================================\n\n\n");
}

void write_options(std::FILE *file) {
  std::fprintf(file, "  [ オプション ]\n");
  auto write_range = [file](int first, int end) {
    for (int n = first; n < end; n++) {
      if (n == 32) std::fprintf(file, "\nゲームプレイオプション:\n\n");
      if (n == 192) std::fprintf(file, "\n初期オプション:\n\n");
      if (n == 224) std::fprintf(file, "\n詐欺オプション:\n\n");
      if (!option_names[n]) continue;
      std::fprintf(file, "%-45s: %s (%s)\n", option_descriptions[n], is_option_on(n) ? "yes" : "no ",
                   option_names[n]);
    }
  };
  write_range(32, 48);
  write_range(192, 256);
  std::fprintf(file, "\n\n");
}

// The guild quest under way, in the words ^Q gives it, while it still waits on a level.
void write_active_quest(std::FILE *file) {
  const quest_record *quest = quest_array ? &quest_array[0] : nullptr;
  if (!quest || !quest->type || !quest->active_level) return;
  char description[1024];
  describe_quest(description, sizeof description, player->quest_level, 4);
  std::fprintf(file, "  [ 現在のクエスト ]\n\n%s\n\n\n", description);
}

void write_dump_body(std::FILE *file) {
  std::fprintf(file, "  [ %s %s キャラクタ情報 ]\n\n", "日本語版Tessarine", "1.0.5-j0.2.0");
  show_character_sheet(0);
  copy_screen_rows(file, 2, 22);
  std::fprintf(file, "\n\n");

  if (player->is_dead) {
    std::fprintf(file, "  [ 死ぬ直前のメッセージ ]\n\n");
    int count = message_count();
    if (count > DEATH_MESSAGES) count = DEATH_MESSAGES;
    for (int age = count - 1; age >= 0; age--) std::fprintf(file, "> %s\n", message_text(age));
    std::fprintf(file, "\n");
  }

  std::fprintf(file, "  [ キャラクタの装備のステータス修正、維持、フラグ ]\n\n");
  write_equipment_flag_table(file);
  show_character_sheet(1);
  copy_flag_page_halves(file);

  write_equipment_and_pack(file);
  write_home(file);
  write_active_quest(file);
  write_notes(file);
  write_options(file);
}

}  // namespace

int write_character_dump(const char *name) {
  char path[max_path_length + 1];
  if (!user_pref_file_path(name, path, sizeof path)) return -1;
  if (std::FILE *existing = open_file_stream(path, "r")) {
    close_file_stream(existing);
    char prompt[max_path_length + 64];
    format_bounded(prompt, sizeof prompt, "現存するファイル %s に上書きしますか? ", name);
    if (!ask_yes_no(prompt)) return -1;
  }
  std::FILE *file = open_file_stream(path, "w");
  if (!file) return -1;

  const text_out_function hook = text_out_hook;
  std::FILE *const hook_file = text_out_file;
  const int indent = text_out_indent;
  text_out_hook = text_out_to_file;
  text_out_file = file;
  write_dump_body(file);
  text_out_hook = hook;
  text_out_file = hook_file;
  text_out_indent = indent;

  const bool failed = std::ferror(file) != 0;
  if (close_file_stream(file) != 0 || failed) return -1;
  return 0;
}
