// A small hand-made level for the grid, view, path and flow tests: an open floor with a
// permanent edge, the player placed on it, the links and the game's clocks back at their
// defaults and the view table built.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dungeon/flow.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "dungeon/view.h"
#include "game/game_state.h"
#include "player/options.h"
#include "player/player.h"

class DungeonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool tables_built = false;
    if (!tables_built) {
      build_view_tables();
      tables_built = true;
    }
    reset_dungeon_links();
    init_options();
    *player = player_record{};
    level_ready = 0;
    view_grid_count = 0;
    reset_flow_and_scent();
    reset_game_clocks();
  }
  void TearDown() override { reset_game_clocks(); }

  // The game's turn, seeds and counters that the level code reads, as at start-up.
  static void reset_game_clocks() {
    game_turn = 0;
    town_seed = 0;
    store_stock_bonus_counter = 0;
    notable_room_name[0] = '\0';
  }

  // An open level of floor inside a permanent edge; every grid forgotten and dark.
  void open_level(int height, int width) {
    clear_level_grids();
    view_grid_count = 0;
    player->level_height = (uint8_t)height;
    player->level_width = (uint8_t)width;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++)
        set_grid_terrain(y, x, (y == 0 || x == 0 || y == height - 1 || x == width - 1)
                                   ? TERRAIN_PERMANENT_EDGE : TERRAIN_FLOOR);
  }

  // A level drawn from text rows: '#' granite, '%' outer wall, '+' closed door, 'S' secret
  // door, '.' floor, '@' the player (on floor), '*' glowing floor; the edge is added around.
  void draw_level(const std::vector<std::string> &rows) {
    int height = (int)rows.size() + 2, width = (int)rows[0].size() + 2;
    open_level(height, width);
    for (int i = 0; i < (int)rows.size(); i++) {
      for (int j = 0; j < (int)rows[i].size(); j++) {
        int y = i + 1, x = j + 1;
        switch (rows[i][j]) {
          case '#': set_grid_terrain(y, x, TERRAIN_GRANITE); break;
          case '%': set_grid_terrain(y, x, TERRAIN_OUTER_WALL); break;
          case '+': set_grid_terrain(y, x, TERRAIN_CLOSED_DOOR); break;
          case 'S': set_grid_terrain(y, x, TERRAIN_SECRET_DOOR); break;
          case '*': grid_info[y][x] |= GRID_GLOW; break;
          case '@': place_player(y, x); break;
          default: break;
        }
      }
    }
  }

  void place_player(int y, int x) {
    if (player->row || player->col) grid_monster[player->row][player->col] = 0;
    player->row = (int16_t)y;
    player->col = (int16_t)x;
    grid_monster[y][x] = -1;
  }

  static bool has(int y, int x, uint16_t bit) { return grid_info[y][x] & bit; }
};
