// Level generation: properties of many generated levels, the feeling and its refusals, the
// small-level option, stairs on special levels, overflow retries, vaults and starbursts.
#include <array>

#include "data/allocation.h"
#include "dungeon/rooms.h"
#include "dungeon/town.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "generation_fixture.h"
#include "data/player_records.h"
#include "objects/random_artifacts.h"
#include "support/random.h"
#include "testing/random_sequence.h"
#include "testing/support_hooks.h"

namespace {

// The messages logged since the log was last cleared, oldest first (a repeat counts once
// per repetition).
std::vector<std::string> logged_messages() {
  std::vector<std::string> texts;
  for (int age = message_count() - 1; age >= 0; age--) {
    std::string text = message_text(age);
    int repeats = 1;
    size_t mark = text.rfind(" <");
    if (mark != std::string::npos && text.back() == '>') {
      repeats = std::atoi(text.c_str() + mark + 2);
      text.resize(mark);
    }
    for (int i = 0; i < repeats; i++) texts.push_back(text);
  }
  return texts;
}

void clear_messages() {
  free_message_log();
  init_message_log();
}

// While it lives, the allocation tables are empty and every artifact counts as made:
// placement finds no kind, no artifact and no race, so nothing it places adds to the level's
// rating.
class nothing_to_place {
 public:
  nothing_to_place() : kinds(object_alloc_count), races(monster_alloc_count) {
    object_alloc_count = 0;
    monster_alloc_count = 0;
    for (int i = 0; i < game_limits->artifact_count; i++) {
      made.push_back(artifact_array[i].created);
      artifact_array[i].created = 1;
    }
  }
  ~nothing_to_place() {
    object_alloc_count = kinds;
    monster_alloc_count = races;
    for (size_t i = 0; i < made.size(); i++) artifact_array[i].created = made[i];
  }

