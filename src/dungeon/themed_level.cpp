// The themed level: a smaller level of starburst caves whose whole population follows one
// monster theme, weighted towards races of about the power the depth and the character call
// for. A guild stronghold quest fights on such a level; all its monsters are the quest's.
#include <algorithm>
#include <cstring>
#include <vector>

#include "data/allocation.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/player_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/monster_rooms.h"
#include "dungeon/monster_themes.h"
#include "dungeon/rooms.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "monsters/place_monster.h"
#include "monsters/race_select.h"
#include "objects/monster_power.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "town/quest_lookup.h"

namespace {

constexpr int THEMED_HEIGHT = 55;
constexpr int THEMED_WIDTH = 110;
constexpr int ROOM_ATTEMPTS = 100;
// Each monster wanted gets this many draws before the level settles for fewer.
constexpr int DRAWS_PER_MONSTER = 100;
// Random grids tried for one monster.
constexpr int GRID_TRIES = 100;

level_generation_record themed_record;

void room_message(const char *text) {
  if (is_option_on(OPT_CHEAT_ROOM)) print_message(text);
}

// The caves: a large starburst first, then small ones, and simple rooms late on.
bool lay_out_caves() {
  level_generation_record *g = level_generation;
  for (int y = 0; y < THEMED_HEIGHT; y++)
    for (int x = 0; x < THEMED_WIDTH; x++) set_grid_terrain(y, x, TERRAIN_GRANITE);
  for (int attempt = 0; attempt < ROOM_ATTEMPTS; attempt++) {
    const int by = random_below(g->block_rows), bx = random_below(g->block_cols);
    int type = ROOM_SMALL_STARBURST;
    if (attempt >= 50) type = ROOM_SIMPLE;
    else if (g->room_count == 0) type = ROOM_LARGE_STARBURST;
    try_build_room_in_block(bx, by, type);
  }
  if (g->room_count < 4) {
    room_message("場所が足りない。");
    return false;
  }
  for (int x = 0; x < THEMED_WIDTH; x++) {
    set_grid_terrain(0, x, TERRAIN_PERMANENT_EDGE);
    set_grid_terrain(THEMED_HEIGHT - 1, x, TERRAIN_PERMANENT_EDGE);
  }
  for (int y = 0; y < THEMED_HEIGHT; y++) {
    set_grid_terrain(y, 0, TERRAIN_PERMANENT_EDGE);
    set_grid_terrain(y, THEMED_WIDTH - 1, TERRAIN_PERMANENT_EDGE);
  }
  if (!connect_rooms_and_add_stairs()) {
    room_message("部屋の再配置と接続が不可能。");
    return false;
  }
  return place_rubble_traps_and_player();
}

// The average power of the races native to levels h .. h + 4, ordinary (column 0) or unique.
int typical_power(int h, int column) {
  long long sum = 0;
  for (int level = h; level < h + 5; level++) sum += monster_power_by_level[monster_power_row(level)][column];
  return static_cast<int>(sum / 5);
}

// The weighted pool of the level's races. cap[i] is how many of entry i's race the level may
// hold when theme_monster_score thinned it, else -1.
struct race_pool {
  std::vector<int> cap;
  long long total() const {
    long long sum = 0;
    for (int i = 0; i < monster_alloc_count; i++) sum += monster_alloc_table[i].working_weight;
    return sum;
  }
};

// Sets the working weights of the allocation table for the themed level; false when none is
// left.
bool weigh_races(race_pool *pool, int deepest, int ordinary_power, int unique_power, int wanted) {
  pool->cap.assign(monster_alloc_count, -1);
  long long score = 0;
  for (int i = monster_alloc_count - 1; i >= 0; i--) {
    alloc_entry &entry = monster_alloc_table[i];
    entry.working_weight = 0;
    if (!entry.filtered_weight || entry.level == 0) continue;
    const monster_race &race = monster_race_array[entry.index];
    if ((race.flags[0] & RF1_FORCE_DEPTH) || race.level > deepest || (race.flags[1] & RF2_PLAYER_GHOST)) continue;
    const bool unique = race.flags[0] & RF1_UNIQUE;
    if (unique) {
      if (race.power > unique_power || race.alive_count >= race.max_alive) continue;
      entry.working_weight = entry.filtered_weight;
      score += 1;
      continue;
    }
    if (race.power > ordinary_power) continue;
    int weight = entry.filtered_weight;
    int g = race.max_alive;
    if (3LL * wanted < score) {
      g = theme_monster_score(entry.index, ordinary_power);
      pool->cap[i] = g;
      if (g == 15) weight /= 10;
      else if (g == 50) weight /= 3;
      else if (g == 0) weight = 0;
    }
    entry.working_weight = static_cast<uint8_t>(weight);
    score += g;
  }
  return pool->total() > 0;
}

// One weighted draw over the working weights.
int draw_entry(long long total) {
  long long value = random_below(static_cast<int32_t>(total));
  for (int i = 0; i < monster_alloc_count; i++) {
    value -= monster_alloc_table[i].working_weight;
    if (value < 0) return i;
  }
  return monster_alloc_count - 1;
}

// A grid for a monster: open, more than 4 grids from the player, and either more than 19
// away or out of the player's sight.
bool pick_monster_grid(int *y, int *x) {
  for (int tries = 0; tries < GRID_TRIES; tries++) {
    const int ty = random_below(player->level_height), tx = random_below(player->level_width);
    if (grid_info[ty][tx] & GRID_WALL) continue;
    const int d = grid_distance(player->row, player->col, ty, tx);
    if (d <= 4) continue;
    if (d <= 19 && line_of_sight_clear(player->row, player->col, ty, tx)) continue;
    *y = ty;
    *x = tx;
    return true;
  }
  return false;
}

// Fills the level from the pool until it holds the number wanted or the pool runs dry.
void populate(race_pool *pool, int wanted) {
  const long long draws = static_cast<long long>(DRAWS_PER_MONSTER) * wanted;
  for (long long draw = 0; draw < draws && live_monster_count < wanted; draw++) {
    const long long total = pool->total();
    if (total <= 0) return;
    const int i = draw_entry(total);
    alloc_entry &entry = monster_alloc_table[i];
    const monster_race &race = monster_race_array[entry.index];
    if (entry.index <= 0 || race.alive_count >= race.max_alive ||
        (pool->cap[i] >= 0 && race.alive_count >= pool->cap[i])) {
      entry.working_weight = 0;
      continue;
    }
    int y = 0, x = 0;
    if (!pick_monster_grid(&y, &x) || !create_monster_on_grid(y, x, entry.index, true)) continue;
    monster_record *monster = live_monster(grid_monster[y][x]);
    if (!monster) continue;
    monster->mimic_kind = 0;
    monster->state &= ~MONSTER_STATE_MIMIC_REVEALED;
  }
}

// Every monster of a stronghold is the quest's; the ordinary ones vary their speed, and half
// of them doze lighter while the rest wake.
void mark_stronghold(quest_record *quest) {
  quest->killed = 0;
  quest->to_kill = 0;
  for (int m = 1; m < monster_list_high_water; m++) {
    monster_record *monster = live_monster(m);
    if (!monster) continue;
    monster->state |= MONSTER_STATE_QUEST;
    quest->to_kill++;
    if (!(monster_race_array[monster->race].flags[0] & RF1_UNIQUE)) {
      monster->state |= MONSTER_STATE_VARIABLE_SPEED_B;
      recompute_monster_speed(monster->row, monster->col);
    }
    monster->sleep = random_below(2) ? static_cast<int16_t>(monster->sleep / 2) : 0;
  }
}

void clear_theme_filter() {
  race_filter_hook = nullptr;
  apply_race_filter_to_allocation();
}

}  // namespace

