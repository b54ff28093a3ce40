// One classic level generated from a new seed per iteration (danger depth 17, the vaults of
// the shipped vault file), reported as the median of five runs.
#include <benchmark/benchmark.h>

#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "dungeon_bench_data.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/random_sequence.h"

namespace {

void BM_DungeonClassicLevel(benchmark::State &state) {
  load_dungeon_bench_data();
  prepare_level_arrays();
  reset_dungeon_links();
  init_options();
  *player = player_record{};
  player->level_number = 5;
  player->max_level_number = 5;
  player->char_level = 15;
  random_quick_mode = false;
  start_random_sequence(2024);
  for (auto _ : state) {
    generate_new_level();
    benchmark::DoNotOptimize(grid_terrain[player->row][player->col]);
  }
  level_ready = 0;
}
BENCHMARK(BM_DungeonClassicLevel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