 private:
  uint16_t kinds, races;
  std::vector<uint8_t> made;
};

// What the object list holds, wherever each object lies: the quest artifacts, and the
// objects vault guardians carry off.
int listed_quest_items() {
  int count = 0;
  for (int i = 1; i < object_list_high_water; i++)
    count += object_list[i].kind && (object_list[i].state & OBJECT_STATE_QUEST_ITEM);
  return count;
}
int listed_guardian_loot() {
  int count = 0;
  for (int i = 1; i < object_list_high_water; i++) {
    const object_record &o = object_list[i];
    count += o.kind && o.carrier && (o.state & OBJECT_STATE_VAULT_GUARDIAN);
  }
  return count;
}

class Generation : public PlacingTest {
 protected:
  test_vault_data vaults;
  void SetUp() override {
    PlacingTest::SetUp();
    vaults.install();
    // Messages are logged once the game has started.
    *interface_links.game_started = 1;
    clear_messages();
  }
  void TearDown() override {
    vaults.remove();
    *interface_links.game_started = 0;
    PlacingTest::TearDown();
  }
  void generate(uint32_t seed, int level_number) {
    random_quick_mode = false;
    random_index = 0;
    start_random_sequence(seed);
    player->level_number = (int16_t)level_number;
    player->max_level_number = (int16_t)level_number;
    player->char_level = 10;
    generate_new_level();
  }
};

TEST_F(Generation, ThousandLevelsAreSoundAndRepeatable) {
  // The vaults of the shipped vault file.
  vaults.remove();
  static uint8_t terrain_copy[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
  static uint16_t info_copy[MAX_LEVEL_HEIGHT][GRID_INFO_ROW];
  int small_levels = 0, vault_levels = 0, monsters = 0, objects = 0;
  for (uint32_t seed = 1; seed <= 1000; seed++) {
    int level_number = 1 + (int)(seed % 12);
    // A level to be made again starts both times from empty lists and the same records.
    std::optional<placed_records_snapshot> before;
    if (seed % 10 == 0) {
      clear_lists();
      before.emplace();
    }
    generate(seed, level_number);
    ASSERT_TRUE(level_ready);
    std::string problem = check_generated_level();
    ASSERT_EQ(problem, "") << "seed " << seed << " level " << level_number;
    if (player->level_height < MAX_LEVEL_HEIGHT || player->level_width < MAX_LEVEL_WIDTH) small_levels++;
    bool vault = false;
    for (int y = 0; y < player->level_height; y++)
      for (int x = 0; x < player->level_width; x++)
        if (grid_info[y][x] & GRID_VAULT) vault = true;
    vault_levels += vault;
    monsters += live_monster_count;
    objects += live_object_count;
    if (seed % 10 == 0) {
      std::memcpy(terrain_copy, grid_terrain, sizeof terrain_copy);
      std::memcpy(info_copy, grid_info, sizeof info_copy);
      int row = player->row, col = player->col;
      int monsters_on_level = live_monster_count, objects_on_level = live_object_count;
      clear_lists();
      before.reset();
      generate(seed, level_number);
      ASSERT_EQ(std::memcmp(terrain_copy, grid_terrain, sizeof terrain_copy), 0) << seed;
      ASSERT_EQ(std::memcmp(info_copy, grid_info, sizeof info_copy), 0) << seed;
      ASSERT_EQ(row, player->row);
      ASSERT_EQ(col, player->col);
      ASSERT_EQ(monsters_on_level, live_monster_count) << seed;
      ASSERT_EQ(objects_on_level, live_object_count) << seed;
    }
  }
  // Both kinds of level and some vaults turn up, with monsters and objects on them.
  EXPECT_GT(small_levels, 30);
  EXPECT_GT(vault_levels, 30);
  EXPECT_GT(monsters, 1000 * 10);
  EXPECT_GT(objects, 1000 * 10);
}

TEST_F(Generation, FeelingAndAutoScum) {
  struct {
    int feeling, depth;
    bool refused;
  } cases[] = {{10, 1, true},  {9, 1, false}, {9, 5, true},  {8, 9, false}, {8, 13, true},
               {7, 13, false}, {7, 21, true}, {6, 37, false}, {6, 41, true}, {11, 41, false},
               {1, 41, false}, {0, 0, false}};
  for (const auto &c : cases)
    EXPECT_EQ(level_feeling_refused_by_auto_scum(c.feeling, c.depth), c.refused)
        << c.feeling << " at " << c.depth;

  // With auto_scum on, a level at depth 9 is never accepted with feeling 9 or 10 unless it
  // gave up after 100 levels.
  set_option(OPT_AUTO_SCUM, 1);
  set_option(OPT_CHEAT_ROOM, 1);
  for (uint32_t seed = 1; seed <= 5; seed++) {
    clear_messages();
    generate(seed, 3);
    int dull = 0;
    for (const std::string &m : logged_messages()) dull += m == "生成やり直し(退屈な階)";
    if (dull < 100) {
      EXPECT_LT(level_feeling, 9) << seed;
    }
  }
}

TEST_F(Generation, SmallLevelOptionAndRating) {
  vaults.install(false);  // no vault adds to the rating, nor anything placed
  nothing_to_place nothing;
  set_option(OPT_ADULT_FORCE_SMALL_LEV, 1);
  for (uint32_t seed = 1; seed <= 40; seed++) {
    generate(seed, 2);
    EXPECT_TRUE(player->level_height < MAX_LEVEL_HEIGHT || player->level_width < MAX_LEVEL_WIDTH);
    EXPECT_EQ(level_rating, 0);
    EXPECT_EQ(check_generated_level(), "");
  }
  // Without the option a small level adds 10 or 15.
  set_option(OPT_ADULT_FORCE_SMALL_LEV, 0);
  int seen_small = 0;
  for (uint32_t seed = 1; seed <= 80; seed++) {
    generate(seed, 2);
    bool small = player->level_height < MAX_LEVEL_HEIGHT || player->level_width < MAX_LEVEL_WIDTH;
    if (small) {
      seen_small++;
      EXPECT_TRUE(level_rating == 10 || level_rating == 15) << level_rating;
    } else {
      EXPECT_EQ(level_rating, 0);
    }
  }
  EXPECT_GT(seen_small, 0);
}

// While it lives, the quest records are these: one quest of a type waiting on a level number.
class quest_on_level {
 public:
  quest_on_level(int level_number, int type) : saved_limits(game_limits), saved_quests(quest_array) {
    limits = game_limits ? *game_limits : limits_record{};
    limits.quest_count = 2;
    quests[1].type = static_cast<uint8_t>(type);
    quests[1].level = quests[1].active_level = static_cast<uint8_t>(level_number);
    game_limits = &limits;
    quest_array = quests;
  }
  ~quest_on_level() {
    game_limits = saved_limits;
    quest_array = saved_quests;
  }

 private:
  limits_record limits{};
  limits_record *saved_limits;
  quest_record quests[2]{};
  quest_record *saved_quests;
};

TEST_F(Generation, DeepestAndFixedQuestLevelsHaveUpStairsOnly) {
  quest_on_level fixed_quest(5, QUEST_TYPE_KILL_RACE);
  for (int level_number : {5, 12}) {
    for (uint32_t seed = 1; seed <= 15; seed++) {
      generate(seed, level_number);
      for (int y = 0; y < player->level_height; y++)
        for (int x = 0; x < player->level_width; x++) {
          int code = grid_terrain[y][x];
          ASSERT_TRUE(code != TERRAIN_DOWN_STAIRCASE && code != TERRAIN_DOWN_SHAFT) << level_number;
        }
    }
  }
}

// The messages of the accepted level: those after the last retry.
std::vector<std::string> accepted_level_messages() {
  std::vector<std::string> all = logged_messages(), kept;
  for (const std::string &m : all) {
    if (m.rfind("生成やり直し", 0) == 0) kept.clear();
    else kept.push_back(m);
  }
  return kept;
}

TEST_F(Generation, GreaterVaultsOnlyDeepAndOncePerLevel) {
  vaults.remove();
  ASSERT_TRUE(shipped_level_data::load());
  set_option(OPT_CHEAT_ROOM, true);
  int deep_vaults = 0;
  // Greater vaults are rare (a few in a thousand levels at depth 33).
  for (uint32_t seed = 1; seed <= 800; seed++) {
    int level_number = seed % 4 == 0 ? 2 : 9;  // depths 5 and 33
    clear_messages();
    generate(seed, level_number);
    int greater = 0;
    for (const std::string &m : accepted_level_messages()) greater += m.rfind("巨大な地下室(", 0) == 0;
    if (level_number == 2) {
      EXPECT_EQ(greater, 0) << seed;
    }
    EXPECT_LE(greater, 1) << seed;
    deep_vaults += greater;
  }
  EXPECT_GT(deep_vaults, 0);
}

TEST_F(Generation, AQuestVaultIsBuiltBeforeAnyOtherRoom) {
  quest_on_level vault_quest(3, QUEST_TYPE_VAULT_ITEM);
  ASSERT_TRUE(make_quest_artifact_record(3));
  set_option(OPT_CHEAT_ROOM, true);
  for (uint32_t seed = 1; seed <= 20; seed++) {
    clear_messages();
    generate(seed, 3);
    EXPECT_EQ(check_generated_level(), "");
    // A small level whose first room is the quest vault, holding the one quest artifact.
    EXPECT_TRUE(player->level_height < MAX_LEVEL_HEIGHT || player->level_width < MAX_LEVEL_WIDTH);
    std::vector<std::string> messages = accepted_level_messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0].rfind("'小さな'", 0), 0u) << messages[0];
    EXPECT_EQ(messages[1], "巨大な地下室(Quest test)");
    EXPECT_EQ(listed_quest_items(), 1) << seed;
  }
}

