// The visuals menu: glyph dumps and glyph editors.
#include "commands/visual_editor.h"

#include <cstdio>
#include <cstring>

#include "commands/message_commands.h"
#include "commands/pref_dump.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/level_links.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "objects/flavors.h"
#include "player/options.h"
#include "support/format.h"
#include "terminal/term.h"

// Runs the visuals menu, which saves, edits and resets the attribute and character that records
// are drawn with. The work goes by a kind number from 0 to 3: glyph_kinds, glyph_count and
// glyph_at must agree on its order, and the menu derives it from the key pressed. glyph_at hands
// out pointers into the live records, so edit_glyphs changes them directly and append_glyph_dump
// writes whatever they hold at that moment.
int glyph_editor_index[4];

namespace {

const char invalid_key_text[] = "無効なキーです！";

// One kind of record whose glyphs the menu edits.
struct glyph_kind {
  const char *noun;          // as in the command lines
  const char *label;         // as in the editor's first line
  // An index into pref_dump_marks, not the mark text.
  int mark;                  // dump mark
  const char *title;         // dump title comment
  char letter;               // pref directive
  const char *done;          // dump message
};

const glyph_kind glyph_kinds[4] = {
    {"モンスター", "モンスター", DUMP_MONSTERS, "# モンスターの[色/文字]の設定", 'R',
     "モンスターの[色/文字]をファイルに書き出しました。"},
    {"アイテム", "アイテム", DUMP_OBJECTS, "# アイテムの[色/文字]の設定", 'K',
     "アイテムの[色/文字]をファイルに書き出しました。"},
    {"地形", "地形", DUMP_FEATURES, "# 地形の[色/文字]の設定", 'F', "地形の[色/文字]をファイルに書き出しました。"},
    {"外見", "外見", DUMP_FLAVORS, "# 外見の[色/文字]の設定", 'L', "外見の[色/文字]をファイルに書き出しました。"},
};

// The glyph fields of one record.
struct glyph_view {
  const char *name;  // null when the record has no name
  uint8_t default_attr, default_char;
  uint8_t *attr, *chr;
};

// The number of records of a kind (0 before the data exists).
int glyph_count(int kind) {
  // Here and in the cases below, missing data yields 0, which makes the editor and the dump stop
  // before they reach a null array.
  if (!game_limits) return 0;
  switch (kind) {
    case 0: return monster_race_array ? game_limits->monster_race_count : 0;
    case 1: return object_kind_array ? game_limits->object_kind_count : 0;
    case 2: return terrain_array ? game_limits->terrain_count : 0;
    default: return flavor_array ? game_limits->flavor_count : 0;
  }
}

// Offset 0 stands for no name, so it gives null instead of the start of the buffer.
const char *name_at(const char *buffer, uint32_t offset) { return buffer && offset ? buffer + offset : nullptr; }

// The record must come by reference, since the view keeps the addresses of its display fields.
template <typename record>
glyph_view view_of(record &r, const char *names, bool english) {
  return {name_at(names, english ? r.name_en : r.name_jp), r.default_attr, r.default_char, &r.display_attr,
          &r.display_char};
}

glyph_view glyph_at(int kind, int index) {
  switch (kind) {
    case 0: return view_of(monster_race_array[index], monster_race_names, is_option_on(OPT_ENGLISH_MONSTER));
    case 1: return view_of(object_kind_array[index], object_kind_names, is_option_on(OPT_ENGLISH_OBJECT));
    case 2: return view_of(terrain_array[index], terrain_names, is_option_on(OPT_ENGLISH_OTHERS));
    default: return view_of(flavor_array[index], flavor_names, is_option_on(OPT_ENGLISH_OBJECT));
  }
}

// Draws a glyph at a cell (two cells in bigtile mode).
void draw_glyph(int row, int col, uint8_t attr, uint8_t chr) {
  // The terminal call takes the column first, the reverse of this function's order.
  draw_term_cell(col, row, attr, static_cast<char>(chr));
  if (dungeon_links.bigtile_mode && *dungeon_links.bigtile_mode) {
    if (attr & 0x80)
      draw_term_cell(col + 1, row, TERM_FILLER, static_cast<char>(TERM_FILLER));
    else
      draw_term_cell(col + 1, row, 1, ' ');
  }
}

// The editor of one kind; each keeps its index between uses.
void edit_glyphs(int kind) {
  const glyph_kind &k = glyph_kinds[kind];
  print_line(format_to_static("コマンド: %sの[色/文字]を変更します", k.noun), 15, 0);
  const int count = glyph_count(kind);
  // Also keeps the % count below from dividing by zero.
  if (count <= 0) return;
  int &index = glyph_editor_index[kind];
  if (index >= count) index = 0;
  const char *number_format = kind == 0 ? "初期値  色 / 文字 = %3u / %3u" : "初期値  色 / 文字 = %3d / %3d";
  const char *user_format = kind == 0 ? "現在値  色 / 文字 = %3u / %3u" : "現在値  色 / 文字 = %3d / %3d";
  for (;;) {
    // Fetched on every pass because n and N move the index.
    glyph_view g = glyph_at(kind, index);
    print_line(format_to_static("%s = %d, 名前 = %-40.40s", k.label, index, g.name ? g.name : ""), 17, 5);
    print_line(format_to_static(number_format, g.default_attr, g.default_char), 19, 10);
    put_text("<< ? >>", 19, 40);
    // Column 43 is the '?' of the text put at 40, so the glyph replaces it.
    draw_glyph(19, 43, g.default_attr, g.default_char);
    print_line(format_to_static(user_format, *g.attr, *g.chr), 20, 10);
    put_text("<< ? >>", 20, 40);
    draw_glyph(20, 43, *g.attr, *g.chr);
    print_line(kind == 3 ? "コマンド (n/N/a/A/c/C): " : "コマンド (n/N/a/A/c/C/'s'hade): ", 22, 0);

    const int key = read_key();
    switch (key) {
      case KEY_ESCAPE:
        flush_pending_message();
        return;
      case 'n': index = (index + 1) % count; break;
      // Adding count first keeps the sum from going negative: at index 0 of 10 records, 9 % 10
      // gives the last one.
      case 'N': index = (index + count - 1) % count; break;
      // The bytes wrap: 255 goes up to 0, and 0 goes down to 255.
      case 'a': (*g.attr)++; break;
      case 'A': (*g.attr)--; break;
      case 'c': (*g.chr)++; break;
      case 'C': (*g.chr)--; break;
      // A confirmed choice is 0 to 127, so it clears bit 0x80 of the attribute.
      case 's': choose_color_shade(22, g.attr); break;
      default: break;
    }
  }
}

// Asks for the dump file name and writes one glyph dump.
void dump_glyphs(int kind) {
  const glyph_kind &k = glyph_kinds[kind];
  print_line(format_to_static("コマンド: %sの[色/文字]をファイルに書き出します", k.noun), 15, 0);
  char name[81];
  if (!ask_pref_dump_name(17, name, sizeof name)) return;
  print_message(append_glyph_dump(kind, name) == 0 ? k.done : "失敗!");
}

}  // namespace

