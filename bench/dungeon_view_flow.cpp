// The per-move level work around the player: the view update at light radius 20 in an open
// cave (with the map panel drawn into a terminal), and the sound-flow update, both the usual
// incremental one after a step and the full rebuild after a door opens.
#include <benchmark/benchmark.h>

#include "dungeon/flow.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "dungeon/view.h"
#include "dungeon_bench_data.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "terminal/memory_term.h"

namespace {

// A full-size cave: open floor with one pillar in about twenty grids, permanent edge.
void open_cave() {
  prepare_level_arrays();
  reset_dungeon_links();
  init_options();
  *player = player_record{};
  player->level_height = MAX_LEVEL_HEIGHT;
  player->level_width = MAX_LEVEL_WIDTH;
  random_quick_mode = true;
  random_quick_value = 7;
  for (int y = 0; y < MAX_LEVEL_HEIGHT; y++)
    for (int x = 0; x < MAX_LEVEL_WIDTH; x++) {
      bool edge = y == 0 || x == 0 || y == MAX_LEVEL_HEIGHT - 1 || x == MAX_LEVEL_WIDTH - 1;
      int code = edge ? TERRAIN_PERMANENT_EDGE : random_below(20) == 0 ? TERRAIN_GRANITE : TERRAIN_FLOOR;
      set_grid_terrain(y, x, code);
    }
  random_quick_mode = false;
}

void put_player(int y, int x) {
  grid_monster[player->row][player->col] = 0;
  set_grid_terrain(y, x, TERRAIN_FLOOR);
  player->row = (int16_t)y;
  player->col = (int16_t)x;
  grid_monster[y][x] = -1;
}

void BM_DungeonViewUpdateOpenCave(benchmark::State &state) {
  load_dungeon_bench_data();
  open_cave();
  memory_term memory;
  memory_term_init(&memory, 80, 24, 256);
  memory.recording = false;
  activate_term(&memory.term);
  player->light_radius = 19;  // sees to distance 20
  player->panel_row = 11;
  player->panel_col = 66;
  put_player(33, 99);
  recompute_player_view();
  int step = 0;
  for (auto _ : state) {
    // Walk back and forth so that every update sees new grids.
    put_player(33, 99 + (step++ & 1));
    recompute_player_view();
  }
  memory_term_nuke(&memory);
  current_term = nullptr;
}
BENCHMARK(BM_DungeonViewUpdateOpenCave)->Unit(benchmark::kMicrosecond);

void BM_DungeonFlowAfterStep(benchmark::State &state) {
  open_cave();
  put_player(33, 99);
  update_flow_map(true, 0);
  int step = 0;
  for (auto _ : state) {
    // Pace through a ring of eight grids, far enough each time to need the erase and refill.
    static const int ring[8][2] = {{0, 0}, {0, 6}, {6, 6}, {6, 0}, {0, -6}, {-6, -6}, {-6, 0}, {0, 0}};
    const int *at = ring[step++ & 7];
    put_player(33 + at[0], 99 + at[1]);
    update_flow_map(false, 0);
    if (flow_budget[0] < 20) update_flow_map(true, 0);
  }
}
BENCHMARK(BM_DungeonFlowAfterStep)->Unit(benchmark::kMicrosecond);

void BM_DungeonFlowRebuild(benchmark::State &state) {
  open_cave();
  put_player(33, 99);
  for (auto _ : state) update_flow_map(true, 0);
}
BENCHMARK(BM_DungeonFlowRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
