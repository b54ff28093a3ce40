// Level generation fixtures: levels built with the shipped data and lists of the test's own
// (so that what lands on them is real), a few hand-made vault templates and checks every
// generated level must pass.
#pragma once

#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "data/flag_names.h"
#include "data/world_records.h"
#include "data_fixture.h"
#include "dungeon_fixture.h"
#include "testing/world/scoped_lists.h"

// A level test whose building places real objects and monsters: the shipped data with what
// placement needs, a monster list and an object list of the test's own at the sizes of
// limits.txt, and the records that placement changes put back afterwards.
class PlacingTest : public DungeonTest {
 protected:
  std::optional<placed_records_snapshot> records;
  std::optional<scoped_level_lists> lists;

  void SetUp() override {
    DungeonTest::SetUp();
    ASSERT_TRUE(shipped_level_data::load_for_placement());
    records.emplace();
    // As a new character finds them: no monster alive, each race free to appear (a unique
    // once), the last race a placeholder that never does.
    const int races = game_limits->monster_race_count;
    for (int race = 1; race < races; race++) {
      monster_race &r = monster_race_array[race];
      r.alive_count = 0;
      r.max_alive = (r.flags[0] & RF1_UNIQUE) ? 1 : 100;
    }
    monster_race_array[races - 1].max_alive = 0;
    use_lists(game_limits->monster_list_size, game_limits->object_list_size);
  }
  void TearDown() override {
    drop_lists();
    records.reset();
    level_ready = 0;
    clear_level_grids();
    DungeonTest::TearDown();
  }
  // Lists of these capacities in place of the test's present ones.
  void use_lists(int monster_capacity, int object_capacity) {
    drop_lists();
    lists.emplace(monster_capacity, object_capacity);
  }
  void drop_lists() {
    if (!lists) return;
    clear_lists();
    lists.reset();
  }
  // Empties both lists, as generating a level does.
  static void clear_lists() {
    level_ready = 0;
    clear_all_monsters();
    clear_all_objects();
  }
};

// Three small templates: a lesser vault, a greater vault whose border is all outer wall
// (so its interior is sealed) and a quest vault with two 'Q' grids.
struct test_vault_data {
  limits_record limits{};
  std::vector<vault_record> records;
  limits_record *saved_limits = nullptr;
  vault_record *saved_vaults = nullptr;
  char *saved_names = nullptr, *saved_text = nullptr;
  bool installed = false;
  std::string names, text;

  void add(int type, int rating, const char *name, const std::vector<std::string> &rows) {
    vault_record v{};
    v.type = (uint8_t)type;
    v.rating = (uint8_t)rating;
    v.height = (uint8_t)rows.size();
    v.width = (uint8_t)rows[0].size();
    v.name = (uint32_t)names.size();
    names += name;
    names += '\0';
    v.grid_text = (uint32_t)text.size();
    for (const std::string &row : rows) text += row;
    text += '\0';
    records.push_back(v);
  }

  // with_templates false leaves the file empty (no vault can be built).
  void install(bool with_templates = true) {
    remove();
    records.clear();
    names.assign(1, '\0');
    text.assign(1, '\0');
    records.push_back(vault_record{});  // entry 0 unused
    if (with_templates) add_templates();
    saved_limits = game_limits;
    saved_vaults = vault_array;
    saved_names = vault_names;
    saved_text = vault_text;
    limits = game_limits ? *game_limits : limits_record{};
    limits.vault_count = (uint16_t)records.size();
    if (!game_limits) limits.terrain_count = 84;
    game_limits = &limits;
    vault_array = records.data();
    vault_names = names.data();
    vault_text = text.data();
    installed = true;
  }

