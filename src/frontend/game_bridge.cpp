// The front end's calls into the game.
//
// Until the game spine is written, run_game is stood in for by placeholder_game below, and the
// routines of later parts of the game (saving, the symbol reset) by the
// simplest behaviour that keeps the shell correct without them. The spine's issue replaces
// each stand-in with the call it names.
#include "frontend/game_bridge.h"

#include "commands/character_name.h"
#include "commands/visual_editor.h"
#include "dungeon/map_glyphs.h"
#include "interface/keys.h"
#include "interface/pref_file.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "player/player.h"
#include "support/memory.h"
#include "terminal/term.h"

namespace {

// Stand-in for run_game: shows the main terminal and reads keys as the game would at its
// command prompt (so the menu's display switches can be used), redrawing on Ctrl-R. It ends
// only through quit_program (Exit or the close box).
[[noreturn]] void placeholder_game(bool new_game) {
  activate_term(term_list[0]);
  // As the game does when it starts: the display settings take effect.
  call_term_extra_hook(TERM_EXTRA_REACT, 0);
  clear_term();
  put_text(new_game ? "[新規] ゲーム本体はまだ組み込まれていません。"
                    : "[開く] ゲーム本体はまだ組み込まれていません。",
           0, 0);
  put_text(character_name_links.savefile_path, 1, 0);
  refresh_term();
  for (;;) {
    awaiting_command_key = true;
    int key = read_key();
    if (key == 18) redraw_term();
  }
}

}  // namespace

uint8_t (*bridge_color_table())[4] {
  if (!pref_targets.color_table) link_color_table();
  return pref_targets.color_table;
}

void bridge_set_savefile_path(const char *path) {
  copy_text_bounded(character_name_links.savefile_path, path, character_name_links.savefile_path_size);
}

void bridge_run_game(bool new_game) { placeholder_game(new_game); }

bool bridge_character_exists() {
  return interface_links.game_started && *interface_links.game_started != 0;
}

void bridge_save_game() {
  // The top-line message is dropped, then cmd_save_game saves (not written yet: nothing to
  // save while the placeholder runs, as no character exists).
  message_pending = false;
}

void bridge_restore_default_symbols() {
  // restore_default_symbols belongs to the object module; until it exists there are no
  // records whose symbols could be reset.
}

bool bridge_grid_glyph(int row, int column, uint8_t *attribute, char *character,
                       uint8_t *terrain_attribute, char *terrain_character) {
  // There is a level only once the character exists.
  if (!bridge_character_exists()) return false;
  compute_grid_glyph(row, column, attribute, character, terrain_attribute, terrain_character);
  return true;
}

bool bridge_player_grid(int *row, int *column) {
  if (!bridge_character_exists() || !player) return false;
  *row = player->row;
  *column = player->col;
  return true;
}

void bridge_redraw_sub_windows() {
  if (interface_links.pending_window_flags) *interface_links.pending_window_flags = 0xFFFFFFFFu;
  if (interface_links.process_window_flags) interface_links.process_window_flags();
}
