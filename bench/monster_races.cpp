// Drawing monster races for a level from the shipped race allocation table, without and
// with a race filter (the escort and summon case, which also re-applies the filter twice).
#include <benchmark/benchmark.h>

#include "data/allocation.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon_bench_data.h"
#include "monsters/race_select.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/world/shipped_data.h"
#include "testing/random_sequence.h"

namespace {

// The level data plus the ego items the allocation tables are built from.
void load_race_bench_data() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  load_dungeon_bench_data();
  static shipped_data_set egos("monster-bench", {DATA_FILE_EGO_ITEM}, SHIPPED_ALLOCATION_TABLES);
  egos.load();
  for (int race = 1; race < game_limits->monster_race_count; race++) {
    monster_race &r = monster_race_array[race];
    r.alive_count = 0;
    r.max_alive = (r.flags[0] & RF1_UNIQUE) ? 1 : 100;
  }
}

bool orc_symbol(int race) { return monster_race_array[race].default_char == 'o'; }

void BM_MonsterRaceDraw(benchmark::State &state) {
  load_race_bench_data();
  init_options();
  *player = player_record{};
  player->level_number = 5;
  race_filter_hook = nullptr;
  apply_race_filter_to_allocation();
  start_random_sequence(7);
  for (auto _ : state) benchmark::DoNotOptimize(pick_random_race_for_level(17));
}
BENCHMARK(BM_MonsterRaceDraw);

void BM_MonsterRaceDrawFiltered(benchmark::State &state) {
  load_race_bench_data();
  init_options();
  *player = player_record{};
  player->level_number = 5;
  start_random_sequence(7);
  for (auto _ : state) {
    race_filter_hook = orc_symbol;
    apply_race_filter_to_allocation();
    benchmark::DoNotOptimize(pick_random_race_for_level(17));
    race_filter_hook = nullptr;
    apply_race_filter_to_allocation();
  }
}
BENCHMARK(BM_MonsterRaceDrawFiltered);

}  // namespace
