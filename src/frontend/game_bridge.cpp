// The front end's calls into the game.
#include "frontend/game_bridge.h"

#include "commands/character_name.h"
#include "commands/notes.h"
#include "commands/game_closing.h"
#include "savefile/savefile.h"
#include "commands/visual_editor.h"
#include "data/world_records.h"
#include "dungeon/level_links.h"
#include "dungeon/map_glyphs.h"
#include "frontend/settings.h"
#include "game/game.h"
#include "game/game_links.h"
#include "interface/keys.h"
#include "interface/pref_file.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "objects/flavors.h"
#include "player/player.h"
#include "support/memory.h"
#include "terminal/term.h"

// Passes the front end's requests on to the game's own routines and data. The linking step hands
// over addresses rather than values, so the game reads a setting's present value without being
// linked again. Whether a character exists is itself read through a link, and the calls for
// glyphs, the player's grid and the map panel test it first, doing nothing when there is none.
void bridge_link_front_end_settings() {
  game_links.wizard_setting = &wizard_setting;
  game_links.force_original_setting = &force_original_setting;
  game_links.force_roguelike_setting = &force_roguelike_setting;
  game_links.fiddle_setting = &fiddle_setting;
  interface_links.sound_enabled = &sound_enabled;
  dungeon_links.graphics_mode = &graphics_mode_in_effect;
  flavor_links.graphics_mode = &graphics_mode_in_effect;
  dungeon_links.bigtile_mode = &bigtile_mode;
}

// The table is linked on first use, so colors can be set up before anything else has linked it.
// Writes through the result change the table the pref files reach.
uint8_t (*bridge_color_table())[4] {
  if (!pref_targets.color_table) link_color_table();
  return pref_targets.color_table;
}

void bridge_set_savefile_path(const char *path) {
  copy_text_bounded(savefile_path, path, sizeof savefile_path);
}

void bridge_run_game(bool new_game) { run_game(new_game); }

// The null test lets this be asked before the link is made; the answer is then false.
bool bridge_character_exists() {
  return interface_links.game_started && *interface_links.game_started != 0;
}

bool bridge_save_game() {
  message_pending = false;
  return cmd_save_game();
}

void bridge_restore_default_symbols() {
  // Before the game data is loaded there are no records to reset.
  if (game_limits) restore_default_symbols();
}

bool bridge_grid_glyph(int row, int column, uint8_t *attribute, char *character,
                       uint8_t *terrain_attribute, char *terrain_character) {
  // There is a level only once the character exists.
  if (!bridge_character_exists()) return false;
  compute_grid_glyph(row, column, attribute, character, terrain_attribute, terrain_character);
  return true;
}

bool bridge_player_grid(int *row, int *column) {
  // On false, neither output is written.
  if (!bridge_character_exists() || !player) return false;
  *row = player->row;
  *column = player->col;
  return true;
}

void bridge_redraw_sub_windows() {
  // Setting all 32 bits marks every content, and it must come before the call below that works
  // through the marks.
  if (interface_links.pending_window_flags) *interface_links.pending_window_flags = 0xFFFFFFFFu;
  if (interface_links.process_window_flags) interface_links.process_window_flags();
}

void bridge_delete_notes_file() { close_and_delete_notes_file(); }

void bridge_keep_player_in_view() {
  // Adding the bit keeps other updates already pending.
  if (bridge_character_exists() && player) player->pending_update_flags |= update_panel;
}
