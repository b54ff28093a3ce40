// The color table, the color menu, the palette editor and the color and shade picker.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands/message_commands.h"
#include "commands/pref_dump.h"
#include "commands/visual_editor.h"
#include "interface/keys.h"
#include "interface/pref_file.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "support/format.h"
#include "support/memory.h"
#include "terminal/term.h"

// The built-in base colors; shades and the rest start black until a pref file sets them.
uint8_t color_table[256][4] = {
    {0, 0, 0, 0},     {0, 255, 255, 255}, {0, 128, 128, 128}, {0, 255, 128, 0},
    {0, 192, 0, 0},   {0, 0, 128, 64},    {0, 0, 64, 255},    {0, 128, 64, 0},
    {0, 96, 96, 96},  {0, 192, 192, 192}, {0, 255, 0, 255},   {0, 255, 255, 0},
    {0, 255, 64, 64}, {0, 0, 255, 0},     {0, 0, 255, 255},   {0, 192, 128, 64},
};

namespace {

constexpr uint8_t COLOR_WHITE = 1;
// The editor covers eight columns of 16, the base colors and seven shades, which is also the range
// choose_color_shade can give. The dump goes over all 256 entries.
constexpr int PALETTE_COLORS = 128;
const char invalid_key_text[] = "無効なキーです！";

// Color 35 sits at row 3 + 6 = 9 and column 2 * 5 + 2 = 12. A step of five columns holds the three
// characters and the markers edit_palette puts on both sides.
int sample_row(int color) { return color % 16 + 6; }
int sample_col(int color) { return color / 16 * 5 + 2; }

// The sample of a color: "###" in the color when it is not black, else "..." in white.
void draw_sample(int color) {
  const uint8_t *c = color_table[color];
  // The extra byte is left out of the sum, so an entry with only that set still counts as black.
  if (c[1] + c[2] + c[3] > 0)
    put_colored_text(static_cast<uint8_t>(color), "###", sample_row(color), sample_col(color));
  else
    put_colored_text(COLOR_WHITE, "...", sample_row(color), sample_col(color));
}

// The change of a color reaches the display: the front end rebuilds its colors, then the whole
// screen is redrawn when plain text's color changed, else only the sample.
void show_color_change(int color) {
  // Drawn again first because the edit may have taken the color to or from black, which changes
  // the text of the sample.
  draw_sample(color);
  call_term_extra_hook(TERM_EXTRA_REACT, 0);
  if (color == COLOR_WHITE)
    redraw_term();
  else
    redraw_term_rect(sample_col(color), sample_row(color), sample_col(color) + 2, sample_row(color));
}

// Asks for a number on the top line, starting from a value; false for Escape.
bool ask_number(const char *prompt, int start, int *value) {
  char text[11];
  format_bounded(text, sizeof text, "%d", start);
  if (!prompt_for_text(prompt, text, sizeof text)) return false;
  *value = std::atoi(text);
  return true;
}

int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

void link_color_table() { pref_targets.color_table = color_table; }

int append_color_dump(const char *name) {
  const char *mark = pref_dump_marks[DUMP_COLORS];
  std::FILE *file = open_pref_dump(name, mark);
  if (!file) return -1;
  write_pref_dump_header(file, mark);
  std::fputs("\n\n# カラーの設定\n\n", file);
  for (int i = 0; i < 256; i++) {
    const uint8_t *c = color_table[i];
    // Entries with all four bytes zero are skipped, which keeps unset shades out of the file.
    if (!c[0] && !c[1] && !c[2] && !c[3]) continue;
    std::fprintf(file, "# カラー '%s'\n", i < 16 ? color_names[i] : "未知");
    // The extra byte comes first, as in the table: built-in color 3 is written as
    // V:3:0x00:0xFF:0x80:0x00.
    std::fprintf(file, "V:%d:0x%02X:0x%02X:0x%02X:0x%02X\n\n", i, c[0], c[1], c[2], c[3]);
  }
  std::fputs("\n\n\n\n", file);
  write_pref_dump_footer(file, mark);
  return close_pref_dump(file);
}

// Takes the attribute apart and works on copies: the low four bits are the base color, the next
// three the shade, so 0x35 opens with base 5 and shade 3. Enter in the first step only leads on to
// the second.
void choose_color_shade(int row, uint8_t *attribute) {
  int base = *attribute & 0x0F;
  bool changed = false;
  for (;;) {
    const char *text = format_to_static("1. Choose base color (use arrows) ### %s (attr = %d) ", color_names[base], base);
    print_line(text, row, 0);
    // Column 34 is where the ### of the text begins, so it is overdrawn in the color itself; the
    // second step does the same at 29.
    put_colored_text(static_cast<uint8_t>(base), "###", row, 34);
    move_cursor(row, static_cast<int>(std::strlen(text)));
    const int key = read_key();
    if (key == KEY_ESCAPE) {
      print_line("", row, 0);
      return;
    }
    if (key == '\r' || key == '\n') break;
    if (key == '4') {
      if (base > 0) base--;
      changed = true;
    } else if (key == '6') {
      if (base < 15) base++;
      changed = true;
    }
  }
  // The old shade is kept only if no left or right key was pressed; otherwise the second step
  // starts from the plain base color.
  int shade = changed ? 0 : (*attribute >> 4) & 7;
  for (;;) {
    // Base 5 with shade 3 gives 53, and 7 * 16 + 15 = 127 is the highest value.
    const int value = shade * 16 + base;
    const char *text = format_to_static("2. Choose shade (use arrows) ### %s (attr = %d) ", color_index_to_name(value), value);
    print_line(text, row, 0);
    put_colored_text(static_cast<uint8_t>(value), "###", row, 29);
    move_cursor(row, static_cast<int>(std::strlen(text)));
    const int key = read_key();
    if (key == KEY_ESCAPE) {
      print_line("", row, 0);
      return;
    }
    if (key == '\r' || key == '\n') {
      *attribute = static_cast<uint8_t>(value);
      print_line("", row, 0);
      return;
    }
    if (key == '4' && shade > 0) shade--;
    if (key == '6' && shade < 7) shade++;
  }
}

bool set_color_values(int color) {
  static const char *const prompts[4] = {"Red (0-255) ", "Green (0-255) ", "Blue (0-255) ", "Extra (0-255) "};
  // Maps the order of the questions to the bytes of an entry, where extra is byte 0.
  static const int fields[4] = {1, 2, 3, 0};
  int values[4];
  // All four answers are taken before the table is touched, so Escape at the last question leaves
  // the color whole.
  for (int i = 0; i < 4; i++) {
    if (!ask_number(prompts[i], color_table[color][fields[i]], &values[i])) return false;
    // Without the limit the cast below would turn 300 into 44.
    values[i] = clamp(values[i], 0, 255);
  }
  bool changed = false;
  for (int i = 0; i < 4; i++) {
    if (color_table[color][fields[i]] != values[i]) changed = true;
    color_table[color][fields[i]] = static_cast<uint8_t>(values[i]);
  }
  return changed;
}

void edit_palette() {
  static const struct {
    int row;
    const char *text;
  } help[] = {
      {2, "コマンド:"},          {4, "ESC: 終了"},        {5, "矢印: 移動"},        {6, "k,K: 拡張値の増減"},
      {7, "r,R: 赤値の増減"},    {8, "g,G: 緑値の増減"},  {9, "b,B: 青値の増減"},   {10, "c: カラーのコピー"},
      {11, "v: 特定の値に設定"}, {13, "第一列: 基本色"},  {14, "第二列以降: shade"},
  };
  clear_term();
  for (int i = 0; i < PALETTE_COLORS; i++) draw_sample(i);
  for (const auto &line : help) put_text(line.text, line.row, 42);
  put_text("16色表示の場合、Shadesは基本色で表示されます。", 23, 0);

  int a = 0, marked = -1;
  for (;;) {
    // Wipes the markers of the previous position; -1 on the first pass means there are none yet.
    if (marked >= 0) {
      put_text(" ", sample_row(marked), sample_col(marked) - 1);
      put_text(" ", sample_row(marked), sample_col(marked) + 3);
    }
    put_text(">", sample_row(a), sample_col(a) - 1);
    put_text("<", sample_row(a), sample_col(a) + 3);
    marked = a;
    const uint8_t *c = color_table[a];
    print_line(format_to_static("%-40s", format_to_static("カラー = %d (0x%02X), 名前 = %s", a, a, color_index_to_name(a))), 0, 0);
    char values[64];
    format_bounded(values, sizeof values, "K = %d / R,G,B = %d, %d, %d", c[0], c[1], c[2], c[3]);
    print_line(format_to_static("%-40s", values), 4, 0);

    int key = 0;
    if (!prompt_for_key("コマンド: カラーの変更", &key)) break;
    bool changed = false;
    uint8_t *entry = color_table[a];
    switch (key) {
      // Moves stop at the ends and do not wrap: 15 goes down to 16, the top of the next column,
      // while 120 cannot go right, since 136 is past 127.
      case '2': if (a + 1 < PALETTE_COLORS) a++; break;
      case '8': if (a - 1 >= 0) a--; break;
      case '6': if (a + 16 < PALETTE_COLORS) a += 16; break;
      case '4': if (a - 16 >= 0) a -= 16; break;
      // Byte arithmetic wraps, so raising 255 gives 0 and lowering 0 gives 255.
      case 'k': entry[0]++; changed = true; break;
      case 'K': entry[0]--; changed = true; break;
      case 'r': entry[1]++; changed = true; break;
      case 'R': entry[1]--; changed = true; break;
      case 'g': entry[2]++; changed = true; break;
      case 'G': entry[2]--; changed = true; break;
      case 'b': entry[3]++; changed = true; break;
      case 'B': entry[3]--; changed = true; break;
      case 'c': {
        int from = 0;
        // The color offered is the base color of the same row: for 35 it is 3. Escape leaves the
        // switch with changed still false.
        if (!ask_number(format_to_static("色のコピー元 (0-%d, def. base) ", PALETTE_COLORS - 1), a % 16, &from)) break;
        from = clamp(from, 0, PALETTE_COLORS - 1);
        // Copying a color onto itself or onto an equal one is no change and saves the redraw.
        if (from != a && std::memcmp(color_table[from], entry, 4) != 0) {
          std::memcpy(entry, color_table[from], 4);
          changed = true;
        }
        break;
      }
      case 'v':
        changed = set_color_values(a);
        break;
      default:
        break;
    }
    // No key that edits also moves a, so marked is still the edited color.
    if (changed) show_color_change(marked);
  }
}

void cmd_color_menu() {
  save_screen();
  for (;;) {
    clear_term();
    put_text("[ カラーの設定 ]", 2, 0);
    put_text("(1) ユーザー設定ファイルのロード", 4, 5);
    put_text("(2) カラーの設定をファイルに書き出す", 5, 5);
    put_text("(3) カラーの設定を変更する", 6, 5);
    print_line("コマンド: ", 8, 0);
    move_cursor(8, 10);

    const int key = read_key();
    if (key == KEY_ESCAPE) break;
    switch (key) {
      case '1':
        prompt_load_pref_file(8);
        // The file may have set new colors, so the front end must rebuild them before the screen
        // is redrawn.
        call_term_extra_hook(TERM_EXTRA_REACT, 0);
        redraw_term();
        break;
      case '2': {
        print_line("コマンド: カラーの設定をファイルに書き出します", 8, 0);
        char name[81];
        if (!ask_pref_dump_name(10, name, sizeof name)) break;
        print_message(append_color_dump(name) == 0 ? "カラーの設定をファイルに書き出しました。" : "失敗!");
        break;
      }
      case '3':
        edit_palette();
        break;
      default:
        ring_bell_and_flush(invalid_key_text);
        break;
    }
    flush_pending_message();
  }
  restore_screen();
}
