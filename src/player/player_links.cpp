// The player code's links into the interface layer.
#include "player/player_links.h"

#include "interface/keys.h"
#include "interface/pref_file.h"
#include "player/options.h"
#include "player/player.h"
#include "player/race_class.h"

// Stores addresses taken from the player and options records, so the interface layer reads and
// writes the live fields and not copies. Both record pointers are dereferenced here and must be
// set before the call; if either is later pointed at another record, the links keep the old
// addresses until this runs again. The race and class names are handed over as functions, so they
// are looked up when called.
void link_player_and_options() {
  player_record &p = *player;
  interface_links.option_flags = options->option_flags;
  interface_links.command_key = &p.command_key;
  interface_links.command_argument = &p.command_argument;
  interface_links.command_direction = &p.command_direction;
  interface_links.queued_command_key = &p.queued_command_key;
  interface_links.player_row = &p.row;
  interface_links.player_col = &p.col;
  interface_links.player_class = &p.player_class;
  interface_links.is_dead = &p.is_dead;
  interface_links.pending_window_flags = &p.pending_window_flags;
  interface_links.process_window_flags = process_window_flags;

  pref_targets.option_names = option_names.data();
  pref_targets.window_flags = options->window_flags;
  pref_targets.window_flag_names = window_flag_names;
  pref_targets.race_name = player_race_name_english;
  pref_targets.class_name = player_class_name_english;
  pref_targets.base_name = options->base_name;
  pref_targets.char_level = &p.char_level;
}
