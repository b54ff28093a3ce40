// The level code's own stand-ins for state that other modules own, used until each owner
// points its link at the real field.
#include "dungeon/level_links.h"

#include "dungeon/flow.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/map_display.h"
#include "dungeon/view.h"
#include "player/player_links.h"

#include <cstring>

dungeon_links_record dungeon_links;

namespace {

int32_t own_game_turn;
uint8_t own_store_stock_bonus_counter;
uint32_t own_town_seed;
uint8_t own_theft_alert_level;
uint8_t own_player_monster_trap_count;
char own_notable_room_name[81];

void force_flow_update(int flow_class) { update_flow_map(true, flow_class); }

void show_level_overview() {
  int row, col;
  draw_reduced_level_map(&row, &col);
}

struct links_initialiser {
  links_initialiser() { reset_dungeon_links(); }
} initialise_links;

}  // namespace

void reset_dungeon_links() {
  dungeon_links = dungeon_links_record{};
  own_game_turn = 0;
  own_store_stock_bonus_counter = 0;
  own_town_seed = 0;
  own_theft_alert_level = 0;
  own_player_monster_trap_count = 0;
  own_notable_room_name[0] = '\0';
  dungeon_links.game_turn = &own_game_turn;
  dungeon_links.store_stock_bonus_counter = &own_store_stock_bonus_counter;
  dungeon_links.town_seed = &own_town_seed;
  dungeon_links.theft_alert_level = &own_theft_alert_level;
  dungeon_links.player_monster_trap_count = &own_player_monster_trap_count;
  dungeon_links.notable_room_name = own_notable_room_name;
}

void link_dungeon_to_player() {
  player_links.level_feeling = &level_feeling;
  player_links.level_feeling_known = &level_feeling_known;
  player_links.clear_player_view = clear_player_view;
  player_links.recompute_player_view = recompute_player_view;
  player_links.force_flow_update = force_flow_update;
  player_links.redraw_map_panel = redraw_map_panel;
  player_links.redraw_grid = redraw_grid;
  player_links.show_level_overview = show_level_overview;
  player_links.interrupt_player_activity = interrupt_player_activity;
}
