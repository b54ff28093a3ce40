// The game turn: 10,000 game turns with the player resting on a generated dungeon level with
// no monsters (the character is set up without the wipe of a new game, which is what lets
// races appear): the cost of the loop itself, the player's turns, the pending work after
// each phase, world processing, the flow and scent maps. Reported per game turn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/data_init.h"
#include "data/library_paths.h"
#include "data/player_records.h"
#include "dungeon/generate.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/module_wiring.h"
#include "interface/pref_file.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "terminal/memory_term.h"
#include "testing/random_sequence.h"

namespace fs = std::filesystem;

namespace {

constexpr int GAME_TURNS = 10000;

uint8_t bench_colors[256][4];

// A copy of the built library tree without the tiles and sounds, made the library root.
std::string copy_library() {
  std::string pattern = (fs::temp_directory_path() / "tessarine-bench-turns-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  const char *lib = std::getenv("TESSARINE_LIB");
  for (const auto &entry : fs::directory_iterator(lib ? lib : TESSARINE_BUILD_LIB)) {
    if (entry.path().filename() == "xtra") continue;
    fs::copy(entry.path(), fs::path(pattern) / entry.path().filename(), fs::copy_options::recursive);
  }
  return pattern + "/";
}

// A level 1 warrior resting on dungeon level 1.
void set_up_resting_player() {
  *player = player_record{};
  const p_race_record &race = p_race_array[0];
  const p_class_record &cls = p_class_array[0];
  player->hit_die = static_cast<uint8_t>(race.hit_die + cls.hit_die);
  player->exp_factor = static_cast<int16_t>(race.exp_factor + cls.exp_factor);
  for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) player->stat_max[stat] = player->stat_cur[stat] = 10;
  player->char_level = player->max_char_level = 1;
  player->hp_per_level[0] = player->hit_die;
  player->food = 9999;
  player->playing = 1;
  player->level_number = 1;
  game_turn = 1;
  game_started = 1;
  generate_new_level();
  prepare_level();
  level_feeling_known = 1;  // no feeling interrupts the rest
  player->resting = 30000;
}

void BM_game_turns_resting(benchmark::State &state) {
  std::string root = copy_library();
  memory_term screen;
  memory_term_init(&screen, 80, 24, 1024);
  screen.recording = false;
  term_list[0] = &screen.term;
  activate_term(&screen.term);
  link_game_modules();
  pref_targets.color_table = bench_colors;
  set_library_paths(root.c_str());
  init_game_data();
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

  free_game_data();
  pref_targets.color_table = nullptr;
  game_started = 0;
  level_ready = 0;
  term_list[0] = nullptr;
  memory_term_nuke(&screen);
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

}  // namespace

BENCHMARK(BM_game_turns_resting)->Iterations(GAME_TURNS)->Unit(benchmark::kMicrosecond);
