// The hand-made level of the command tests.
#include "level_fixture.h"

#include <cstring>
#include <stdexcept>

#include "commands/map_panel.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/view.h"
#include "player/options.h"
#include "player/player.h"
#include "support/memory.h"

namespace {
// The fixture's own race, and a blank kind table for when no kinds are loaded.
monster_race test_races[2];
// Names are found by offset: 0 is an empty string and 1 is where "Grip" starts, which is the
// offset the constructor gives race 1.
char test_race_names[] = "\0Grip";
object_kind blank_kinds[16];

limits_record test_limits{};
terrain_record test_terrain[84];
char test_terrain_names[4096];
// These three are saved by the constructor and restored by the destructor whether or not a test
// calls install_test_terrain, which is a free function and restores nothing itself.
limits_record *saved_limits;
terrain_record *saved_terrain;
char *saved_terrain_names;
}  // namespace

// The member initialisers read the globals at the moment the object is created, so creating one is
// what takes the snapshot. It has to exist before any of these globals is changed.
struct level_test::saved_lists {
  monster_record *monsters = monster_list;
  int monster_size = monster_list_size;
  int16_t monster_high_water = monster_list_high_water, live_monsters = live_monster_count;
  object_record *objects = object_list;
  int object_size = object_list_size;
  int16_t object_high_water = object_list_high_water, live_objects = live_object_count;
  monster_race *races = monster_race_array;
  char *race_names = monster_race_names;
  object_kind *kinds = object_kind_array;
};

// Swaps the global lists and race table for the fixture's own, after saving the old ones. The view
// tables are built once per run and shared by later fixtures.
level_test::level_test() {
  static bool tables_built = false;
  if (!tables_built) {
    build_view_tables();
    tables_built = true;
  }
  saved = new saved_lists;
  reset_dungeon_links();
  level_ready = 0;
  // The level's own lists, behind the real links.
  monster_list = nullptr;
  object_list = nullptr;
  allocate_monster_list(32);
  allocate_object_list(64);
  std::memset(test_races, 0, sizeof test_races);
  test_races[1].name_en = test_races[1].name_jp = 1;
  monster_race_array = test_races;
  monster_race_names = test_race_names;
  // Loaded kinds are kept, so tests can use real ones. The blank table has 16 entries, which
  // bounds the kind numbers usable without data.
  if (!object_kind_array) {
    std::memset(blank_kinds, 0, sizeof blank_kinds);
    object_kind_array = blank_kinds;
  }
  link_objects();
  saved_limits = game_limits;
  saved_terrain = terrain_array;
  saved_terrain_names = terrain_names;
}

// The order matters: the fixture's lists are released while the globals still point at them.
// Restoring the pointers first would release the saved lists instead.
level_test::~level_test() {
  reset_dungeon_links();
  game_limits = saved_limits;
  terrain_array = saved_terrain;
  terrain_names = saved_terrain_names;
  release_monster_list();
  release_object_list();
  monster_list = saved->monsters;
  monster_list_size = saved->monster_size;
  monster_list_high_water = saved->monster_high_water;
  live_monster_count = saved->live_monsters;
  object_list = saved->objects;
  object_list_size = saved->object_size;
  object_list_high_water = saved->object_high_water;
  live_object_count = saved->live_objects;
  monster_race_array = saved->races;
  monster_race_names = saved->race_names;
  object_kind_array = saved->kinds;
  delete saved;
}

// Turns each character into terrain plus flags, starting from remembered floor and changing only
// what the character calls for. Needs at least one row, and the first row sets the level's width.
void level_test::draw(const std::vector<std::string> &rows) {
  clear_level_grids();
  player->level_height = static_cast<uint8_t>(rows.size());
  player->level_width = static_cast<uint8_t>(rows[0].size());
  for (int y = 0; y < static_cast<int>(rows.size()); y++) {
    for (int x = 0; x < static_cast<int>(rows[y].size()); x++) {
      int code = TERRAIN_FLOOR;
      bool remembered = true;
      switch (rows[y][x]) {
        case '#': code = TERRAIN_GRANITE; break;
        case 'X': code = TERRAIN_PERMANENT_EDGE; break;
        case ',': remembered = false; break;
        case 'w': code = TERRAIN_GRANITE; remembered = false; break;
        case 'x': code = TERRAIN_PERMANENT_EDGE; remembered = false; break;
        case '+': code = TERRAIN_CLOSED_DOOR; break;
        case '\'': code = TERRAIN_OPEN_DOOR; break;
        case ':': code = TERRAIN_RUBBLE; break;
        case 's': code = TERRAIN_SECRET_DOOR; break;
        case '<': code = TERRAIN_UP_STAIRCASE; break;
        case '>': code = TERRAIN_DOWN_STAIRCASE; break;
        case '{': code = TERRAIN_UP_SHAFT; break;
        case '}': code = TERRAIN_DOWN_SHAFT; break;
        case '^': code = 15; break;
        case '_': code = TERRAIN_HIDDEN_TRAP; break;
        case '1': code = TERRAIN_SHOP_FIRST; break;
        case '@':
          player->row = static_cast<int16_t>(y);
          player->col = static_cast<int16_t>(x);
          // A negative entry in grid_monster marks the player, while positive ones are monster
          // slots.
          grid_monster[y][x] = -1;
          break;
        case '.': break;
        default: throw std::runtime_error("unknown map character");
      }
      grid_terrain[y][x] = static_cast<uint8_t>(code);
      // The wall flag is derived from the terrain code, so code that changes grid_terrain later
      // must keep this flag in step itself.
      if (terrain_is_wall(code)) grid_info[y][x] |= GRID_WALL;
      if (remembered) grid_info[y][x] |= GRID_REMEMBERED;
    }
  }
  clear_all_monsters();
  clear_all_objects();
  player->panel_row = player->panel_col = 0;
}