  void add_templates() {
    add(7, 10, "Lesser test", {
                                  "%%%%%%%%%%%",
                                  "%..&.*.,..%",
                                  "%.#####+#.%",
                                  "%.#9.^.8#.%",
                                  "%.#######.%",
                                  "%%%%%+%%%%%",
                              });
    add(8, 30, "Greater test", {
                                   "%%%%%%%%%%%%%%%%%%%%%",
                                   "%...................%",
                                   "%.XXXXXXXX+XXXXXXXX.%",
                                   "%.X#######+#######X.%",
                                   "%.X#.....&.&.....#X.%",
                                   "%.X#.~.@.....@.~.#X.%",
                                   "%.X###############X.%",
                                   "%.XXXXXXXXXXXXXXXXX.%",
                                   "%...................%",
                                   "%%%%%%%%%%%%%%%%%%%%%",
                               });
    add(9, 5, "Quest test", {
                                "%%%%%%%%%",
                                "%.Q...Q.%",
                                "%...@...%",
                                "%%%%+%%%%",
                            });
  }

  // Puts back whatever was loaded before.
  void remove() {
    if (!installed) return;
    installed = false;
    game_limits = saved_limits;
    vault_array = saved_vaults;
    vault_names = saved_names;
    vault_text = saved_text;
  }
};

inline bool permanent_wall(int code) { return code >= 60 && code <= 63; }

// Checks one generated level; returns an empty text when it is sound, else what is wrong.
inline std::string check_generated_level() {
  int h = player->level_height, w = player->level_width;
  if (h < 11 || w < 33 || h > MAX_LEVEL_HEIGHT || w > MAX_LEVEL_WIDTH) return "bad size";
  if (!grid_in_interior(player->row, player->col)) return "player outside the interior";
  if (grid_monster[player->row][player->col] != -1) return "player grid not marked";
  if (grid_info[player->row][player->col] & GRID_WALL) return "player buried";
  int player_marks = 0, up = 0, down = 0;
  for (int y = 0; y < MAX_LEVEL_HEIGHT; y++) {
    for (int x = 0; x < MAX_LEVEL_WIDTH; x++) {
      int code = grid_terrain[y][x];
      bool inside = y < h && x < w;
      if (!inside) {
        if (code || grid_info[y][x]) return "grid outside the level at " + std::to_string(y) + "," + std::to_string(x);
        continue;
      }
      if ((y == 0 || x == 0 || y == h - 1 || x == w - 1) && code != TERRAIN_PERMANENT_EDGE)
        return "edge not permanent at " + std::to_string(y) + "," + std::to_string(x);
      if (((grid_info[y][x] & GRID_WALL) != 0) != terrain_is_wall(code)) return "wall bit out of step";
      if (grid_monster[y][x] < 0) player_marks++;
      if (code == TERRAIN_UP_STAIRCASE || code == TERRAIN_UP_SHAFT) up++;
      if (code == TERRAIN_DOWN_STAIRCASE || code == TERRAIN_DOWN_SHAFT) down++;
    }
  }
  if (player_marks != 1) return "player marks: " + std::to_string(player_marks);
  if (!up) return "no up staircase";
  bool up_only = player->level_number == DEEPEST_LEVEL_NUMBER;
  if (up_only && down) return "down staircase on the deepest level";
  if (!up_only && !down) return "no down staircase";

  // Every staircase can be reached from the player without crossing a permanent wall.
  std::vector<uint8_t> reached((size_t)h * w, 0);
  std::deque<std::pair<int, int>> queue;
  queue.push_back({player->row, player->col});
  reached[(size_t)player->row * w + player->col] = 1;
  while (!queue.empty()) {
    auto [y, x] = queue.front();
    queue.pop_front();
    for (int dy = -1; dy <= 1; dy++) {
      for (int dx = -1; dx <= 1; dx++) {
        int ny = y + dy, nx = x + dx;
        if (ny < 0 || nx < 0 || ny >= h || nx >= w) continue;
        if (reached[(size_t)ny * w + nx] || permanent_wall(grid_terrain[ny][nx])) continue;
        reached[(size_t)ny * w + nx] = 1;
        queue.push_back({ny, nx});
      }
    }
  }
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      int code = grid_terrain[y][x];
      if (code >= TERRAIN_UP_STAIRCASE && code <= TERRAIN_DOWN_SHAFT && !reached[(size_t)y * w + x])
        return "staircase cut off at " + std::to_string(y) + "," + std::to_string(x);
    }
  }
  return "";
}
