// The level code's own stand-ins for state that other modules own, used until each owner
// points its link at the real field.
#include "dungeon/level_links.h"


#include <cstring>

dungeon_links_record dungeon_links;

namespace {

int32_t own_game_turn;
uint8_t own_store_stock_bonus_counter;
uint32_t own_town_seed;
char own_notable_room_name[81];
uint8_t own_graphics_mode;
uint8_t own_bigtile_mode;

struct links_initialiser {
  links_initialiser() { reset_dungeon_links(); }
} initialise_links;

}  // namespace

void reset_dungeon_links() {
  dungeon_links = dungeon_links_record{};
  own_game_turn = 0;
  own_store_stock_bonus_counter = 0;
  own_town_seed = 0;
  own_notable_room_name[0] = '\0';
  own_graphics_mode = 0;
  own_bigtile_mode = 0;
  dungeon_links.game_turn = &own_game_turn;
  dungeon_links.store_stock_bonus_counter = &own_store_stock_bonus_counter;
  dungeon_links.town_seed = &own_town_seed;
  dungeon_links.notable_room_name = own_notable_room_name;
  dungeon_links.graphics_mode = &own_graphics_mode;
  dungeon_links.bigtile_mode = &own_bigtile_mode;
}
