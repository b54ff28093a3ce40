// Projections on a full-size dungeon level holding 300 monsters, crowded round the player: a
// radius-3 ball the player casts at the crowd, and a full-strength breath from one of them at
// the player, each measured without drawing (the player blind) and, apart, with the burst
// drawn on the memory terminal. Nether touches the monsters and the player but leaves the
// grids and objects as they are, so every cast meets the same level; the monsters' hit points
// are restored every few casts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench_world.h"
#include "data/monster_race.h"
#include "dungeon/grid.h"
#include "dungeon/view.h"
#include "magic/projection.h"
#include "monsters/monster.h"
#include "monsters/monster_spells.h"
#include "monsters/place_monster.h"
#include "player/player.h"
#include "testing/random_sequence.h"

namespace {

constexpr int MONSTERS = 300;
constexpr int RESTORE_PERIOD = 50;
// Two plain fighters (a race counts 255 live monsters at most).
constexpr int CROWD_RACES[2] = {112, 181};
constexpr int BALL_DAMAGE = 120, BREATH_DAMAGE = 400;
constexpr uint32_t ball_flags = pf_explode | pf_grids | pf_objects | pf_monsters | pf_stop_at_monster;

struct projection_world {
  bench_world world{"projections"};
  int breather = 0;
  int target_y = 0, target_x = 0;

  projection_world() {
    start_random_sequence(3);
    // A level 20 warrior, invulnerable, on a full-size dungeon level 5.
    set_up_unharmed_bench_warrior(20, 16, 5);
    player->resist_nether = 1;
    crowd_round_player();
  }

  // 300 monsters on the floor grids nearest the player (past its neighbours), the level's own
  // monsters gone; the ball aims at the nearest of them, the breath comes from the farthest.
  void crowd_round_player() {
    clear_all_monsters();
    move_player_into_widest_room();
    std::vector<int> grids;
    for (int y = 1; y < player->level_height - 1; y++)
      for (int x = 1; x < player->level_width - 1; x++)
        if (grid_terrain[y][x] == TERRAIN_FLOOR && grid_distance(y, x, player->row, player->col) > 1)
          grids.push_back(make_grid_key(y, x));
    std::sort(grids.begin(), grids.end(), [](int a, int b) {
      return grid_distance(grid_key_row(a), grid_key_col(a), player->row, player->col) <
             grid_distance(grid_key_row(b), grid_key_col(b), player->row, player->col);
    });
    for (int race : CROWD_RACES) monster_race_array[race].max_alive = 255;
    for (int i = 0; i < static_cast<int>(grids.size()) && live_monster_count < MONSTERS; i++)
      create_monster_on_grid(grid_key_row(grids[i]), grid_key_col(grids[i]), CROWD_RACES[i % 2], false);
    // The ball goes at the nearest monster in the player's line of fire.
    for (int m = 1; m < monster_list_high_water && !target_y; m++) {
      const monster_record *monster = live_monster(m);
      if (monster && projection_reaches(player->row, player->col, monster->row, monster->col, pf_stop_at_monster) == 2) {
        target_y = monster->row;
        target_x = monster->col;
      }
    }
    // The breath comes from the farthest monster within 12 grids that sees the player.
    for (int m = monster_list_high_water - 1; m > 0 && !breather; m--) {
      const monster_record *monster = live_monster(m);
      if (monster && grid_distance(monster->row, monster->col, player->row, player->col) <= 12 &&
          projection_reaches(monster->row, monster->col, player->row, player->col, 0))
        breather = m;
    }
    restore();
  }

  // The player stands where the most floor lies within 4 grids: the crowd is in sight.
  static void move_player_into_widest_room() {
    int best = -1, best_y = player->row, best_x = player->col;
    for (int y = 5; y < player->level_height - 5; y++) {
      for (int x = 5; x < player->level_width - 5; x++) {
        if (grid_terrain[y][x] != TERRAIN_FLOOR || grid_object[y][x]) continue;
        int open = 0;
        for (int dy = -4; dy <= 4; dy++)
          for (int dx = -4; dx <= 4; dx++) open += grid_terrain[y + dy][x + dx] == TERRAIN_FLOOR;
        if (open > best) {
          best = open;
          best_y = y;
          best_x = x;
        }
      }
    }
    grid_monster[player->row][player->col] = 0;
    put_player_at_grid(best_y, best_x);
    recompute_player_view();
  }

  // Every monster back to full health and awake.
  static void restore() {
    for (int m = 1; m < monster_list_high_water; m++) {
      monster_record &monster = monster_list[m];
      if (!monster.race) continue;
      monster.hp = monster.max_hp = 30000;
      monster.fear = 0;
      monster.sleep = 0;
    }
  }
};

void run_casts(benchmark::State &state, bool drawn, bool breath) {
  projection_world world;
  player->blind_turns = drawn ? 0 : 1;
  if (drawn) {
    // Every grid of the crowd in view, so that the whole burst is drawn.
    for (int y = 0; y < player->level_height; y++)
      for (int x = 0; x < player->level_width; x++) grid_info[y][x] |= GRID_IN_VIEW;
  }
  long casts = 0;
  for (auto _ : state) {
    if (++casts % RESTORE_PERIOD == 0) {
      state.PauseTiming();
      projection_world::restore();
      state.ResumeTiming();
    }
    if (breath) {
      monster_breathe_arc(40, world.breather, proj_nether, BREATH_DAMAGE, 0);
    } else {
      cast_projection(PROJECTION_BY_PLAYER, 3, player->row, player->col, world.target_y, world.target_x, BALL_DAMAGE,
                      proj_nether, ball_flags, 0, 0);
    }
  }
  state.counters["monsters"] = static_cast<double>(live_monster_count);
  state.counters["hit_per_cast"] = static_cast<double>(projection_hits.monsters_hit);

}

void BM_radius_3_ball(benchmark::State &state) { run_casts(state, false, false); }
void BM_full_breath(benchmark::State &state) { run_casts(state, false, true); }
void BM_radius_3_ball_drawn(benchmark::State &state) { run_casts(state, true, false); }
void BM_full_breath_drawn(benchmark::State &state) { run_casts(state, true, true); }

}  // namespace

BENCHMARK(BM_radius_3_ball)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_full_breath)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_radius_3_ball_drawn)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_full_breath_drawn)->Iterations(2000)->Unit(benchmark::kMicrosecond);
