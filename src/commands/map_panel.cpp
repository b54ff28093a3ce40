// The map viewport.
#include "commands/map_panel.h"

#include "commands/directions.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "player/options.h"
#include "player/pending_work.h"
#include "player/player.h"
#include "support/format.h"
#include "terminal/term.h"

namespace {
// The main terminal, where the map is; the current one before it exists.
term_record *map_term() { return term_list[0] ? term_list[0] : current_term; }

bool bigtile() { return dungeon_links.bigtile_mode && *dungeon_links.bigtile_mode; }

// Falls back to 24 rows, as term_columns does to 80 columns, so the panel size can be worked out
// before a terminal exists.
int term_rows() {
  term_record *term = map_term();
  return term ? term->height : 24;
}

int term_columns() {
  term_record *term = map_term();
  return term ? term->width : 80;
}

// The column step of a panel move.
int column_step() { return bigtile() ? 16 : 33; }

// Where the viewport stands from where it started, as the locate prompt says it: "真上" when
// it has not moved, else north or south, then west or east.
void describe_offset(char *buffer, std::size_t size, int start_row, int start_col) {
  // Rows grow southward and columns eastward, so an origin smaller than the start means north or
  // west. From a start of (11,33), an origin of (0,66) gives "北東".
  const char *vertical = player->panel_row < start_row ? "北" : player->panel_row > start_row ? "南" : "";
  const char *horizontal = player->panel_col < start_col ? "西" : player->panel_col > start_col ? "東" : "";
  if (!vertical[0] && !horizontal[0]) format_bounded(buffer, size, "真上");
  else format_bounded(buffer, size, "%s%s", vertical, horizontal);
}

// With 66 level rows and a 22-row panel the origin may run from 0 to 44. A level no larger than
// the panel is pinned at 0, so a negative origin never comes out.
int clamp_origin(int value, int level_size, int panel_size) {
  const int highest = level_size - panel_size;
  if (highest <= 0) return 0;
  if (value > highest) value = highest;
  if (value < 0) value = 0;
  return value;
}
}  // namespace

int map_panel_height() {
  const int height = term_rows() - 2;
  return height > 0 ? height : 1;
}

// An 80-column terminal gives 66 grids, or 33 with bigtile mode. The floor of 1 matters to
// adjust_map_panel_to_grid, whose loops would not end with a step of 0.
int map_panel_width() {
  const int width = (term_columns() - 14) / (bigtile() ? 2 : 1);
  return width > 0 ? width : 1;
}

bool set_map_panel(int row, int col) {
  row = clamp_origin(row, player->level_height, map_panel_height());
  col = clamp_origin(col, player->level_width, map_panel_width());
  // The comparison follows the clamping, so a move blocked by the level's edge reports no change
  // and requests no redraw.
  if (row == player->panel_row && col == player->panel_col) return false;
  player->panel_row = static_cast<int16_t>(row);
  player->panel_col = static_cast<int16_t>(col);
  player->pending_redraw_flags |= redraw_map;
  player->pending_window_flags |= window_level_map;
  return true;
}

bool adjust_map_panel_to_grid(int row, int col) {
  const int height = map_panel_height(), width = map_panel_width();
  // Row 50 with origin 0 and 22 rows steps to 44. If the level has only 60 rows, set_map_panel
  // pulls that back to 38, and row 50 is still shown.
  int origin_row = player->panel_row, origin_col = player->panel_col;
  while (row >= origin_row + height) origin_row += height;
  while (row < origin_row) origin_row -= height;
  while (col >= origin_col + width) origin_col += width;
  while (col < origin_col) origin_col -= width;
  return set_map_panel(origin_row, origin_col);
}

bool change_map_panel(int direction) {
  // The direction indexes the keypad tables, so the range is checked first.
  if (direction < 0 || direction > 9) return false;
  return set_map_panel(player->panel_row + keypad_dy[direction] * 11,
                       player->panel_col + keypad_dx[direction] * column_step());
}

void verify_map_panel() {
  const int height = map_panel_height(), width = map_panel_width();
  const int y = player->row, x = player->col;
  const bool center = is_option_on(OPT_CENTER_PLAYER) &&
                      !(player->running && is_option_on(OPT_RUN_AVOID_CENTER));
  int row = player->panel_row, col = player->panel_col;

  // Without centering, the panel scrolls once the player is within two rows of its edge. On 24
  // terminal rows with origin 0, row 20 triggers it and (20 - 5) / 11 * 11 gives origin 11.
  if (center && y != row + height / 2) row = y - height / 2;
  else if (y < row + 2 || y >= row + term_rows() - 4) row = ((y - 5) / 11) * 11;

  const int step = column_step();
  if (center && x != col + width / 2) col = x - width / 2;
  else if (x < col + 4 || x >= col + width - 4) col = ((x - step / 2) / step) * step;

  // Near a level edge centering may ask for the same clamped origin again; set_map_panel then
  // returns false and nothing is interrupted.
  if (set_map_panel(row, col) && is_option_on(OPT_DISTURB_PANEL) && !is_option_on(OPT_CENTER_PLAYER))
    interrupt_player_activity(false);
}

void cmd_locate_map() {
  const int start_row = player->panel_row, start_col = player->panel_col;
  const int step = column_step();
  for (;;) {
    char offset[32];
    describe_offset(offset, sizeof offset, start_row, start_col);
    const int row = player->panel_row, col = player->panel_col;
    char prompt[160];
    // A centered origin need not be a multiple of the step, so the remainder is shown too: row 27
    // reads as 2(05).
    if (is_option_on(OPT_CENTER_PLAYER)) {
      format_bounded(prompt, sizeof prompt, "マップ位置 [%d(%02d),%d(%02d)] (プレイヤーの%s)  方向?", row / 11,
                     row % 11, col / step, col % step, offset);
    } else {
      format_bounded(prompt, sizeof prompt, "マップ位置 [%d,%d] (プレイヤーの%s)  方向?", row / 11, col / step, offset);
    }
    int key = 0;
    if (!prompt_for_key(prompt, &key)) break;
    const int direction = key_to_direction(key);
    if (!direction) {
      ring_bell_and_flush("無効なキーです！");
      continue;
    }
    if (change_map_panel(direction)) process_pending_updates();
  }
  // The player's own part of the level comes back into view.
  player->pending_update_flags |= update_panel;
  process_pending_updates();
}
