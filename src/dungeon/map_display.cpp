// The map panel and the reduced map.
#include "dungeon/map_display.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/monster_race.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "dungeon/map_glyphs.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "terminal/term.h"

namespace {

// With the top row and 13 columns kept free on the left, an 80 by 24 terminal shows map in columns
// 13 to 78 and rows 1 to 22.
constexpr int MAP_FIRST_COLUMN = 13;

inline bool bigtile() { return *dungeon_links.bigtile_mode != 0; }
// The high bit in either the attribute or the character marks a graphics tile.
inline bool is_tile(uint8_t attr, char ch) { return (attr & 0x80) || ((uint8_t)ch & 0x80); }

// Writes one map cell; with bigtile mode it takes two columns (a full-width character, a
// tile and its filler, or the glyph and a blank).
void write_map_cell(int column, int row, uint8_t attr, char ch, uint8_t terrain_attr,
                    char terrain_ch) {
  if (!bigtile()) {
    queue_term_cell(column, row, attr, ch, terrain_attr, terrain_ch);
    return;
  }
  uint8_t byte = (uint8_t)ch;
  if (!is_tile(attr, ch) && byte >= 32 && byte <= 127) {
    // The table starts at the space, so '@' (64) uses entry 32. The terrain layer is not passed on
    // in this case.
    queue_term_text(column, row, 2, attr, full_width_chars[byte - 32]);
    return;
  }
  queue_term_cell(column, row, attr, ch, terrain_attr, terrain_ch);
  // A glyph that reaches this point without being a tile has a code below 32 and so no full-width
  // form; a blank fills its second column.
  if (is_tile(attr, ch)) queue_term_cell(column + 1, row, TERM_FILLER, (char)TERM_FILLER, 0, 0);
  else queue_term_cell(column + 1, row, 1, ' ', 0, 0);
}

}  // namespace

// Both outputs are written only on success, so callers must check the result before using them.
// The limits come from the current terminal. In bigtile mode a grid 5 columns into the panel lands
// at 13 + 5 * 2 = 23.
bool grid_to_panel_cell(int y, int x, int *column, int *row) {
  term_record *term = current_term;
  if (!term) return false;
  int scale = bigtile() ? 2 : 1;
  int dy = y - player->panel_row, dx = x - player->panel_col;
  if (dy < 0 || dy >= term->height - 2) return false;
  if (dx < 0 || dx >= (term->width - 14) / scale) return false;
  *row = dy + 1;
  *column = MAP_FIRST_COLUMN + dx * scale;
  return true;
}

void move_cursor_to_grid(int y, int x) {
  int column, row;
  if (grid_to_panel_cell(y, x, &column, &row)) move_term_cursor(column, row);
}

// Changes the screen only, not the level's arrays, so a later redraw_grid puts the grid's own
// glyph back.
void draw_glyph_at_grid(char ch, uint8_t attr, int y, int x) {
  int column, row;
  if (grid_to_panel_cell(y, x, &column, &row)) write_map_cell(column, row, attr, ch, 0, 0);
}

void remember_grid(int y, int x) {
  uint16_t &info = grid_info[y][x];
  // A grid the player does not see teaches nothing, so set_grid_terrain can call this for distant
  // changes too.
  if (!(info & GRID_SEEN)) return;
  level_object_view object;
  int guard = 0;
  for (int16_t index = grid_object[y][x]; index > 0 && guard < 32768; guard++) {
    if (!view_level_object(index, &object)) break;
    mark_level_object(index, true);
    index = object.next;
  }
  // This test comes after the pile is marked, so that new objects on a grid already known are
  // still noticed.
  if (info & GRID_REMEMBERED) return;
  // A hidden trap is treated like floor here; remembering it unconditionally would tell the two
  // apart.
  if (grid_terrain[y][x] > TERRAIN_HIDDEN_TRAP) {
    info |= GRID_REMEMBERED;
  } else if (((info & GRID_GLOW) && is_option_on(OPT_VIEW_PERMA_GRIDS)) ||
             is_option_on(OPT_VIEW_TORCH_GRIDS)) {
    info |= GRID_REMEMBERED;
  }
}

void redraw_grid(int y, int x) {
  int column, row;
  if (!grid_to_panel_cell(y, x, &column, &row)) return;
  uint8_t attr, terrain_attr;
  char ch, terrain_ch;
  compute_grid_glyph(y, x, &attr, &ch, &terrain_attr, &terrain_ch);
  write_map_cell(column, row, attr, ch, terrain_attr, terrain_ch);
}

void redraw_map_panel() {
  term_record *term = current_term;
  if (!term) return;
  int scale = bigtile() ? 2 : 1;
  int rows = term->height - 2, cols = (term->width - 14) / scale;
  for (int dy = 0; dy < rows; dy++) {
    int y = player->panel_row + dy;
    // The panel may reach past the level. Such cells are skipped, which leaves on screen whatever
    // was there.
    if (y < 0 || y >= player->level_height) continue;
    for (int dx = 0; dx < cols; dx++) {
      int x = player->panel_col + dx;
      if (x < 0 || x >= player->level_width) continue;
      redraw_grid(y, x);
    }
  }
}