// Levels at depth 13 fill a monster list of this size now and then.
constexpr int OVERFLOWING_MONSTER_LIST = 80;

TEST_F(Generation, OverflowIsRetriedAndAlwaysReported) {
  // A monster list that some levels at this depth fill and others do not.
  use_lists(OVERFLOWING_MONSTER_LIST, game_limits->object_list_size);
  int retried = 0;
  for (uint32_t seed = 1; seed <= 10; seed++) {
    clear_messages();
    generate(seed, 4);
    std::vector<std::string> messages = logged_messages();
    retried += !messages.empty();
    for (const std::string &m : messages) EXPECT_EQ(m, "生成やり直し(モンスターが多すぎる)") << seed;
    EXPECT_LT(monster_list_high_water, monster_list_size) << seed;
    EXPECT_EQ(check_generated_level(), "") << seed;
  }
  EXPECT_GT(retried, 0);
  EXPECT_LT(retried, 10);
}

// Lists too small for any level (limits.txt sizes them) end the game naming that file.
TEST_F(Generation, ListsThatNeverHoldALevelNameTheLimitsFile) {
  use_lists(game_limits->monster_list_size, 1);  // the high-water mark starts at the size
  report_capture capture;
  EXPECT_THROW(generate(3, 0), reported_quit);
  EXPECT_EQ(capture.last_quit, "ダンジョンを生成できません。データ・ファイルを確認してください。\n'limits.txt'ファイルにエラー。");
}

