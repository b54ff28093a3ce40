// The level overview in the main window.
#include "frontend/level_overview.h"

#include "frontend/game_bridge.h"
#include "frontend/settings.h"
#include "frontend/shell.h"
#include "frontend/term_hooks.h"
#include "frontend/term_window.h"

// Draws the level's tiles at reduced size in the main window and holds them there until a key
// arrives. show_level_overview clears the window, sets its overview flag, draws, waits, then
// undoes this and redraws the terminal. Both functions make the main terminal current and put back
// the one that was current before.
void draw_level_overview() {
  term_window *w = &term_windows[0];
  if (!w->term.old_screen) return;
  // A terminal 80 cells wide with 8-pixel tiles gives 640 / 198 = 3 pixels; smaller results are
  // raised to 1.
  w->overview_cell_width = w->term.width * w->tile_width / OVERVIEW_LEVEL_WIDTH;
  w->overview_cell_height = w->term.height * w->tile_height / OVERVIEW_LEVEL_HEIGHT;
  if (w->overview_cell_width < 1) w->overview_cell_width = 1;
  if (w->overview_cell_height < 1) w->overview_cell_height = 1;
  term_record *before = current_term;
  activate_term(&w->term);
  for (int row = 0; row < OVERVIEW_LEVEL_HEIGHT; row++) {
    for (int column = 0; column < OVERVIEW_LEVEL_WIDTH; column++) {
      uint8_t attribute, terrain_attribute;
      char character, terrain_character;
      if (!bridge_grid_glyph(row, column, &attribute, &character, &terrain_attribute, &terrain_character))
        continue;
      // Only tiles are drawn; text grids stay black.
      if (!((attribute & 0x80) && ((uint8_t)character & 0x80))) continue;
      term_hook_picture(column, row, 1, &attribute, &character, &terrain_attribute, &terrain_character);
    }
  }
  int player_row, player_column;
  if (bridge_player_grid(&player_row, &player_column)) term_hook_draw_cursor(player_column, player_row);
  if (before) activate_term(before);
}

void show_level_overview() {
  if (graphics_mode_in_effect == GRAPHICS_NONE) return;
  term_window *w = &term_windows[0];
  if (!w->term.old_screen) return;
  term_record *before = current_term;
  activate_term(&w->term);
  // While this is false, at_command_prompt in the menus fails, so commands that depend on it are
  // refused during the wait.
  startup_complete = false;
  clear_term_window(w);
  w->overview = true;
  draw_level_overview();
  char key;
  take_term_key(&key, true, true);
  // A special key queues several bytes; the rest must not reach the game as commands.
  flush_term_keys();
  w->overview = false;
  clear_term_window(w);
  redraw_term();
  startup_complete = true;
  if (before) activate_term(before);
}
