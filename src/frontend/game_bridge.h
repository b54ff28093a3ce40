// What the front end asks of the game: starting it, saving it, the level's glyphs for the
// overview, the symbol reset of a graphics switch and the sub-window contents. Each routine
// names the game routine it stands for.
#pragma once

#include <cstdint>

// The game's links to the front end's settings and display modes: the Wizard, force_original,
// force_roguelike and Fiddle settings, the sound in effect, the graphics mode in effect (for the map's
// tiles and the symbol reset's pref file) and the big-tile mode. Made once the game's modules
// are wired to one another.
void bridge_link_front_end_settings();
// savefile_path: the savefile the next game loads (Open, or the command line).
void bridge_set_savefile_path(const char *path);
// color_table: the game's 256 colors (16-color display index, red, green, blue), as the pref
// files and the color editor reach them through pref_targets.
uint8_t (*bridge_color_table())[4];
// run_game: plays a new character or the one in savefile_path; returns when the game ends.
void bridge_run_game(bool new_game);
// game_started: the character exists.
bool bridge_character_exists();
// cmd_save_game, after the top-line message is dropped: true when the game was saved.
bool bridge_save_game();
// restore_default_symbols: every glyph back to its default for the graphics mode in effect.
void bridge_restore_default_symbols();
// compute_grid_glyph for a grid of the level; false when there is no level.
bool bridge_grid_glyph(int row, int column, uint8_t *attribute, char *character,
                       uint8_t *terrain_attribute, char *terrain_character);
// The player's grid; false when there is no level.
bool bridge_player_grid(int *row, int *column);
// Marks every sub-window content for redraw and runs the pending sub-window redraws.
void bridge_redraw_sub_windows();
// The panel check of update_panel is requested (verify_map_panel at the next pending work), so
// that the map shows the player after its width in grids changed.
void bridge_keep_player_in_view();
// close_and_delete_notes_file: the notes' temporary file is removed (the program is ending).
void bridge_delete_notes_file();
