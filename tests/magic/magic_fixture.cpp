// The small world of the magic tests.
#include "magic_fixture.h"

#include <cstring>

#include "data/flag_names.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "dungeon/view.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "monsters/monster_lore.h"
#include "player/options.h"
#include "player/player.h"
#include "interface/screen_text.h"
#include "testing/key_reader_state.h"
#include "testing/world/small_world.h"

namespace {

// Names, each after a 0 byte; the offsets below index this buffer.
const char race_name_text[] =
    "\0Orc\0Salamander\0Zombie\0Cutpurse\0Cave orc\0Water spirit\0Dwarf\0Chaos vortex\0Grip\0Xorn\0"
    "Orc captain\0Imp\0";
// Working copy that the global name pointer refers to during a test. SetUp fills it again from the
// constant text, so a change made by one test does not reach the next.
char race_names[sizeof race_name_text];
const char kind_name_text[] = "\0薬\0巻物\0魔法棒\0指輪\0剣\0霜の薬\0箱\0金\0鎧\0炎の巻物\0ロッド\0";
char kind_names[sizeof kind_name_text];

// Walks over n - 1 names, each with its closing 0 byte, and returns where the nth begins. For
// races, 1 gives offset 1 ("Orc") and 2 gives 1 + 3 + 1 = 5 ("Salamander"). The order of the names
// must therefore follow the numbering of the races and kinds. The size check ends the walk if n is
// too large.
uint32_t name_offset(const char *buffer, std::size_t size, int n) {
  uint32_t offset = 1;
  for (int i = 1; i < n && offset < size; i++) offset += static_cast<uint32_t>(std::strlen(buffer + offset)) + 1;
  return offset;
}

// flags1 and flags3 go to flags[0] and flags[2]; flags[1] stays 0 unless a test sets it. Both
// languages share one name.
monster_race make_race(int index, char symbol, int level, uint32_t flags1, uint32_t flags3) {
  monster_race r{};
  r.name_en = r.name_jp = name_offset(race_name_text, sizeof race_name_text, index);
  r.default_char = r.display_char = static_cast<uint8_t>(symbol);
  r.level = static_cast<uint8_t>(level);
  r.rarity = 1;
  r.speed = 110;
  r.hit_dice = 2;
  r.hit_sides = 5;
  r.flags[0] = flags1;
  r.flags[2] = flags3;
  // A unique may exist only once at a time; 100 leaves room for any number the tests place.
  r.max_alive = (flags1 & RF1_UNIQUE) ? 1 : 100;
  return r;
}

object_kind make_kind(int index, int tval, int sval) {
  object_kind k{};
  k.name_en = k.name_jp = name_offset(kind_name_text, sizeof kind_name_text, index);
  k.tval = static_cast<uint8_t>(tval);
  k.sval = static_cast<uint8_t>(sval);
  k.cost = 10;
  k.weight = 10;
  k.aware = 1;
  return k;
}

}  // namespace

