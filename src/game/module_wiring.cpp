// Which module's state and routines stand behind each link of the others. A module that is
// not yet in the program leaves its links at their defaults, and its own issue adds its lines
// here.
#include "game/module_wiring.h"

#include "dungeon/flow.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "dungeon/map_display.h"
#include "dungeon/view.h"
#include "game/game_links.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "player/player_links.h"

namespace {

void force_flow_update(int flow_class) { update_flow_map(true, flow_class); }

void show_level_overview() {
  int row = 0, col = 0;
  draw_reduced_level_map(&row, &col);
}

}  // namespace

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

  // The level: the map display, view, flow and feeling for the interface and player code.
  interface_links.move_cursor_to_grid = move_cursor_to_grid;
  player_links.level_feeling = &level_feeling;
  player_links.level_feeling_known = &level_feeling_known;
  player_links.graphics_mode = dungeon_links.graphics_mode;
  player_links.bigtile_mode = dungeon_links.bigtile_mode;
  player_links.clear_player_view = clear_player_view;
  player_links.recompute_player_view = recompute_player_view;
  player_links.force_flow_update = force_flow_update;
  player_links.redraw_map_panel = redraw_map_panel;
  player_links.redraw_grid = redraw_grid;
  player_links.show_level_overview = show_level_overview;
  player_links.interrupt_player_activity = interrupt_player_activity;
}