// The old grid is cleared only if it lies on the map and still holds the player's mark, so a
// monster's slot number there is not wiped.
void level_test::place_player(int row, int col) {
  if (grid_in_bounds(player->row, player->col) && grid_monster[player->row][player->col] < 0)
    grid_monster[player->row][player->col] = 0;
  player->row = static_cast<int16_t>(row);
  player->col = static_cast<int16_t>(col);
  grid_monster[row][col] = -1;
}

// Sets flags on the current drawing, so call it after draw() and before hiding single grids.
void level_test::see_everything() {
  for (int y = 0; y < player->level_height; y++)
    for (int x = 0; x < player->level_width; x++) grid_info[y][x] |= GRID_IN_VIEW | GRID_SEEN | GRID_CLEAR_LINE;
}

int level_test::add_monster(int row, int col, bool visible) {
  monster_record record{};
  record.race = 1;
  record.hp = record.max_hp = 10;
  // Visibility is set on the installed record in the list, since the local one is just the source
  // for it.
  const int m = install_monster_record(row, col, &record);
  monster_list[m].visible = visible ? 1 : 0;
  return m;
}

int level_test::add_object(int row, int col, int kind, bool marked, int number) {
  const int index = take_free_object_slot();
  object_record &o = object_list[index];
  o.kind = static_cast<int16_t>(kind);
  o.tval = object_kind_array[kind].tval;
  o.sval = object_kind_array[kind].sval;
  o.number = static_cast<uint8_t>(number);
  o.marked = marked ? 1 : 0;
  o.row = static_cast<uint8_t>(row);
  o.col = static_cast<uint8_t>(col);
  // Links the object in at the head of the pile: the old head must be stored before it is
  // overwritten. Adding a dagger and then spikes gives spikes, then dagger.
  o.next = grid_object[row][col];
  grid_object[row][col] = static_cast<int16_t>(index);
  return index;
}

int level_test::give_monster_object(int m, int kind) {
  const int index = take_free_object_slot();
  object_record &o = object_list[index];
  o.kind = static_cast<int16_t>(kind);
  o.tval = object_kind_array[kind].tval;
  o.sval = object_kind_array[kind].sval;
  o.number = 1;
  o.carrier = static_cast<int16_t>(m);
  // Also linked at the head, so what was given last is described first.
  o.next = monster_list[m].first_carried;
  monster_list[m].first_carried = static_cast<int16_t>(index);
  return index;
}

// Call this after the level_test constructor has saved the real pointers. It builds 84 terrain
// records and points the globals at them, without writing to the loaded tables.
void install_test_terrain() {
  std::memset(test_terrain, 0, sizeof test_terrain);
  // Starting at 1 keeps offset 0 as the empty name. Each name is then packed behind the one before
  // it, with its terminator.
  std::size_t used = 1;
  auto name = [&used](const char *text) {
    const uint32_t offset = static_cast<uint32_t>(used);
    std::strcpy(test_terrain_names + used, text);
    used += std::strlen(text) + 1;
    return offset;
  };
  for (int code = 0; code < 84; code++) {
    test_terrain[code].mimic = static_cast<uint8_t>(code);
    const char *text = "地形";
    if (code == TERRAIN_FLOOR) text = "床";
    else if (code >= 6 && code <= 14) text = "雑貨屋";
    else if (code >= 32 && code <= 47) text = "ドア";
    else if (code == TERRAIN_RUBBLE) text = "岩石";
    else if (code >= 56) text = "花崗岩";
    // A separate test, not part of the chain above, so it overrides it: code 81 is first named as
    // granite and then as a staircase.
    if (code >= 80) text = "階段";
    test_terrain[code].name_en = test_terrain[code].name_jp = name(text);
  }
  // These follow the loop because it makes each terrain look like itself and would undo them. The
  // trap now passes for floor and the secret door for granite.
  test_terrain[TERRAIN_HIDDEN_TRAP].mimic = TERRAIN_FLOOR;
  test_terrain[TERRAIN_SECRET_DOOR].mimic = TERRAIN_GRANITE;
  // The loaded limits stay, but for the terrain.
  test_limits = game_limits && game_limits != &test_limits ? *game_limits : limits_record{};
  test_limits.terrain_count = 84;
  game_limits = &test_limits;
  terrain_array = test_terrain;
  terrain_names = test_terrain_names;
}