class VaultStamp : public Generation {
 protected:
  void SetUp() override {
    Generation::SetUp();
    fresh_level();
    player->level_number = 3;
    monster_generation_level = object_generation_level = 5;
    level_rating = 0;
    special_level_flag = 0;
  }
  // An open level with nothing on it.
  void fresh_level() {
    clear_lists();
    open_level(40, 60);
  }
};

TEST_F(VaultStamp, QuestVaultGivesOneArtifactAndGuardsCarryTreasure) {
  ASSERT_TRUE(make_quest_artifact_record(3));
  random_quick_mode = true;
  random_quick_value = 99;
  for (int round = 0; round < 50; round++) {
    fresh_level();
    ASSERT_TRUE(build_quest_vault(20, 30));
    EXPECT_EQ(listed_quest_items(), 1);
    // Every 'Q' has a guardian, who carries away what lies there: the artifact on one of
    // them, a good object on the other.
    EXPECT_EQ(listed_guardian_loot(), 2) << round;
  }
  // The template's grids are vault and room grids; its walls are in place.
  int vault_grids = 0;
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 60; x++)
      if (has(y, x, GRID_VAULT)) {
        vault_grids++;
        EXPECT_TRUE(has(y, x, GRID_ROOM));
      }
  EXPECT_EQ(vault_grids, 4 * 9);
  EXPECT_EQ(grid_terrain[18][26], TERRAIN_OUTER_WALL);  // top-left corner of the template
}

TEST_F(VaultStamp, GreaterVaultSealsItsInteriorAndNamesTheRoom) {
  nothing_to_place nothing;  // only the template rates the level
  random_quick_mode = true;
  random_quick_value = 4;
  ASSERT_TRUE(build_greater_vault(20, 30));
  EXPECT_STREQ(notable_room_name, "Greater test");
  // The template spans rows 15-24 and columns 20-40. Inside the inner walls it is sealed;
  // the open ring just inside the outer wall is not.
  EXPECT_TRUE(has(19, 25, GRID_SEALED) || has(20, 25, GRID_SEALED));
  EXPECT_FALSE(has(16, 21, GRID_SEALED));
  EXPECT_TRUE(special_level_flag);
  EXPECT_EQ(level_rating, 30);
  // A template that would leave the level is not built.
  open_level(12, 40);
  level_rating = 0;
  EXPECT_FALSE(build_greater_vault(5, 20));
  EXPECT_EQ(level_rating, 0);
}

TEST_F(VaultStamp, StarburstsLeaveVaultsMonstersAndObjectsAlone) {
  for (int y = 1; y < 39; y++)
    for (int x = 1; x < 59; x++) set_grid_terrain(y, x, TERRAIN_GRANITE);
  set_grid_terrain(20, 30, TERRAIN_INNER_WALL);
  set_grid_terrain(21, 30, TERRAIN_INNER_WALL);
  set_grid_terrain(20, 31, TERRAIN_INNER_WALL);
  grid_info[20][30] |= GRID_VAULT;
  grid_monster[21][30] = 5;
  grid_object[20][31] = 6;
  random_quick_mode = true;
  random_quick_value = 8;
  ASSERT_TRUE(fill_starburst_area(10, 15, 30, 45, true, TERRAIN_FLOOR, false));
  EXPECT_EQ(grid_terrain[20][30], TERRAIN_INNER_WALL);
  EXPECT_EQ(grid_terrain[21][30], TERRAIN_INNER_WALL);
  EXPECT_EQ(grid_terrain[20][31], TERRAIN_INNER_WALL);
  EXPECT_EQ(grid_terrain[20][29], TERRAIN_FLOOR);
  // Floor is walled in with outer wall, all of it part of the room.
  for (int y = 1; y < 39; y++)
    for (int x = 1; x < 59; x++)
      if (grid_terrain[y][x] == TERRAIN_FLOOR)
        for (int dy = -1; dy <= 1; dy++)
          for (int dx = -1; dx <= 1; dx++) {
            EXPECT_NE(grid_terrain[y + dy][x + dx], TERRAIN_GRANITE);
            EXPECT_TRUE(has(y + dy, x + dx, GRID_ROOM));
          }
  EXPECT_FALSE(fill_starburst_area(0, 0, 2, 50, true, TERRAIN_FLOOR, false));  // too flat
}