void draw_reduced_level_map(int *player_row, int *player_col) {
  term_record *term = current_term;
  *player_row = *player_col = 0;
  if (!term) return;
  // Two rows and two columns are kept for the frame. A level smaller than the terminal is not
  // enlarged.
  int rows = std::min<int>(player->level_height, term->height - 2);
  int cols = std::min<int>(player->level_width, term->width - 2);
  if (rows <= 0 || cols <= 0) return;

  // These are references into the live options, held at 0 while the map is drawn. Any return added
  // after this point must restore both first, or the player's settings are lost.
  uint8_t &special = options->option_flags[OPT_VIEW_SPECIAL_LITE];
  uint8_t &granite = options->option_flags[OPT_VIEW_GRANITE_LITE];
  uint8_t saved_special = special, saved_granite = granite;
  special = granite = 0;

  clear_term();
  for (int j = 1; j <= cols; j++) {
    queue_term_cell(j, 0, 1, '-', 0, 0);
    queue_term_cell(j, rows + 1, 1, '-', 0, 0);
  }
  for (int i = 1; i <= rows; i++) {
    queue_term_cell(0, i, 1, '|', 0, 0);
    queue_term_cell(cols + 1, i, 1, '|', 0, 0);
  }
  queue_term_cell(0, 0, 1, '+', 0, 0);
  queue_term_cell(cols + 1, 0, 1, '+', 0, 0);
  queue_term_cell(0, rows + 1, 1, '+', 0, 0);
  queue_term_cell(cols + 1, rows + 1, 1, '+', 0, 0);

  // Terrain glyphs that rank a cell, by the first one the grid's glyph equals.
  static const struct {
    // Order matters as well as priority: when two terrains share a glyph, the earlier entry
    // decides the rank.
    int code, priority;
  } ranks[] = {{0, 2},   {1, 5},   {48, 10}, {51, 11}, {50, 12}, {49, 13}, {4, 15},
               {5, 15},  {32, 17}, {55, 19}, {54, 19}, {80, 25}, {81, 25}, {82, 25},
               {83, 25}};
  uint8_t rank_attr[std::size(ranks)];
  char rank_char[std::size(ranks)];
  for (size_t r = 0; r < std::size(ranks); r++) {
    rank_attr[r] = 0;
    rank_char[r] = 0;
    // An entry without terrain data keeps the glyph 0, 0.
    if (terrain_array && game_limits && ranks[r].code < game_limits->terrain_count) {
      rank_attr[r] = terrain_array[ranks[r].code].display_attr;
      rank_char[r] = (char)terrain_array[ranks[r].code].display_char;
    }
  }

  std::vector<uint8_t> priority((size_t)rows * cols, 0);
  for (int i = 0; i < player->level_height; i++) {
    for (int j = 0; j < player->level_width; j++) {
      // Multiplying before dividing maps the level evenly: with 66 level rows and 22 map rows,
      // rows 0 to 2 share cell 0 and row 65 falls in cell 21.
      int cell_row = i * rows / player->level_height;
      int cell_col = j * cols / player->level_width;
      if (bigtile()) cell_col &= ~1;
      uint8_t attr, terrain_attr;
      char ch, terrain_ch;
      compute_grid_glyph(i, j, &attr, &ch, &terrain_attr, &terrain_ch);
      // Glyphs outside the table, such as objects and monsters, rank 20: above floor, doors and
      // treasure veins, but below stairs at 25.
      int rank = 20;
      bool matched = false;
      for (size_t r = 0; r < std::size(ranks); r++) {
        if (rank_attr[r] == attr && rank_char[r] == ch) {
          rank = ranks[r].priority;
          matched = true;
          break;
        }
      }
      int16_t m = grid_monster[i][j];
      if (!matched && m > 0) {
        level_monster_view monster;
        if (view_level_monster(m, &monster) && monster.visible && !monster.mimic_kind &&
            monster_race_array && game_limits && monster.race > 0 &&
            monster.race < game_limits->monster_race_count) {
          // A monster gains rank once its level exceeds two thirds of the character's. At
          // character level 30, a level 35 race gets 35 - 20 + 20 = 35 and hides stairs, while a
          // level 10 race gets 10 and stays at 20.
          int level_rank = monster_race_array[monster.race].level - (2 * player->char_level) / 3 + 20;
          if (level_rank > rank) rank = level_rank;
        }
      }
      uint8_t &cell = priority[(size_t)cell_row * cols + cell_col];
      // Cells start at 0 and the lowest rank is 2, so the first grid always draws. On a tie the
      // grid drawn earlier stays.
      if (rank > cell) {
        cell = (uint8_t)std::min(rank, 255);
        write_map_cell(cell_col + 1, cell_row + 1, attr, ch, terrain_attr, terrain_ch);
      }
    }
  }

  // The player is drawn after all grids and without a rank, so nothing can cover the symbol. Row
  // 33 of 66 on 22 map rows gives 11 + 1 = 12, the 1 being the frame.
  int row = player->row * rows / player->level_height + 1;
  int col = player->col * cols / player->level_width + 1;
  if (bigtile()) col &= ~1;
  uint8_t attr = 1;
  char ch = '@';
  if (monster_race_array) {
    // Race 0 supplies the player's glyph; the plain '@' serves only when no race data is loaded.
    attr = monster_race_array[0].display_attr;
    ch = (char)monster_race_array[0].display_char;
  }
  write_map_cell(col, row, attr, ch, 0, 0);
  *player_row = row;
  *player_col = col;

  special = saved_special;
  granite = saved_granite;
}

void cmd_show_reduced_map() {
  save_screen();
  print_line("お待ち下さい...", 0, 0);
  // Pushes the waiting message to the screen before the slower drawing starts.
  refresh_term();
  clear_term();
  int row, col;
  draw_reduced_level_map(&row, &col);
  int width = 80, height = 24;
  get_term_size(&width, &height);
  const char *prompt = "何かキーを押すとゲームに戻ります";
  put_text(prompt, height - 1, width / 2 - (int)std::strlen(prompt) / 2);
  // Must follow the prompt, since the cursor should rest on the player's cell while the key is
  // awaited.
  move_cursor(row, col);
  read_key();
  restore_screen();
}