// Header and footer enclose the entries under the same mark that open_pref_dump was given. The
// result is that of close_pref_dump, so the caller must test it even when the file did open.
int append_glyph_dump(int kind, const char *name) {
  const glyph_kind &k = glyph_kinds[kind];
  std::FILE *file = open_pref_dump(name, pref_dump_marks[k.mark]);
  if (!file) return -1;
  write_pref_dump_header(file, pref_dump_marks[k.mark]);
  std::fprintf(file, "\n\n%s\n\n", k.title);
  const int count = glyph_count(kind);
  for (int i = 0; i < count; i++) {
    glyph_view g = glyph_at(kind, i);
    // Every flavor is written; the other kinds skip records without a name.
    if (kind != 3 && (!g.name || !g.name[0])) continue;
    // Object kind 5 with attribute 3 and character 0x26 becomes K:5:0x03:0x26. The current values
    // are written, not the defaults.
    std::fprintf(file, "# %s\n%c:%d:0x%02X:0x%02X\n\n", g.name ? g.name : "", k.letter, i, *g.attr, *g.chr);
  }
  std::fputs("\n\n\n\n", file);
  write_pref_dump_footer(file, pref_dump_marks[k.mark]);
  return close_pref_dump(file);
}

void cmd_visuals_menu() {
  static const char *const items[10] = {
      "(1) ユーザー設定ファイルのロード",
      "(2) モンスターの 色/文字 をファイルに書き出す",
      "(3) アイテムの   色/文字 をファイルに書き出す",
      "(4) 地形の       色/文字 をファイルに書き出す",
      "(5) 外見の       色/文字 をファイルに書き出す",
      "(6) モンスターの 色/文字 を変更する",
      "(7) アイテムの   色/文字 を変更する",
      "(8) 地形の       色/文字 を変更する",
      "(9) 外見         色/文字 を変更する",
      "(0) 画面表示方法の初期化",
  };
  save_screen();
  for (;;) {
    // Redrawn on each pass, because the editors and prompts write over the screen.
    clear_term();
    put_text("画面表示の設定", 2, 0);
    for (int i = 0; i < 10; i++) put_text(items[i], 4 + i, 5);
    print_line("コマンド: ", 15, 0);
    move_cursor(15, 10);

    const int key = read_key();
    if (key == KEY_ESCAPE) break;
    if (key >= '2' && key <= '5') {
      // '2' is kind 0 and '5' kind 3; the editor keys below count from '6' in the same way.
      dump_glyphs(key - '2');
    } else if (key >= '6' && key <= '9') {
      edit_glyphs(key - '6');
    } else if (key == '1') {
      prompt_load_pref_file(15);
    } else if (key == '0') {
      if (game_limits) restore_default_symbols();
      print_message("画面上の[色/文字]を初期値にリセットしました。");
    } else {
      ring_bell_and_flush(invalid_key_text);
    }
    // Comes before the next clear_term, which would wipe a message still on the screen.
    flush_pending_message();
  }
  restore_screen();
}
