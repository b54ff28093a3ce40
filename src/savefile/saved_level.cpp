// The level block: where the player stands, the level's size, its grid flags and terrain as
// runs, then its objects and monsters.
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "monsters/monster.h"
#include "monsters/player_ghost.h"
#include "objects/object.h"
#include "player/player.h"
#include "savefile/save_blocks.h"
#include "savefile/save_stream.h"
#include "support/format.h"
#include "support/memory.h"
#include "town/squelch.h"

namespace {

constexpr int RUN_MAX = 255;
constexpr int LEVEL_NUMBER_LIMIT = 128;

// Writes the values of every grid of the level, rows top to bottom, as (count, value) runs
// that go on across row ends. The first run starts empty with the value 0.
template <class Value>
void write_grid_runs(Value value_at) {
  const int height = player->level_height, width = player->level_width;
  int run_count = 0;
  uint8_t run_value = 0;
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      const uint8_t value = value_at(y, x);
      if (value != run_value || run_count == RUN_MAX) {
        write_savefile_u8(static_cast<uint8_t>(run_count));
        write_savefile_u8(run_value);
        run_value = value;
        run_count = 1;
      } else {
        run_count++;
      }
    }
  }
  write_savefile_u8(static_cast<uint8_t>(run_count));
  write_savefile_u8(run_value);
}

// Reads runs until every grid of the level has its value (a run never fills past the last
// one); 1 when the stream ran out or a value is refused.
template <class Store>
int read_grid_runs(Store store_at) {
  const int height = player->level_height, width = player->level_width;
  const int total = height * width;
  int filled = 0;
  while (filled < total) {
    const int count = read_savefile_u8();
    const uint8_t value = read_savefile_u8();
    if (savefile_read_failed) return 1;
    for (int i = 0; i < count && filled < total; i++, filled++) {
      if (!store_at(filled / width, filled % width, value)) return 1;
    }
  }
  return 0;
}

// The ghost race of a saved monster is made again before it is placed: from the bones the
// savefile kept, or (older files) from a bones file.
bool prepare_saved_ghost(int race) {
  if (!(monster_race_array[race].flags[1] & RF2_PLAYER_GHOST)) return true;
  const deferred_load_work &saved = deferred_load;
  if (saved.rewrite_bones) {
    bones_record bones{};
    copy_text_bounded(bones.name, saved.ghost_name.c_str(), sizeof bones.name);
    bones.sex = saved.ghost_sex;
    bones.race = saved.ghost_race;
    bones.player_class = saved.ghost_class;
    return load_player_ghost_from_bones(race, saved.bones_number, bones);
  }
  return load_player_ghost(race, true);
}

int read_level_objects() {
  const uint16_t count = read_savefile_u16();
  if (savefile_read_failed) return 1;
  if (count > game_limits->object_list_size) {
    show_load_failure("アイテムの配列が大きすぎる(%d)！", count);
    return 1;
  }
  for (int i = 1; i < count; i++) {
    object_record object;
    if (read_saved_object(&object) || object.kind == 0) {
      show_load_progress_line("アイテム情報読み込みエラー");
      return 1;
    }
    if (!object.carrier && !grid_in_bounds(object.row, object.col)) {
      show_load_progress_line("アイテム情報読み込みエラー");
      return 1;
    }
    const int16_t slot = take_free_object_slot();
    if (slot != i) {
      show_load_failure("アイテムを配置できない(%d)！", object_list_high_water);
      return 1;
    }
    object.next = 0;
    copy_object_record(&object_list[slot], &object);
    if (!object.carrier) {
      object_list[slot].next = grid_object[object.row][object.col];
      grid_object[object.row][object.col] = slot;
      sort_floor_pile_for_squelch(object.row, object.col);
    }
  }
  return 0;
}