// Saves the global tables, points them at small ones owned by the fixture, then builds a level,
// the lists, the player's position and a screen. The order matters: the limits must be in place
// before the lists are sized from them, and the player must stand on the level before the view is
// computed.
void MagicWorld::SetUp() {
  std::memcpy(race_names, race_name_text, sizeof race_names);
  std::memcpy(kind_names, kind_name_text, sizeof kind_names);
  saved_races = monster_race_array;
  saved_race_names = monster_race_names;
  saved_kinds = object_kind_array;
  saved_kind_names = object_kind_names;

  // Starts from zeroed records each time, which drops flags that an earlier test changed. Entry 0
  // stays blank, as race 0 marks a free monster slot.
  races.assign(RACE_COUNT, monster_race{});
  races[RACE_PLAIN] = make_race(RACE_PLAIN, 'o', 5, 0, 0);
  races[RACE_FIRE_IMMUNE] = make_race(RACE_FIRE_IMMUNE, 'R', 5, 0, RF3_IM_FIRE);
  races[RACE_UNDEAD] = make_race(RACE_UNDEAD, 'z', 5, 0, RF3_UNDEAD | RF3_EVIL);
  races[RACE_EVIL] = make_race(RACE_EVIL, 'p', 5, 0, RF3_EVIL);
  races[RACE_LIGHT_HATER] = make_race(RACE_LIGHT_HATER, 'o', 5, 0, RF3_HURT_LITE);
  races[RACE_WATER] = make_race(RACE_WATER, 'E', 5, 0, 0);
  races[RACE_UNFLUSTERED] = make_race(RACE_UNFLUSTERED, 'h', 5, 0,
                                      RF3_NO_CONF | RF3_NO_STUN | RF3_NO_SLEEP | RF3_NO_SLOW | RF3_NO_FEAR);
  races[RACE_CONF_BREATHER] = make_race(RACE_CONF_BREATHER, 'v', 5, 0, 0);
  races[RACE_CONF_BREATHER].spell_flags[0] = RF4_BRTH_CONFU;
  races[RACE_UNIQUE] = make_race(RACE_UNIQUE, 'P', 10, RF1_UNIQUE, 0);
  races[RACE_ROCK] = make_race(RACE_ROCK, 'X', 5, 0, RF3_HURT_ROCK);
  races[RACE_DEEP] = make_race(RACE_DEEP, 'o', 90, 0, 0);
  races[RACE_DEMON] = make_race(RACE_DEMON, 'U', 5, 0, RF3_DEMON | RF3_EVIL);
  // The game reads the vector's own storage, so a test can change a race through races and the
  // game sees it at once. The vector must not grow after this, or the pointer would dangle.
  monster_race_array = races.data();
  monster_race_names = race_names;
  saved_monster_alloc = monster_alloc_table;
  saved_monster_alloc_count = monster_alloc_count;
  // An empty allocation table offers no races from outside this small list; the same is done for
  // objects below.
  monster_alloc_table = nullptr;
  monster_alloc_count = 0;
  saved_object_alloc = object_alloc_table;
  saved_object_alloc_count = object_alloc_count;
  object_alloc_table = nullptr;
  object_alloc_count = 0;

  kinds.assign(KIND_COUNT, object_kind{});
  kinds[KIND_POTION] = make_kind(KIND_POTION, TVAL_POTION, 1);
  kinds[KIND_SCROLL] = make_kind(KIND_SCROLL, TVAL_SCROLL, 1);
  kinds[KIND_WAND] = make_kind(KIND_WAND, TVAL_WAND, 1);
  kinds[KIND_RING] = make_kind(KIND_RING, TVAL_RING, 1);
  kinds[KIND_SWORD] = make_kind(KIND_SWORD, TVAL_SWORD, 1);
  kinds[KIND_FROST_POTION] = make_kind(KIND_FROST_POTION, TVAL_POTION, 2);
  kinds[KIND_FROST_POTION].flags[2] = TR3_IGNORE_COLD;
  kinds[KIND_CHEST] = make_kind(KIND_CHEST, TVAL_CHEST, 1);
  kinds[KIND_GOLD] = make_kind(KIND_GOLD, TVAL_GOLD, 3);
  kinds[KIND_ARMOR] = make_kind(KIND_ARMOR, TVAL_HARD_ARMOR, 1);
  kinds[KIND_ARMOR].ac = 10;
  kinds[KIND_FIRE_SCROLL] = make_kind(KIND_FIRE_SCROLL, TVAL_SCROLL, 2);
  kinds[KIND_FIRE_SCROLL].flags[2] = TR3_IGNORE_FIRE;
  kinds[KIND_ROD] = make_kind(KIND_ROD, TVAL_ROD, 1);
  kinds[KIND_ROD].pval = 10;
  object_kind_array = kinds.data();
  object_kind_names = kind_names;
  saved_artifacts = artifact_array;
  // Two records, because index 0 means "no artifact" and the tests use number 1.
  artifacts.assign(2, artifact_record{});
  std::strcpy(artifacts[1].name_en, "of Light");
  std::strcpy(artifacts[1].name_jp, "光の");
  artifacts[1].cost = 1000;
  artifact_array = artifacts.data();

  // These counts must agree with the vectors above, as they tell the game how far the tables go.
  limits.monster_race_count = RACE_COUNT;
  limits.object_kind_count = KIND_COUNT;
  limits.artifact_count = 2;
  limits.monster_list_size = 64;
  limits.object_list_size = 128;
  saved_limits = game_limits;
  game_limits = &limits;

  make_walled_floor_level(LEVEL_HEIGHT, LEVEL_WIDTH, GRID_GLOW);
  player->level_number = 1;
  player->exp_factor = 100;
  player->hp = player->max_hp = 30000;
  player->stat_cur[STAT_CHR] = player->stat_max[STAT_CHR] = 10;
  // Index 12 gives a charisma bonus of 0, so stats neither help nor hinder unless a test changes
  // them.
  for (int s = 0; s < PLAYER_STAT_COUNT; s++) {
    player->stat_cur[s] = player->stat_max[s] = 15;
    player->stat_index[s] = 12;
  }
  build_view_tables();

  reset_small_world_links(RACE_COUNT);
  allocate_object_list(limits.object_list_size);
  allocate_monster_list(limits.monster_list_size);
  link_objects();
  for (object_record &slot : inventory_slots) clear_object_record(&slot);
  put_player_at_grid(PLAYER_ROW, PLAYER_COL);
  recompute_player_view();

  open_small_world_screen(&screen, &saved_term);
  // Keys or a stored choice left by an earlier test would otherwise answer this test's prompts.
  reset_key_reader_state();
  repeat_buffer = repeat_buffer_record{};
}

