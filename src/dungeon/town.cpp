// The town level.
#include "dungeon/town.h"

#include "dungeon/grid.h"
#include "dungeon/view.h"
#include "game/game_state.h"
#include "monsters/place_monster.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Repeats of the staircase pick before it gives up; the empty plot's cells are always floor,
// so the first pick succeeds unless the plot rules change.
constexpr int STAIR_PICK_LIMIT = 1000;

// The -1 marks the player's own grid and stays distinct from monster indices, which are positive.
void put_player_on(int y, int x) {
  player->row = (int16_t)y;
  player->col = (int16_t)x;
  grid_monster[y][x] = -1;
}

}  // namespace

void build_town_shop(int store, int plot_row, int plot_col) {
  int y1, y2;
  if (plot_row == 0) {
    y1 = 4 - random_below(2);
    y2 = 8;
  } else {
    y1 = 13;
    y2 = 17 + random_below(2);
  }
  // Neighbouring plots are 11 columns apart: plot 0 ends at column 13 or 14 and plot 1 begins at
  // 19 or 20, so at least four open columns remain between shops.
  int x1 = 11 * plot_col + 9 - random_below(2);
  int x2 = 11 * plot_col + 13 + random_below(2);
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) set_grid_terrain(y, x, TERRAIN_PERMANENT_BUILDING);

  // 0 bottom, 1 top, 2 right, 3 left; drawn once more when it faces the town's edge.
  int side = random_below(4);
  bool faces_edge = (side == 0 && plot_row == 1) || (side == 1 && plot_row == 0) ||
                    (side == 2 && plot_col == 4) || (side == 3 && plot_col == 0);
  // The second draw is final, so a door towards the edge can still come up. The extra draw also
  // shifts the later results from the seed.
  if (faces_edge) side = random_below(4);
  int y, x;
  switch (side) {
    case 0: y = y2; x = x1 + random_below(x2 - x1 + 1); break;
    case 1: y = y1; x = x1 + random_below(x2 - x1 + 1); break;
    case 2: y = y1 + random_below(y2 - y1 + 1); x = x2; break;
    default: y = y1 + random_below(y2 - y1 + 1); x = x1; break;
  }
  // The door replaces one wall grid, so it must come after the fill. Shop terrains have to follow
  // one another in store order.
  set_grid_terrain(y, x, TERRAIN_SHOP_FIRST + store);
}

// Draws from the quick generator started at town_seed. Adding, dropping or reordering a draw here
// or in build_town_shop changes the town of an existing character.
void build_town_layout() {
  uint32_t saved_value = random_quick_value;
  random_quick_mode = true;
  random_quick_value = town_seed;

  int empty_row = random_below(2), empty_col = random_below(5);
  int remaining[TOWN_STORE_COUNT];
  int remaining_count = TOWN_STORE_COUNT;
  for (int s = 0; s < TOWN_STORE_COUNT; s++) remaining[s] = s;
  for (int r = 0; r < 2; r++) {
    for (int c = 0; c < 5; c++) {
      if (r == empty_row && c == empty_col) continue;
      int pick = remaining_count > 1 ? random_below(remaining_count) : 0;
      int store = remaining[pick];
      // The last unplaced store fills the gap, so none is built twice; nine stores exactly fill
      // the ten plots less the empty one.
      remaining[pick] = remaining[--remaining_count];
      build_town_shop(store, r, c);
    }
  }

  // Falls back to the top left of the 2 by 2 patch the loop draws from; plot row 1, column 2 gives
  // rows 12-13 and columns 33-34.
  int y = 6 * empty_row + 6, x = 11 * empty_col + 11;
  for (int tries = 0; tries < STAIR_PICK_LIMIT; tries++) {
    int ty = random_below(2) + 6 * empty_row + 6;
    int tx = random_below(2) + 11 * empty_col + 11;
    if (grid_terrain[ty][tx] == TERRAIN_FLOOR && !grid_object[ty][tx] && !grid_monster[ty][tx]) {
      y = ty;
      x = tx;
      break;
    }
  }
  set_grid_terrain(y, x, TERRAIN_DOWN_STAIRCASE);
  put_player_on(y, x);

  // Back to the main generator, so the townspeople differ between visits.
  random_quick_mode = false;
  random_quick_value = saved_value;
}

void build_town_level() {
  player->level_height = TOWN_HEIGHT;
  player->level_width = TOWN_WIDTH;
  for (int y = 0; y < TOWN_HEIGHT; y++)
    for (int x = 0; x < TOWN_WIDTH; x++) set_grid_terrain(y, x, TERRAIN_PERMANENT_EDGE);
  for (int y = 1; y < TOWN_HEIGHT - 1; y++)
    for (int x = 1; x < TOWN_WIDTH - 1; x++) set_grid_terrain(y, x, TERRAIN_FLOOR);
  build_town_layout();
  // Turn 120000 leaves 20000 and is day; turn 170000 leaves 70000 and is night.
  bool day = game_turn % 100000 < 50000;
  light_town_for_time_of_day(day);
  int townspeople = day ? 4 : 8;
  for (int i = 0; i < townspeople; i++) place_random_monster_away_from_player(3, true);
}