int read_level_monsters() {
  const uint16_t count = read_savefile_u16();
  if (savefile_read_failed) return 1;
  if (count > game_limits->monster_list_size) {
    show_load_failure("モンスターの配列が大きすぎる(%d)！", count);
    return 1;
  }
  for (int i = 1; i < count; i++) {
    monster_record monster;
    if (read_saved_monster(&monster)) return 1;
    if (monster.race <= 0 || monster.race >= game_limits->monster_race_count) return 1;
    if (monster.mimic_kind < 0 || monster.mimic_kind >= game_limits->object_kind_count) return 1;
    if (!grid_in_bounds(monster.row, monster.col)) return 1;
    if (!prepare_saved_ghost(monster.race)) return 1;
    if (install_monster_record(monster.row, monster.col, &monster) != i) {
      show_load_failure("モンスターを配置できない(%d)！", i);
      return 1;
    }
  }
  return 0;
}

// Every carried object goes to the front of its monster's pile.
int attach_carried_objects() {
  for (int i = 1; i < object_list_high_water; i++) {
    object_record &object = object_list[i];
    if (!object.carrier) continue;
    monster_record *monster = live_monster(object.carrier);
    if (!monster) {
      show_load_progress_line("無効なモンスターのインデックスです！");
      return 1;
    }
    object.next = monster->first_carried;
    monster->first_carried = static_cast<int16_t>(i);
  }
  return 0;
}

}  // namespace

void write_saved_dungeon() {
  write_savefile_i16(player->level_number);
  write_savefile_u16(0);
  write_savefile_i16(player->row);
  write_savefile_i16(player->col);
  write_savefile_u8(player->level_height);
  write_savefile_u8(player->level_width);
  write_savefile_zeros(4);
  write_grid_runs([](int y, int x) { return static_cast<uint8_t>(grid_info[y][x] & GRID_SAVED_BITS); });
  write_grid_runs([](int y, int x) { return grid_terrain[y][x]; });

  // Objects and monsters are numbered from 1 without gaps, so each is read back into the slot
  // of its own number and carriers keep naming their monsters.
  compact_object_slots(0);
  compact_monster_slots(0);
  write_savefile_u16(static_cast<uint16_t>(object_list_high_water));
  for (int i = 1; i < object_list_high_water; i++) write_saved_object(&object_list[i]);
  write_savefile_u16(static_cast<uint16_t>(monster_list_high_water));
  for (int i = 1; i < monster_list_high_water; i++) write_saved_monster(&monster_list[i]);
}

int read_saved_dungeon() {
  const int16_t level_number = read_savefile_i16();
  read_savefile_u16();
  const int16_t row = read_savefile_i16();
  const int16_t col = read_savefile_i16();
  const uint8_t height = read_savefile_u8();
  const uint8_t width = read_savefile_u8();
  skip_savefile_bytes(4);
  if (savefile_read_failed) return 1;
  if (level_number < 0 || level_number >= LEVEL_NUMBER_LIMIT) {
    show_load_failure("不正なダンジョンの深さ(%d)を無視します", level_number);
    return 1;
  }
  if (height > MAX_LEVEL_HEIGHT || width > MAX_LEVEL_WIDTH) {
    char line[160];
    format_bounded(line, sizeof line, "不正なダンジョンのサイズ(%d,%d)を無視します。", height, width);
    show_load_progress_line(line);
    return 1;
  }
  if (row < 0 || row >= height || col < 0 || col >= width) {
    show_load_failure("不正なプレイヤーの場所(%d)を無視します", col);
    return 1;
  }

  // The saved level takes the place of whatever level there was.
  clear_all_objects();
  clear_all_monsters();
  level_ready = 0;
  clear_level_grids();
  player->level_height = height;
  player->level_width = width;
  if (read_grid_runs([](int y, int x, uint8_t value) {
        grid_info[y][x] = value;
        return true;
      }))
    return 1;
  if (read_grid_runs([](int y, int x, uint8_t code) {
        if (code >= game_limits->terrain_count) return false;
        set_grid_terrain(y, x, code);
        return true;
      }))
    return 1;

  player->level_number = level_number;
  if (!put_player_at_grid(row, col)) {
    char line[160];
    format_bounded(line, sizeof line, "プレイヤーを配置できない(%d,%d) !", row, col);
    show_load_progress_line(line);
    return 1;
  }
  if (read_level_objects() || read_level_monsters() || attach_carried_objects()) return 1;
  level_ready = 1;
  return 0;
}
