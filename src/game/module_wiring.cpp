// Which module's state and routines stand behind each link of the others, and the command
// handlers of the modules in the program. A module that is not yet in the program leaves its
// links at their defaults (and its command answers as an unknown key); its own issue adds its
// lines here.
#include "game/module_wiring.h"

#include "commands/character_sheet.h"
#include "commands/death.h"
#include "commands/debug_commands.h"
#include "commands/game_closing.h"
#include "commands/grid_commands.h"
#include "commands/inventory_commands.h"
#include "commands/item_use_commands.h"
#include "commands/knowledge.h"
#include "commands/look.h"
#include "commands/macro_editor.h"
#include "commands/map_panel.h"
#include "commands/message_commands.h"
#include "commands/missiles.h"
#include "commands/movement.h"
#include "commands/movement_commands.h"
#include "commands/notes.h"
#include "commands/options_menu.h"
#include "commands/running.h"
#include "commands/spell_books.h"
#include "commands/symbol_query.h"
#include "commands/text_viewer.h"
#include "commands/theft_and_traps.h"
#include "commands/visual_editor.h"
#include "data/pref_glyphs.h"
#include "dungeon/level_links.h"
#include "dungeon/map_display.h"
#include "game/command_dispatch.h"
#include "game/game_links.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "monsters/monster.h"
#include "objects/flavors.h"
#include "objects/inventory_list.h"
#include "objects/make_object.h"
#include "objects/object.h"
#include "objects/pack.h"
#include "player/birth.h"
#include "player/player_links.h"
#include "town/squelch.h"
#include "town/store_visit.h"

namespace {

void fill_command_handlers() {
  command_handler_table &h = command_handlers;
  // Moving, staying and resting.
  h.walk = cmd_walk;
  h.jump = cmd_jump;
  h.hold = cmd_hold;
  h.stay = cmd_stay;
  h.rest = cmd_rest;
  h.search = cmd_search;
  h.toggle_search_mode = cmd_toggle_search_mode;
  h.go_up_stairs = cmd_go_up_stairs;
  h.go_down_stairs = cmd_go_down_stairs;
  h.run = cmd_run;
  h.pickup = cmd_pickup;
  // Acting on the grids next to the player.
  h.open = cmd_open;
  h.close = cmd_close;
  h.tunnel = cmd_tunnel;
  h.disarm = cmd_disarm;
  h.bash = cmd_bash;
  h.spike = cmd_spike;
  h.alter_grid = cmd_alter_grid;
  h.set_monster_trap = cmd_set_monster_trap;
  h.steal = cmd_steal;
  h.fire = cmd_fire;
  h.throw_object = cmd_throw;
  h.enter_store = visit_store;
  // Looking.
  h.look = cmd_look;
  h.target = cmd_target;
  h.query_symbol = cmd_query_symbol;
  h.show_reduced_map = cmd_show_reduced_map;
  h.locate_map = cmd_locate_map;
  // Objects.
  h.swap_pack_equipment_windows = swap_pack_equipment_windows;
  h.show_pack = cmd_show_pack;
  h.show_equipment = cmd_show_equipment;
  h.wield = cmd_wield;
  h.take_off = cmd_take_off;
  h.drop = cmd_drop;
  h.destroy = cmd_destroy;
  h.examine = cmd_examine;
  h.inscribe = cmd_inscribe;
  h.uninscribe = cmd_uninscribe;
  h.refuel_light = cmd_refuel_light;
  h.eat = cmd_eat;
  h.quaff = cmd_quaff;
  h.read_scroll = cmd_read_scroll;
  h.use_staff = cmd_use_staff;
  h.aim_wand = cmd_aim_wand;
  h.zap_rod = cmd_zap_rod;
  h.activate = cmd_activate;
  // Keeping the game.
  h.save_game = [] { cmd_save_game(); };
  h.end_character = cmd_end_character;
  // Settings, messages and files.
  h.options_menu = cmd_options_menu;
  h.visuals_menu = cmd_visuals_menu;
  h.color_menu = cmd_color_menu;
  h.macro_menu = cmd_macro_menu;
  h.help = cmd_help;
  h.take_note = cmd_take_note;
  h.show_character_sheet = cmd_show_character_sheet;
  h.knowledge_menu = cmd_knowledge_menu;
  h.debug_command = cmd_debug_command;
  h.redraw_everything = cmd_redraw_everything;
  h.show_last_message = cmd_show_last_message;
  h.browse_message_history = cmd_browse_message_history;
  h.enter_pref_command = cmd_enter_pref_command;
  h.show_version = cmd_show_version;
  h.report_level_feeling = report_level_feeling;
  h.report_quest = cmd_report_quest;
  h.load_screen_dump = cmd_load_screen_dump;
  h.save_screen_html = cmd_save_screen_html;
  // Spells and prayers.
  h.browse_book = cmd_browse_book;
  h.study = cmd_study;
  h.cast_spell = cmd_cast_spell;
  h.pray = cmd_pray;
}

}  // namespace

void link_game_modules() {
  // The options and the player record, for the interface layer and the pref files.
  link_player_and_options();

  // The game loop's own state.
  interface_links.game_started = &game_started;

  // The level's map display for the interface layer (the player code links the level code
  // itself).
  interface_links.move_cursor_to_grid = move_cursor_to_grid;

  // Each module's own links to the others.
  link_data_glyphs();
  link_objects();
  // The pref files' squelch and auto-inscription targets.
  link_squelch_settings();
  // The pref files' color target.
  link_color_table();

  // Character creation.
  game_links.start_new_character = start_new_character;

  fill_command_handlers();
}
