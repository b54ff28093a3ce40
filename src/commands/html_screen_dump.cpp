// The HTML screen dump.
#include "commands/html_screen_dump.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "commands/pref_dump.h"
#include "commands/visual_editor.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "dungeon/map_glyphs.h"
#include "interface/prompts.h"
#include "player/player.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"
#include "terminal/term.h"

namespace {

// Writes the main terminal's screen as an HTML page of coloured text. write_html_screen_dump
// settles the file, then walks the screen cell by cell; get_dump_cell supplies a colour and a
// character for each, and font tags are written only where the colour changes. Cells in the map
// area are drawn again from the dungeon for the dump instead of being copied from the terminal.
// Whatever cannot be shown as text in a plain colour becomes a white blank, so the columns still
// line up.
constexpr uint8_t WHITE = 1;
constexpr int MAP_FIRST_COLUMN = 13;
constexpr uint8_t BIG_TILE_HALF = 255;
constexpr int PLAIN_COLORS = 16;

// The text of a byte as HTML shows it.
std::string escaped(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return std::string(1, c);
  }
}

std::string escaped(const char *text) {
  std::string out;
  for (const char *p = text; *p; p++) out += escaped(*p);
  return out;
}

// The format must take exactly three integers. The entries used are 1 to 3 of the colour's row;
// get_dump_cell keeps the colour below PLAIN_COLORS.
void write_color(std::FILE *file, const char *format, int color) {
  std::fprintf(file, format, color_table[color][1], color_table[color][2], color_table[color][3]);
}

}  // namespace

void get_dump_cell(int row, int column, uint8_t *color, char *character) {
  term_record *main_term = term_list[0];
  *color = WHITE;
  *character = ' ';
  if (!main_term) return;
  // Reading a cell needs the main terminal to be active, so the caller's terminal is remembered
  // here and restored before any later return.
  term_record *previous = current_term;
  activate_term(main_term);
  uint8_t attr = WHITE;
  char ch = ' ';
  get_term_cell(column, row, &attr, &ch);
  int width = 80, height = 24;
  get_term_size(&width, &height);
  if (previous) activate_term(previous);

  const bool bigtile = dungeon_links.bigtile_mode && *dungeon_links.bigtile_mode;
  // The right half of a double-width tile holds no character of its own and stays blank.
  if (bigtile && attr == BIG_TILE_HALF && static_cast<uint8_t>(ch) == BIG_TILE_HALF) return;
  if (screen_cover_count == 0 && column >= MAP_FIRST_COLUMN && column < width - 1 && row >= 1 && row <= height - 2) {
    // In bigtile mode two columns share one grid: column 17 gives offset 2, and without it 4. Row
    // 1 is the panel's first row, hence the - 1 below.
    const int offset = bigtile ? (column - MAP_FIRST_COLUMN) / 2 : column - MAP_FIRST_COLUMN;
    const int y = player->panel_row + row - 1, x = player->panel_col + offset;
    if (!grid_in_bounds(y, x)) return;
    compute_grid_glyph_for_dump(y, x, &attr, &ch);
    if (!ch) ch = ' ';
  }
  // This comes after the map glyph has been fetched, so it covers both sources.
  if (attr >= PLAIN_COLORS) return;
  *color = attr;
  *character = ch;
}

bool write_html_screen_dump(const char *name) {
  char path[max_path_length + 1];
  if (!user_pref_file_path(name, path, sizeof path)) return false;
  if (std::FILE *existing = open_file_stream(path, "r")) {
    close_file_stream(existing);
    char prompt[max_path_length + 64];
    format_bounded(prompt, sizeof prompt, "現存するファイル %s に上書きしますか? ", name);
    // The question comes before the file is opened for writing, which would already empty it; a
    // refusal leaves the old dump whole.
    if (!ask_yes_no(prompt)) return false;
  }
  std::FILE *file = open_file_stream(path, "w");
  if (!file) {
    char warning[max_path_length + 64];
    format_bounded(warning, sizeof warning, "ファイル'%s'に書き出せません！", path);
    write_log_line(warning);
    return false;
  }
  std::fprintf(file, "<HTML>\n<HEAD>\n<META NAME=\"GENERATOR\" Content=\"Tessarine %s\">\n", "1.0.5");
  std::fprintf(file, "<TITLE>%s</TITLE>\n</HEAD>\n<BODY TEXT=\"#FFFFFF\" BGCOLOR=\"#000000\">", escaped(name).c_str());
  write_color(file, "<FONT COLOR=\"#%02X%02X%02X\">\n<PRE><TT>", WHITE);

  int width = 80, height = 24;
  if (term_list[0]) {
    width = term_list[0]->width;
    height = term_list[0]->height;
  }
  int current = WHITE;
  for (int row = 0; row < height; row++) {
    for (int column = 0; column < width; column++) {
      uint8_t color = WHITE;
      char character = ' ';
      get_dump_cell(row, column, &color, &character);
      // At most one colour tag is open over the white base, and it carries across line ends.
      // White, red, blue, white gives an opening tag, a close with a new opening, then a close.
      if (color != current) {
        if (current == WHITE) {
          write_color(file, "<FONT COLOR=\"#%02X%02X%02X\">", color);
        } else if (color == WHITE) {
          std::fputs("</FONT>", file);
        } else {
          write_color(file, "</FONT><FONT COLOR=\"#%02X%02X%02X\">", color);
        }
        current = color;
      }
      std::fputs(escaped(character).c_str(), file);
    }
    std::fputc('\n', file);
  }
  if (current != WHITE) std::fputs("</FONT>", file);
  std::fputs("</TT></PRE>\n</BODY>\n</HTML>\n", file);
  // The error flag must be read before closing, when the stream is still valid; a failed close
  // also counts, as buffered text may be written only then.
  const bool failed = std::ferror(file) != 0;
  return close_file_stream(file) == 0 && !failed;
}
