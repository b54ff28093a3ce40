// Which module's state and routines stand behind each link of the others. A module that is
// not yet in the program leaves its links at their defaults, and its own issue adds its lines
// here.
#include "game/module_wiring.h"

#include "commands/command_links.h"
#include "commands/look.h"
#include "commands/macro_editor.h"
#include "commands/message_commands.h"
#include "commands/movement.h"
#include "commands/movement_commands.h"
#include "commands/notes.h"
#include "commands/options_links.h"
#include "commands/options_menu.h"
#include "commands/running.h"
#include "commands/text_viewer.h"
#include "commands/visual_editor.h"
#include "dungeon/level_links.h"
#include "dungeon/map_display.h"
#include "game/command_dispatch.h"
#include "game/game_links.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "objects/object.h"
#include "player/birth.h"
#include "player/player_links.h"

void link_game_modules() {
  // The options and the player record, for the interface layer and the pref files.
  link_player_and_options();

  // The game loop's own state.
  interface_links.game_started = &game_started;
  dungeon_links.game_turn = &game_turn;
  dungeon_links.store_stock_bonus_counter = &store_stock_bonus_counter;
  dungeon_links.town_seed = &town_seed;
  dungeon_links.notable_room_name = notable_room_name;
  dungeon_links.theft_alert_level = game_links.theft_alert_level;

  // The level: the map display for the interface layer (the player code links the level
  // code itself).
  interface_links.move_cursor_to_grid = move_cursor_to_grid;

  // Objects: floor piles for the level code.
  link_objects();

  // Commands.
  command_handlers.show_reduced_map = cmd_show_reduced_map;
  command_handlers.help = cmd_help;

  // The settings screens, message commands and small reports.
  link_settings_screens();
  command_handlers.report_level_feeling = report_level_feeling;
  command_handlers.show_last_message = cmd_show_last_message;
  command_handlers.browse_message_history = cmd_browse_message_history;
  command_handlers.report_quest = cmd_report_quest;
  command_handlers.redraw_everything = cmd_redraw_everything;
  command_handlers.enter_pref_command = cmd_enter_pref_command;
  command_handlers.visuals_menu = cmd_visuals_menu;
  command_handlers.color_menu = cmd_color_menu;
  command_handlers.load_screen_dump = cmd_load_screen_dump;
  command_handlers.save_screen_html = cmd_save_screen_html;
  command_handlers.take_note = cmd_take_note;
  command_handlers.options_menu = cmd_options_menu;
  command_handlers.macro_menu = cmd_macro_menu;
  command_handlers.show_version = cmd_show_version;
  game_links.report_level_feeling = report_level_feeling;
  game_links.announce_player_ghost = announce_player_ghost;

  // Character creation, and walking the world: moving, running, stairs, resting, searching,
  // looking and targeting, and the map viewport.
  link_character_creation();
  game_links.start_new_character = start_new_character;
  link_walk_commands();
  game_links.run_one_step = run_one_step;
  command_handlers.target = cmd_target;
  command_handlers.look = cmd_look;
  command_handlers.hold = cmd_hold;
  command_handlers.jump = cmd_jump;
  command_handlers.run = cmd_run;
  command_handlers.walk = cmd_walk;
  command_handlers.go_up_stairs = cmd_go_up_stairs;
  command_handlers.go_down_stairs = cmd_go_down_stairs;
  command_handlers.rest = cmd_rest;
  command_handlers.toggle_search_mode = cmd_toggle_search_mode;
  command_handlers.stay = cmd_stay;
  command_handlers.search = cmd_search;
  command_handlers.pickup = cmd_pickup;
}
