// Which module's state and routines stand behind each link of the others. A module that is
// not yet in the program leaves its links at their defaults, and its own issue adds its lines
// here.
#include "game/module_wiring.h"

#include "commands/text_viewer.h"
#include "dungeon/level_links.h"
#include "dungeon/map_display.h"
#include "game/command_dispatch.h"
#include "game/game_links.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "objects/object.h"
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
}
