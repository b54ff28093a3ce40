// The shared pieces of the small hand-made test worlds.
#include "testing/world/small_world.h"

#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"

// Besides the grids this sets the global state that a level needs, so call it first and change
// player fields afterwards: the player record is replaced whole and earlier values are lost.
void make_walled_floor_level(int height, int width, uint16_t floor_info) {
  init_options();
  *player = player_record{};
  // The sizes are cast to a byte, so one above 255 would wrap while the loops still ran to the
  // full number.
  player->level_height = static_cast<uint8_t>(height);
  player->level_width = static_cast<uint8_t>(width);
  player->char_level = 1;
  player->playing = 1;
  clear_level_grids();
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      // A 5 x 7 level has its edge on rows 0 and 4 and columns 0 and 6, leaving 3 x 5 floor grids.
      const bool edge = y == 0 || x == 0 || y == height - 1 || x == width - 1;
      grid_terrain[y][x] = edge ? TERRAIN_PERMANENT_EDGE : TERRAIN_FLOOR;
      grid_info[y][x] = edge ? GRID_WALL : floor_info;
    }
  }
  level_ready = 1;
  level_feeling = 0;
  monster_generation_level = 5;
}

void reset_small_world_links(int race_count) {
  reset_dungeon_links();
  game_turn = 0;
  allocate_monster_lore(race_count);
}

void release_small_world_links() {
  release_monster_lore();
  reset_dungeon_links();
  game_turn = 0;
}

void open_small_world_screen(memory_term *screen, term_record **saved) {
  *interface_links.game_started = 1;
  init_message_log();
  set_option(OPT_AUTO_MORE, true);
  memory_term_init(screen, 80, 24, 256);
  *saved = current_term;
  term_list[0] = &screen->term;
  activate_term(&screen->term);
}

void close_small_world_screen(memory_term *screen, term_record *saved) {
  term_list[0] = nullptr;
  // The current terminal is switched before memory_term_nuke, so current_term is not left pointing
  // at a freed screen.
  if (saved) {
    activate_term(saved);
  } else {
    current_term = nullptr;
  }
  memory_term_nuke(screen);
  free_message_log();
  *interface_links.game_started = 0;
}

std::vector<std::string> all_logged_messages() {
  std::vector<std::string> texts;
  // Age 0 is the newest message.
  for (int age = message_count() - 1; age >= 0; age--) texts.push_back(message_text(age));
  return texts;
}
