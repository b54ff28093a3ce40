// Monster turns: one game turn on a full-size dungeon level with 300 awake monsters hunting
// the player by the sound flow (the player stands still, invulnerable, far from most of them).
// Every 100 game turns the monsters are put back on their starting grids, so that the figure
// is the cost of hunting and not of a crowd round the player. Reported per game turn, with
// the monster turns taken per game turn.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_world.h"
#include "data/monster_race.h"
#include "dungeon/flow.h"
#include "dungeon/grid.h"
#include "game/game.h"
#include "game/game_state.h"
#include "monsters/monster.h"
#include "monsters/monster_turn.h"
#include "monsters/place_monster.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/random_sequence.h"

namespace {

constexpr int MONSTERS = 300;
constexpr int RESET_PERIOD = 100;
// An elf archer opens doors and a dire wolf bashes them; both notice the player from 30
// grids away, so that all of them hunt.
constexpr int HUNTING_DISTANCE = 30;
constexpr int HUNTERS[] = {112, 181};
constexpr int LEVEL_TRIES = 40;

// The grids the monsters start from: floor the flow reaches, out of the player's view and
// within the monsters' vision (farther away they would lose interest), nearest first.
std::vector<int> hunting_grids() {
  clear_all_monsters();
  update_flow_map(true, 0);
  update_flow_map(true, 1);
  std::vector<int> grids;
  for (int step = 1; step < 256 && static_cast<int>(grids.size()) < MONSTERS; step++) {
    for (int y = 1; y < player->level_height - 1; y++) {
      for (int x = 1; x < player->level_width - 1; x++) {
        const int flow = grid_flow[0][y][x];
        if (flow == 0 || flow == FLOW_ERASED || flow - flow_budget[0] != step) continue;
        if (grid_terrain[y][x] != TERRAIN_FLOOR || (grid_info[y][x] & GRID_IN_VIEW) || grid_monster[y][x]) continue;
        if (grid_distance(y, x, player->row, player->col) > HUNTING_DISTANCE) continue;
        if (static_cast<int>(grids.size()) < MONSTERS) grids.push_back(make_grid_key(y, x));
      }
    }
  }
  return grids;
}

void place_hunters(const std::vector<int> &grids) {
  clear_all_monsters();
  // Without the wipe of a new game no race may appear yet: these two may, without limit.
  for (int race : HUNTERS) monster_race_array[race].max_alive = 255;
  for (std::size_t i = 0; i < grids.size(); i++) {
    create_monster_on_grid(grid_key_row(grids[i]), grid_key_col(grids[i]), HUNTERS[i % 2], false);
  }
  for (int m = 1; m < monster_list_high_water; m++) {
    monster_list[m].energy = static_cast<uint8_t>(random_below(100));
    monster_list[m].state |= MONSTER_STATE_ACTIVE;
  }
}

void BM_monster_turns_hunting_by_flow(benchmark::State &state) {
  bench_world world("monsters");
  // The first level (of a fixed series) with room for all of them.
  std::vector<int> grids;
  for (int seed = 1; seed <= LEVEL_TRIES && static_cast<int>(grids.size()) < MONSTERS; seed++) {
    start_random_sequence(static_cast<uint32_t>(seed));
    // A level 1 warrior on a full-size dungeon level 1 that no monster can hurt.
    set_up_unharmed_bench_warrior(1, 10, 1);
    grids = hunting_grids();
  }
  place_hunters(grids);
  // Before timing: how many of them are on the move (have left their grid within 50 game
  // turns), as a check that they hunt.
  std::vector<int> start(static_cast<std::size_t>(monster_list_high_water));
  for (int m = 1; m < monster_list_high_water; m++) start[m] = make_grid_key(monster_list[m].row, monster_list[m].col);
  for (int turn = 0; turn < 50; turn++) {
    run_monster_turns(ENERGY_FULL_TURN);
    process_all_pending_work();
    for (int m = 1; m < monster_list_high_water; m++) monster_list[m].energy = static_cast<uint8_t>(monster_list[m].energy + 10);
  }
  int moved = 0;
  for (int m = 1; m < static_cast<int>(start.size()); m++)
    moved += monster_list[m].race && make_grid_key(monster_list[m].row, monster_list[m].col) != start[m];
  place_hunters(grids);

  long monster_turns = 0, game_turns = 0;
  for (auto _ : state) {
    if (++game_turns % RESET_PERIOD == 0) {
      state.PauseTiming();
      place_hunters(grids);
      state.ResumeTiming();
    }
    for (int m = 1; m < monster_list_high_water; m++) monster_turns += monster_list[m].race && monster_list[m].energy >= 100;
    run_monster_turns(ENERGY_FULL_TURN);
    process_all_pending_work();
    for (int m = 1; m < monster_list_high_water; m++) {
      monster_record &monster = monster_list[m];
      if (!monster.race) continue;
      const int energy = monster.energy + energy_for_speed(monster.speed);
      monster.energy = static_cast<uint8_t>(energy > 255 ? 255 : energy);
    }
    game_turn++;
    player->leaving = 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["monsters"] = static_cast<double>(live_monster_count);
  state.counters["moved_in_50_turns"] = moved;
  state.counters["monster_turns_per_game_turn"] = static_cast<double>(monster_turns) / static_cast<double>(game_turns);
  state.counters["monster_turns"] = benchmark::Counter(static_cast<double>(monster_turns), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_monster_turns_hunting_by_flow)->Iterations(5000)->Unit(benchmark::kMicrosecond);