// Objects, lists and links are released while the small tables are still installed, and only then
// do the saved pointers return. They must return, since the tables belong to the fixture and the
// globals would outlive them.
void MagicWorld::TearDown() {
  reset_key_reader_state();
  repeat_buffer = repeat_buffer_record{};
  close_small_world_screen(&screen, saved_term);
  for (object_record &slot : inventory_slots) clear_object_record(&slot);
  release_monster_list();
  release_object_list();
  release_small_world_links();
  monster_alloc_table = saved_monster_alloc;
  monster_alloc_count = saved_monster_alloc_count;
  object_alloc_table = saved_object_alloc;
  object_alloc_count = saved_object_alloc_count;
  monster_race_array = saved_races;
  monster_race_names = saved_race_names;
  object_kind_array = saved_kinds;
  object_kind_names = saved_kind_names;
  artifact_array = saved_artifacts;
  game_limits = saved_limits;
  level_ready = 0;
  level_feeling = 0;
  *player = player_record{};
  clear_level_grids();
}

// Fields not set here are 0, so the monster starts awake and without haste. Hit points are stored
// in 16 bits, so hp must not exceed 32767. The result is the index into monster_list.
int MagicWorld::add_monster(int race, int y, int x, int hp) {
  monster_record record{};
  record.race = static_cast<int16_t>(race);
  record.hp = record.max_hp = static_cast<int16_t>(hp);
  record.speed = 110;
  record.visible = 1;
  return install_monster_record(y, x, &record);
}

int MagicWorld::place_object(int kind, int y, int x, int number) {
  int index = take_free_object_slot();
  // Index 0 means that no slot was free. It is also the end mark of a pile, so it can never name
  // an object.
  if (index == 0) return 0;
  object_record *o = &object_list[index];
  init_object_from_kind(o, kind);
  o->number = static_cast<uint8_t>(number);
  o->row = static_cast<uint8_t>(y);
  o->col = static_cast<uint8_t>(x);
  o->marked = 1;
  // The new object becomes the head of the pile. The old head has to be saved in next before the
  // grid is overwritten, or the rest of the pile would be lost: with 7 on the grid, a new 9 points
  // to 7 and the grid to 9.
  o->next = grid_object[y][x];
  grid_object[y][x] = static_cast<int16_t>(index);
  return index;
}

// Adds one to the count per call, whatever the size of the stack. A call on a filled slot
// overwrites it and still counts, so the slot should be empty.
void MagicWorld::give(int slot, int kind, int number) {
  object_record *o = &inventory_slots[slot];
  init_object_from_kind(o, kind);
  o->number = static_cast<uint8_t>(number);
  if (slot < INVENTORY_PACK_SLOTS) {
    player->pack_count++;
  } else {
    player->equipment_count++;
  }
}

void MagicWorld::wall(int y, int x) {
  set_grid_terrain(y, x, TERRAIN_GRANITE);
  // The new wall may cut lines of sight, and the view flags would be out of date without this.
  recompute_player_view();
}

int MagicWorld::pile_size(int y, int x) {
  int n = 0;
  // The limit of 1000 ends the walk if a damaged pile links back to itself.
  for (int i = grid_object[y][x]; i > 0 && n < 1000; i = object_list[i].next) n++;
  return n;
}

std::vector<std::string> MagicWorld::messages() { return all_logged_messages(); }

void MagicWorld::clear_messages() {
  free_message_log();
  init_message_log();
}

// True if the text occurs anywhere in any logged message, so callers can look for a fragment.
// Messages from before the last clear_messages are not found.
bool MagicWorld::said(const std::string &text) {
  for (const std::string &m : messages())
    if (m.find(text) != std::string::npos) return true;
  return false;
}

// Checks the links between records and grids from both sides. Each live monster must be on the
// grid it names, and each monster index on a grid must lead to a live record, which catches one
// left behind by a dead monster. Objects must carry the position of the pile they lie in.
void MagicWorld::expect_consistent() {
  int live = 0;
  for (int m = 1; m < monster_list_size; m++) {
    const monster_record &monster = monster_list[m];
    if (!monster.race) continue;
    live++;
    EXPECT_EQ(grid_monster[monster.row][monster.col], m);
    EXPECT_FALSE(grid_info[monster.row][monster.col] & GRID_WALL) << "monster " << m << " in a wall";
  }
  // Catches a counter that was not kept in step when monsters were added or removed.
  EXPECT_EQ(live, live_monster_count);
  for (int y = 0; y < MAX_LEVEL_HEIGHT; y++) {
    for (int x = 0; x < MAX_LEVEL_WIDTH; x++) {
      if (grid_monster[y][x] > 0) {
        EXPECT_NE(monster_list[grid_monster[y][x]].race, 0);
      }
      for (int i = grid_object[y][x], n = 0; i > 0 && n < 1000; i = object_list[i].next, n++) {
        EXPECT_EQ(object_list[i].row, y);
        EXPECT_EQ(object_list[i].col, x);
        EXPECT_FALSE(grid_info[y][x] & GRID_WALL) << "object on a wall at " << y << "," << x;
      }
    }
  }
}
