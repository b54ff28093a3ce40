// The hand-made level of the command tests.
#include "level_fixture.h"

#include <cstring>
#include <stdexcept>

#include "commands/map_panel.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/view.h"
#include "player/options.h"
#include "player/player.h"
#include "support/memory.h"

namespace {
level_test *current_level;

bool view_monster(int16_t index, level_monster_view *out) {
  if (!current_level || index < 1 || index > static_cast<int>(current_level->monsters.size())) return false;
  const test_monster &m = current_level->monsters[index - 1];
  *out = {m.race, m.row, m.col, m.visible, false, m.mimic_kind};
  return true;
}
bool monster_details(int16_t index, command_monster_view *out) {
  if (!current_level || index < 1 || index > static_cast<int>(current_level->monsters.size())) return false;
  *out = current_level->monsters[index - 1].details;
  out->race = current_level->monsters[index - 1].race;
  return true;
}
void monster_name(int16_t index, char *buffer, std::size_t size) {
  copy_text_bounded(buffer, current_level->monsters[index - 1].name.c_str(), size);
}
bool view_object(int16_t index, level_object_view *out) {
  if (!current_level || index < 1 || index > static_cast<int>(current_level->objects.size())) return false;
  const test_object &o = current_level->objects[index - 1];
  *out = {o.kind, o.next, o.marked, false, false, false};
  return true;
}
bool object_details(int16_t index, command_object_view *out) {
  if (!current_level || index < 1 || index > static_cast<int>(current_level->objects.size())) return false;
  const test_object &o = current_level->objects[index - 1];
  *out = {o.kind, o.next, o.number, o.state_bits, o.marked};
  return true;
}
void object_name(int16_t index, int, char *buffer, std::size_t size) {
  copy_text_bounded(buffer, current_level->objects[index - 1].name.c_str(), size);
}
void kind_name(int16_t, char *buffer, std::size_t size) { copy_text_bounded(buffer, "Potion", size); }

limits_record test_limits{};
terrain_record test_terrain[84];
char test_terrain_names[4096];
limits_record *saved_limits;
terrain_record *saved_terrain;
char *saved_terrain_names;
}  // namespace

level_test::level_test() {
  static bool tables_built = false;
  if (!tables_built) {
    build_view_tables();
    tables_built = true;
  }
  reset_dungeon_links();
  reset_command_links();
  level_ready = 0;
  current_level = this;
  dungeon_links.view_monster = view_monster;
  dungeon_links.view_object = view_object;
  command_links.view_monster = monster_details;
  command_links.monster_name = monster_name;
  command_links.view_object = object_details;
  command_links.object_name = object_name;
  command_links.kind_name = kind_name;
  saved_limits = game_limits;
  saved_terrain = terrain_array;
  saved_terrain_names = terrain_names;
}

level_test::~level_test() {
  current_level = nullptr;
  reset_dungeon_links();
  reset_command_links();
  game_limits = saved_limits;
  terrain_array = saved_terrain;
  terrain_names = saved_terrain_names;
}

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
          grid_monster[y][x] = -1;
          break;
        case '.': break;
        default: throw std::runtime_error("unknown map character");
      }
      grid_terrain[y][x] = static_cast<uint8_t>(code);
      if (terrain_is_wall(code)) grid_info[y][x] |= GRID_WALL;
      if (remembered) grid_info[y][x] |= GRID_REMEMBERED;
    }
  }
  monsters.clear();
  objects.clear();
  player->panel_row = player->panel_col = 0;
}

void level_test::place_player(int row, int col) {
  if (grid_in_bounds(player->row, player->col) && grid_monster[player->row][player->col] < 0)
    grid_monster[player->row][player->col] = 0;
  player->row = static_cast<int16_t>(row);
  player->col = static_cast<int16_t>(col);
  grid_monster[row][col] = -1;
}

void level_test::see_everything() {
  for (int y = 0; y < player->level_height; y++)
    for (int x = 0; x < player->level_width; x++) grid_info[y][x] |= GRID_IN_VIEW | GRID_SEEN | GRID_CLEAR_LINE;
}

int level_test::add_monster(int row, int col, bool visible) {
  test_monster m;
  m.row = row;
  m.col = col;
  m.visible = visible;
  monsters.push_back(m);
  grid_monster[row][col] = static_cast<int16_t>(monsters.size());
  return static_cast<int>(monsters.size());
}

int level_test::add_object(int row, int col, const std::string &name, bool marked) {
  test_object o;
  o.name = name;
  o.marked = marked;
  o.next = grid_object[row][col];
  objects.push_back(o);
  grid_object[row][col] = static_cast<int16_t>(objects.size());
  return static_cast<int>(objects.size());
}

void install_test_terrain() {
  std::memset(test_terrain, 0, sizeof test_terrain);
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
    if (code >= 80) text = "階段";
    test_terrain[code].name_en = test_terrain[code].name_jp = name(text);
  }
  test_terrain[TERRAIN_HIDDEN_TRAP].mimic = TERRAIN_FLOOR;
  test_terrain[TERRAIN_SECRET_DOOR].mimic = TERRAIN_GRANITE;
  test_limits.terrain_count = 84;
  game_limits = &test_limits;
  terrain_array = test_terrain;
  terrain_names = test_terrain_names;
}