bool build_themed_level() {
  const int q = quest_waiting_at_level(player->level_number);
  quest_record *stronghold =
      q >= 0 && quest_array[q].type == QUEST_TYPE_CLEAR_STRONGHOLD ? &quest_array[q] : nullptr;
  const int depth = level_number_to_depth(player->level_number);

  player->level_height = THEMED_HEIGHT;
  player->level_width = THEMED_WIDTH;
  level_generation_record *g = &themed_record;
  std::memset(g, 0, sizeof *g);
  g->block_rows = THEMED_HEIGHT / BLOCK_SIZE;
  g->block_cols = THEMED_WIDTH / BLOCK_SIZE;
  level_generation = g;
  const bool laid_out = lay_out_caves();
  level_generation = nullptr;
  if (!laid_out) return false;

  const int theme = stronghold ? stronghold->sub_type : pick_themed_level_theme(depth);
  level_feeling = static_cast<uint8_t>(11 + theme);
  select_monster_theme_filter(theme);
  apply_race_filter_to_allocation();

  int deepest = depth + (stronghold ? 10 : 7);
  if (player->max_char_level > player->level_number) deepest += (player->max_char_level - player->level_number) / 2;
  deepest = std::min(deepest, 113);
  const int ordinary_power = typical_power(deepest, 0);
  const int unique_power = typical_power(deepest, 1);

  int wanted = (stronghold ? 274 : 249) - depth / 3 - random_below(depth / 3);
  wanted = std::min(wanted, monster_list_size - 25);

  race_pool pool;
  if (!weigh_races(&pool, deepest, ordinary_power, unique_power, wanted)) {
    clear_theme_filter();
    return false;
  }
  populate(&pool, wanted);
  if (stronghold) mark_stronghold(stronghold);
  clear_theme_filter();
  return true;
}
