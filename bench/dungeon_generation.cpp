// One classic level generated from a new seed per iteration (danger depth 17, the vaults of
// the shipped vault file), with its monsters and objects, reported as the median of five runs.
#include <benchmark/benchmark.h>

#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon_bench_data.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/random_sequence.h"
#include "testing/world/scoped_lists.h"

namespace {

void BM_DungeonClassicLevel(benchmark::State &state) {
  load_dungeon_bench_data();
  // What placing objects and monsters needs besides.
  static shipped_data_set placement("dungeon-bench-placement",
                                    {DATA_FILE_ARTIFACT, DATA_FILE_EGO_ITEM, DATA_FILE_NAMES},
                                    SHIPPED_ALLOCATION_TABLES);
  if (!placement.load()) {
    state.SkipWithError("the shipped data did not load");
    return;
  }
  // Each race free to appear, as for a new character (a unique once; the last race never).
  const int races = game_limits->monster_race_count;
  for (int race = 1; race < races; race++) {
    monster_race &r = monster_race_array[race];
    r.alive_count = 0;
    r.max_alive = (r.flags[0] & RF1_UNIQUE) ? 1 : 100;
  }
  monster_race_array[races - 1].max_alive = 0;
  scoped_level_lists lists(game_limits->monster_list_size, game_limits->object_list_size);
  prepare_level_arrays();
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
  clear_all_monsters();
  clear_all_objects();
}
BENCHMARK(BM_DungeonClassicLevel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
