// Saving and loading a full game: the deepest level at its full size with 300 monsters and
// 300 objects, a full message log, a full pack and the equipment, every store and the home
// full. A save writes the new file,
// flushes it to the disk and renames it over the old one; a load reads and checks every block
// and builds the level again. Reported per save and per load.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "bench_world.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "game/game.h"
#include "game/game_state.h"
#include "interface/message_log.h"
#include "monsters/monster.h"
#include "monsters/place_monster.h"
#include "objects/object.h"
#include "objects/place_objects.h"
#include "player/birth.h"
#include "player/options.h"
#include "player/player.h"
#include "savefile/savefile.h"
#include "support/random.h"
#include "town/store.h"

namespace fs = std::filesystem;

namespace {

constexpr int MONSTERS = 300;
constexpr int OBJECTS = 300;

// The first kind of a tval that is worth something.
int kind_of(int tval) {
  for (int k = 1; k < game_limits->object_kind_count; k++)
    if (object_kind_array[k].tval == tval && object_kind_array[k].cost > 0) return k;
  return 1;
}

// A level 30 character on the deepest level with 300 monsters and 300 objects, a full log and a
// full pack.
bool set_up_full_game(const std::string &root) {
  // The wipe of a new game lets the races appear.
  wipe_player_for_new_character();
  player->hit_die = static_cast<uint8_t>(p_race_array[0].hit_die + p_class_array[0].hit_die);
  for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) player->stat_max[stat] = player->stat_cur[stat] = 18;
  player->char_level = player->max_char_level = 30;
  for (int level = 0; level < PLAYER_MAX_LEVEL; level++) player->hp_per_level[level] = static_cast<int16_t>(10 * (level + 1));
  player->food = 9999;
  player->playing = 1;
  player->level_number = DEEPEST_LEVEL_NUMBER;
  std::strcpy(options->character_name, "Bencher");
  std::strcpy(player->died_from, "(元気に生きている)");
  game_turn = 100000;
  game_started = 1;
  generate_new_level();
  prepare_level();
  for (int tries = 0; live_monster_count < MONSTERS && tries < 100000; tries++)
    place_random_monster_away_from_player(10, true);
  for (int tries = 0; live_object_count < OBJECTS && tries < 100000; tries++) {
    const int y = random_below(player->level_height), x = random_below(player->level_width);
    if (grid_terrain[y][x] == TERRAIN_FLOOR && !grid_object[y][x]) place_random_object(y, x, false, false, 0);
  }
  for (int i = 0; i < 2047; i++) add_message(("メッセージ " + std::to_string(i) + " が記録された。").c_str(), 0);
  const int potion = kind_of(TVAL_POTION), sword = kind_of(TVAL_SWORD);
  for (int slot = 0; slot < INVENTORY_PACK_SLOTS; slot++) init_object_from_kind(&inventory_slots[slot], potion);
  for (int slot = SLOT_WEAPON; slot < INVENTORY_SLOT_COUNT; slot++) init_object_from_kind(&inventory_slots[slot], sword);
  // Every store and the home full, of kinds that do not stack with one another.
  int stocked = 0;
  for (int s = 0; s < STORE_COUNT; s++) {
    store_record &store = store_array[s];
    for (int i = 0; i < store.stock_capacity; i++) {
      init_object_from_kind(&store.stock[i], 1 + (stocked++ % (game_limits->object_kind_count - 1)));
      store.stock[i].to_hit = static_cast<int16_t>(i);
    }
    store.stock_count = static_cast<uint8_t>(store.stock_capacity);
  }
  std::snprintf(savefile_path, sizeof savefile_path, "%ssave/Bencher", root.c_str());
  return live_monster_count >= MONSTERS && live_object_count >= OBJECTS && player->level_height == MAX_LEVEL_HEIGHT;
}

// The entries in use in every store and the home.
int stock_entries() {
  int entries = 0;
  for (int s = 0; s < STORE_COUNT; s++) entries += store_array[s].stock_count;
  return entries;
}

struct full_game {
  bench_world world{"save"};
  const std::string &root = world.root;

  full_game() {
    random_index = 0;
    seed_random(7);
    random_quick_mode = false;
  }
  ~full_game() { savefile_path[0] = 0; }
};

void BM_savefile_save_full_game(benchmark::State &state) {
  full_game game;
  if (!set_up_full_game(game.root)) {
    state.SkipWithError("no full level with 300 monsters");
    return;
  }
  for (auto _ : state) {
    if (!save_game()) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  state.counters["monsters"] = live_monster_count;
  state.counters["objects"] = live_object_count;
  state.counters["stock"] = stock_entries();
  state.counters["bytes"] = static_cast<double>(fs::file_size(savefile_path));
}

void BM_savefile_load_full_game(benchmark::State &state) {
  full_game game;
  if (!set_up_full_game(game.root) || !save_game()) {
    state.SkipWithError("no full game saved");
    return;
  }
  for (auto _ : state) {
    if (!load_game()) {
      state.SkipWithError("the load failed");
      break;
    }
  }
  state.counters["monsters"] = live_monster_count;
  state.counters["stock"] = stock_entries();
  state.counters["bytes"] = static_cast<double>(fs::file_size(savefile_path));
}

}  // namespace

BENCHMARK(BM_savefile_save_full_game)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_savefile_load_full_game)->Unit(benchmark::kMillisecond);
