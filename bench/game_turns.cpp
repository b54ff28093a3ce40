// The game turn: 10,000 game turns with the player resting on a generated dungeon level with
// no monsters (the character is set up without the wipe of a new game, which is what lets
// races appear): the cost of the loop itself, the player's turns, the pending work after
// each phase, world processing, the flow and scent maps. Reported per game turn.
#include <benchmark/benchmark.h>

#include "bench_world.h"
#include "dungeon/generate.h"
#include "game/game.h"
#include "game/game_state.h"
#include "player/player.h"
#include "testing/random_sequence.h"

namespace {

constexpr int GAME_TURNS = 10000;

// A level 1 warrior resting on dungeon level 1.
void set_up_resting_player() {
  set_up_bench_warrior(1, 10, 1);
  level_feeling_known = 1;  // no feeling interrupts the rest
  player->resting = 30000;
}

void BM_game_turns_resting(benchmark::State &state) {
  bench_world world("turns");
  start_random_sequence(1);
  set_up_resting_player();

  for (auto _ : state) {
    if (!run_game_turn() || !player->resting) {
      state.SkipWithError("the rest ended");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["player_turns"] = 30000 - player->resting;
}

}  // namespace

BENCHMARK(BM_game_turns_resting)->Iterations(GAME_TURNS)->Unit(benchmark::kMicrosecond);