TEST_F(VaultStamp, ShallowSimpleRoomsAreLit) {
  player->level_number = 1;
  for (int round = 0; round < 30; round++) {
    fresh_level();
    build_simple_room(20, 30);
    for (int y = 0; y < 40; y++)
      for (int x = 0; x < 60; x++)
        if (has(y, x, GRID_ROOM)) {
          ASSERT_TRUE(has(y, x, GRID_GLOW));
        }
  }
}

TEST(ArcAngles, TableValues) {
  const int top_row[8] = {68, 67, 66, 65, 64, 63, 62, 62};
  for (int i = 0; i < 8; i++) EXPECT_EQ(arc_angle_at(-20, -20 + i), top_row[i]) << i;
  EXPECT_EQ(arc_angle_at(0, 5), 0);
  EXPECT_EQ(arc_angle_at(-5, 0), 45);
  EXPECT_EQ(arc_angle_at(0, -5), 90);
  EXPECT_EQ(arc_angle_at(5, 0), 135);
  EXPECT_EQ(arc_angle_at(0, 0), 255);
  EXPECT_EQ(arc_angle_at(1, 20), 179);
}

}  // namespace

namespace {

class Town : public PlacingTest {
 protected:
  // The town from a state of the main generator; where its townspeople stand, with their
  // races.
  std::vector<std::array<int, 3>> visit(uint32_t main_seed) {
    player->level_number = 0;
    random_quick_mode = false;
    random_index = 0;
    start_random_sequence(main_seed);
    generate_new_level();
    std::vector<std::array<int, 3>> people;
    for (int m = 1; m < monster_list_high_water; m++)
      if (monster_list[m].race) people.push_back({monster_list[m].row, monster_list[m].col, monster_list[m].race});
    return people;
  }
};

TEST_F(Town, LayoutFromTheSeedWithEveryShopReachable) {
  static uint8_t terrain_copy[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
  int new_faces = 0;
  for (uint32_t seed : {1u, 77u, 123456u, 0xFFFFFFu}) {
    town_seed = seed;
    // The layout comes from the town's seed alone; the townspeople from the main generator,
    // so that they differ between visits.
    std::vector<std::array<int, 3>> earlier = visit(10);
    std::memcpy(terrain_copy, grid_terrain, sizeof terrain_copy);
    std::vector<std::array<int, 3>> people = visit(9);
    EXPECT_FALSE(random_quick_mode);
    EXPECT_EQ(std::memcmp(terrain_copy, grid_terrain, sizeof terrain_copy), 0) << seed;
    EXPECT_FALSE(people.empty());
    new_faces += people != earlier;
    EXPECT_EQ(level_feeling, 0);
    EXPECT_EQ(grid_terrain[player->row][player->col], TERRAIN_DOWN_STAIRCASE);

    // Each store's entrance exactly once, each reachable on foot from the staircase.
    int entrances[9] = {};
    std::vector<uint8_t> reached(TOWN_HEIGHT * TOWN_WIDTH, 0);
    std::deque<std::pair<int, int>> queue{{player->row, player->col}};
    reached[player->row * TOWN_WIDTH + player->col] = 1;
    while (!queue.empty()) {
      auto [y, x] = queue.front();
      queue.pop_front();
      int code = grid_terrain[y][x];
      if (code >= TERRAIN_SHOP_FIRST && code <= TERRAIN_SHOP_LAST) continue;  // entered, not crossed
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
          int ny = y + dy, nx = x + dx;
          if (!grid_in_bounds(ny, nx) || reached[ny * TOWN_WIDTH + nx] || (grid_info[ny][nx] & GRID_WALL))
            continue;
          reached[ny * TOWN_WIDTH + nx] = 1;
          queue.push_back({ny, nx});
        }
    }
    for (int y = 0; y < TOWN_HEIGHT; y++)
      for (int x = 0; x < TOWN_WIDTH; x++) {
        int code = grid_terrain[y][x];
        if (code >= TERRAIN_SHOP_FIRST && code <= TERRAIN_SHOP_LAST) {
          entrances[code - TERRAIN_SHOP_FIRST]++;
          EXPECT_TRUE(reached[y * TOWN_WIDTH + x]) << "store " << code - TERRAIN_SHOP_FIRST;
        }
      }
    for (int s = 0; s < 9; s++) EXPECT_EQ(entrances[s], 1) << "store " << s << " seed " << seed;
  }
  EXPECT_GT(new_faces, 0);
}

}  // namespace
