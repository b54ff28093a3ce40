// The small world of the monster tests.
#include "monster_fixture.h"

#include <cstring>

#include "data/flag_names.h"
#include "data/startup_steps.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "monsters/monster_lore.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "testing/world/small_world.h"

namespace {

// The leading terminator puts "orc" at offset 1, the offset make_race stores for both languages,
// so every race it builds is called orc in messages.
char race_names[] = "\0orc\0";

// Fields not set here stay zero, experience among them, so kills are worth nothing until a test
// gives the race a value.
monster_race make_race(char symbol, int level, uint32_t flags1, uint32_t flags2) {
  monster_race r{};
  r.name_en = r.name_jp = 1;
  r.default_char = r.display_char = static_cast<uint8_t>(symbol);
  r.level = static_cast<uint8_t>(level);
  r.rarity = 1;
  r.speed = 110;
  r.hit_dice = 2;
  r.hit_sides = 5;
  r.flags[0] = flags1;
  r.flags[1] = flags2;
  r.max_alive = (flags1 & RF1_UNIQUE) ? 1 : 100;
  return r;
}


}  // namespace

// Swaps the global tables and limits for the fixture's own, then builds the level, and only then
// creates the object and monster lists, so these start with the small limits in force. The old
// pointers are saved first for TearDown.
void MonsterWorld::SetUp() {
  saved_races = monster_race_array;
  saved_race_names = monster_race_names;
  saved_kinds = object_kind_array;
  // Entry 0 is left blank, because race 0 marks an empty monster slot.
  races.assign(RACE_COUNT, monster_race{});
  races[RACE_ORC] = make_race('o', 5, 0, 0);
  races[RACE_UNIQUE] = make_race('P', 10, RF1_UNIQUE, 0);
  races[RACE_QUESTOR] = make_race('P', 20, RF1_UNIQUE | RF1_QUESTOR, 0);
  races[RACE_BREEDER] = make_race('w', 1, 0, RF2_MULTIPLY);
  races[RACE_GHOST] = make_race('G', 8, RF1_UNIQUE, RF2_PLAYER_GHOST);
  races[RACE_WEIRD] = make_race('v', 3, 0, RF2_WEIRD_MIND | RF2_SMART);
  races[RACE_EMPTY] = make_race('g', 3, 0, RF2_EMPTY_MIND);
  races[RACE_COLD] = make_race('R', 3, 0, RF2_COLD_BLOOD);
  races[RACE_INVISIBLE] = make_race('G', 3, 0, RF2_INVISIBLE);
  races[RACE_LIGHT] = make_race('h', 3, 0, RF2_HAS_LITE);
  races[RACE_MULTI] = make_race('v', 3, RF1_ATTR_MULTI, 0);
  races[RACE_DEEP] = make_race('o', 30, 0, 0);
  // The global points into the vector's storage, so a test may edit entries of races but must not
  // resize it.
  monster_race_array = races.data();
  monster_race_names = race_names;

  kinds.assign(KIND_COUNT, object_kind{});
  kinds[KIND_POTION].tval = TVAL_POTION;
  kinds[KIND_POTION].cost = 20;
  kinds[KIND_POTION].weight = 4;
  kinds[KIND_GOLD].tval = TVAL_GOLD;
  kinds[KIND_GOLD].sval = 3;
  object_kind_array = kinds.data();

  limits.monster_race_count = RACE_COUNT;
  limits.object_kind_count = KIND_COUNT;
  limits.monster_list_size = 32;
  limits.object_list_size = 64;
  saved_limits = game_limits;
  // From here a later write to limits, such as a test's quest_count, takes effect at once through
  // the pointer.
  game_limits = &limits;

  make_walled_floor_level(LEVEL_HEIGHT, LEVEL_WIDTH, 0);
  put_player_at_grid(10, 20);

  reset_small_world_links(RACE_COUNT);
  init_object_list();
  init_monster_list();
  ghost_bones_number = 0;
  multi_hued_monster_present = false;

  open_small_world_screen(&screen, &saved_term);
}

// Undoes SetUp roughly in reverse: the lists are released while the test's tables and limits are
// still installed, and only then do the saved pointers return.
void MonsterWorld::TearDown() {
  close_small_world_screen(&screen, saved_term);
  free_monster_list();
  free_object_list();
  release_small_world_links();
  monster_race_array = saved_races;
  monster_race_names = saved_race_names;
  object_kind_array = saved_kinds;
  game_limits = saved_limits;
  level_ready = 0;
  level_feeling = 0;
  clear_level_grids();
}

// Every monster gets 10 hit points whatever its race's dice, which lets tests count damage
// exactly. It starts unseen; callers set visible themselves.
int MonsterWorld::add(int race, int y, int x) {
  monster_record record{};
  record.race = static_cast<int16_t>(race);
  record.hp = record.max_hp = 10;
  record.speed = 110;
  return install_monster_record(y, x, &record);
}

int MonsterWorld::place_object(int kind, int y, int x) {
  int index = take_free_object_slot();
  if (index == 0) return 0;
  object_record *o = &object_list[index];
  init_object_from_kind(o, kind);
  o->row = static_cast<uint8_t>(y);
  o->col = static_cast<uint8_t>(x);
  // The new object becomes the head of the pile, so the old head has to be read before the grid is
  // overwritten.
  o->next = grid_object[y][x];
  grid_object[y][x] = static_cast<int16_t>(index);
  return index;
}

std::vector<int> MonsterWorld::carried(int m) {
  std::vector<int> out;
  // The size limit ends the walk if a broken chain loops back on itself, so a test fails instead
  // of hanging.
  for (int i = monster_list[m].first_carried; i != 0 && out.size() <= static_cast<size_t>(object_list_size);
       i = object_list[i].next)
    out.push_back(i);
  return out;
}

// Recounts everything from the records and compares it with the kept counters, checking the links
// both ways: each live slot is named by its grid, and each grid's positive number names a live
// slot.
void MonsterWorld::expect_list_consistent() {
  int live = 0, breeders = 0;
  std::vector<int> alive(RACE_COUNT, 0);
  for (int m = 1; m < monster_list_size; m++) {
    const monster_record &monster = monster_list[m];
    if (monster.race == 0) continue;
    live++;
    alive[monster.race]++;
    if (monster_race_array[monster.race].flags[1] & RF2_MULTIPLY) breeders++;
    EXPECT_LT(m, monster_list_high_water) << "slot " << m << " past the mark";
    EXPECT_EQ(grid_monster[monster.row][monster.col], m) << "slot " << m;
    for (int i : carried(m)) EXPECT_EQ(object_list[i].carrier, m) << "object " << i << " of slot " << m;
  }
  for (int y = 0; y < MAX_LEVEL_HEIGHT; y++) {
    for (int x = 0; x < MAX_LEVEL_WIDTH; x++) {
      int m = grid_monster[y][x];
      if (m > 0) {
        EXPECT_NE(monster_list[m].race, 0) << "grid " << y << "," << x << " names empty slot " << m;
      }
    }
  }
  EXPECT_EQ(live, live_monster_count);
  EXPECT_EQ(breeders, breeder_count);
  for (int r = 1; r < RACE_COUNT; r++) EXPECT_EQ(alive[r], monster_race_array[r].alive_count) << "race " << r;
}

std::vector<std::string> MonsterWorld::messages() { return all_logged_messages(); }
