// The benchmarks' game world.
#include "bench_world.h"

#include <cstdlib>
#include <filesystem>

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

namespace fs = std::filesystem;

namespace {

// Static storage, because pref_targets.color_table points here from the constructor until the
// destructor sets it back to null.
uint8_t bench_colors[256][4];

// A copy of the built library tree (TESSARINE_LIB, else the build's own) without "xtra".
std::string copy_library(const char *tag) {
  std::string pattern = (fs::temp_directory_path() / (std::string("tessarine-bench-") + tag + "-XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so pattern then holds the real directory name: the tag
  // "turns" gives tessarine-bench-turns- and six generated characters.
  if (!mkdtemp(pattern.data())) std::abort();
  const char *lib = std::getenv("TESSARINE_LIB");
  for (const auto &entry : fs::directory_iterator(lib ? lib : TESSARINE_BUILD_LIB)) {
    if (entry.path().filename() == "xtra") continue;
    fs::copy(entry.path(), fs::path(pattern) / entry.path().filename(), fs::copy_options::recursive);
  }
  return pattern + "/";
}

}  // namespace

bench_world::bench_world(const char *tag) {
  root = copy_library(tag);
  memory_term_init(&screen, 80, 24, 1024);
  screen.recording = false;
  term_list[0] = &screen.term;
  activate_term(&screen.term);
  link_game_modules();
  pref_targets.color_table = bench_colors;
  // The paths must lead to the copy before init_game_data runs, so that loading works on the
  // temporary tree and not on the built one.
  set_library_paths(root.c_str());
  init_game_data();
}

bench_world::~bench_world() {
  free_game_data();
  pref_targets.color_table = nullptr;
  game_started = 0;
  level_ready = 0;
  term_list[0] = nullptr;
  memory_term_nuke(&screen);
  // With an error_code argument remove_all reports file system errors there instead of throwing
  // out of the destructor; a failed removal just leaves the directory behind.
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

// Starts by resetting the whole player record, so whatever a caller wants to set must come after
// this call. The level number is stored before generate_new_level, which takes no arguments.
void set_up_bench_warrior(int char_level, int stat, int level_number) {
  *player = player_record{};
  const p_race_record &race = p_race_array[0];
  const p_class_record &cls = p_class_array[0];
  player->hit_die = static_cast<uint8_t>(race.hit_die + cls.hit_die);
  player->exp_factor = static_cast<int16_t>(race.exp_factor + cls.exp_factor);
  for (int s = 0; s < PLAYER_STAT_COUNT; s++) player->stat_max[s] = player->stat_cur[s] = static_cast<int16_t>(stat);
  player->char_level = player->max_char_level = static_cast<int16_t>(char_level);
  player->hp_per_level[0] = player->hit_die;
  player->food = 9999;
  player->playing = 1;
  player->level_number = static_cast<int16_t>(level_number);
  game_turn = 1;
  game_started = 1;
  generate_new_level();
  prepare_level();
}

void set_up_unharmed_bench_warrior(int char_level, int stat, int level_number) {
  set_up_bench_warrior(char_level, stat, level_number);
  // Set after the warrior's setup, whose reset of the player record would wipe these fields.
  player->max_hp = player->hp = 30000;
  player->invulnerable_turns = 10000;
  set_option(OPT_AUTO_MORE, true);
}
