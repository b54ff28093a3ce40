// Monster themes, monster rooms, nests and themed levels on the whole game's start-up (the
// shipped races, the real placement): which races a theme admits, the thinning score, rooms
// and nests laid out and filled from one theme, strongholds whose every monster is the
// quest's, and a thousand generated levels on which every monster stands where it may.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "commands/message_commands.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/monster_rooms.h"
#include "dungeon/monster_themes.h"
#include "dungeon/rooms.h"
#include "game/game_state.h"
#include "monsters/monster.h"
#include "monsters/monster_name.h"
#include "monsters/race_select.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/random_sequence.h"
#include "testing/world/game_world.h"

namespace {

// A whole game whose guild quest slot, race records and theme state each test may change;
// all are put back afterwards.
class MonsterThemes : public game_world {
 protected:
  // The base SetUp must run first, since the snapshots are copies of the game it starts. The race
  // snapshot covers index 0 up to monster_race_count and is taken before the loop below resets the
  // counts, so TearDown brings back the shipped values and not the test's.
  void SetUp() override {
    game_world::SetUp();
    saved_guild_quest = quest_array[0];
    saved_races.assign(monster_race_array, monster_race_array + game_limits->monster_race_count);
    saved_mask = dragon_theme_breath_mask;
    // Starts each race, from 1 up, with nobody alive and a known limit: 1 for a unique, 100 for
    // others. The score test reads its results against these limits, and check_monsters compares
    // the counts with them.
    for (int race = 1; race < game_limits->monster_race_count; race++) {
      monster_race &r = monster_race_array[race];
      r.alive_count = 0;
      r.max_alive = (r.flags[0] & RF1_UNIQUE) ? 1 : 100;
    }
    memory->recording = false;
    level_ready = 0;
  }
  // The hook is cleared before the allocation is refreshed, so no theme's filter carries over into
  // the next test. The quest slot and the races are copied back last, after the base TearDown, so
  // nothing done there can overwrite them.
  void TearDown() override {
    race_filter_hook = nullptr;
    apply_race_filter_to_allocation();
    theme_allows_uniques = 1;
    dragon_theme_breath_mask = saved_mask;
    store_stock_bonus_counter = 0;
    game_world::TearDown();
    quest_array[0] = saved_guild_quest;
    std::copy(saved_races.begin(), saved_races.end(), monster_race_array);
  }

  // The guild quest waits on the current level with a type and a theme.
  static void guild_quest_here(int type, int theme) {
    // The slot is emptied first, so kill counts left by an earlier quest are gone. The caller must
    // have set player->level_number already, because both the quest's level and its active level
    // are taken from it here.
    quest_record &q = quest_array[0];
    q = quest_record{};
    q.type = static_cast<uint8_t>(type);
    q.sub_type = static_cast<uint8_t>(theme);
    q.level = q.active_level = static_cast<uint8_t>(player->level_number);
  }

  // An open floor for a room centred at (6, 17), inside a permanent edge.
  static void open_floor_for_room() {
    // 13 rows by 35 columns make (6, 17) the exact middle. A room reaching 5 rows and 12 columns
    // from there covers rows 1 to 11 and columns 5 to 29, so it fits inside the edge, and the
    // player at (1, 1) stays out of it.
    std::vector<std::string> rows(13, std::string(35, '.'));
    rows.front() = rows.back() = std::string(35, 'X');
    for (std::string &row : rows) row.front() = row.back() = 'X';
    rows[1][1] = '@';
    draw_level(rows);
    level_ready = 0;
  }

  quest_record saved_guild_quest{};
  std::vector<monster_race> saved_races;
  int32_t saved_mask = 0;
};

// The leading space lets the text be joined straight onto the end of a message.
std::string at(int y, int x) { return " at " + std::to_string(y) + "," + std::to_string(x); }

// Slot 0 is skipped, because a 0 in grid_monster means that no monster stands there. The pointers
// lead into monster_list itself, so use them before the level is generated again.
std::vector<const monster_record *> live_monster_records() {
  std::vector<const monster_record *> out;
  for (int m = 1; m < monster_list_high_water; m++)
    if (live_monster(m)) out.push_back(&monster_list[m]);
  return out;
}

// One race slot is rewritten for each case and offered to each theme's filter in turn. The set of
// themes that took it must match exactly, so a filter that admits too much fails just as one that
// admits too little.
TEST_F(MonsterThemes, FiltersAdmitTheirSymbolsFlagsAndExactBreaths) {
  struct race_case {
    char symbol;
    uint32_t flags1, flags2, flags3, innate;
    bool uniques_allowed;
    std::set<int> themes;
  };
  // The five breaths together make a case of their own: a 'D' with all of them is admitted by
  // theme 13, while one with acid alone goes to theme 8 instead.
  const uint32_t five = RF4_BRTH_ACID | RF4_BRTH_ELEC | RF4_BRTH_FIRE | RF4_BRTH_COLD | RF4_BRTH_POIS;
  // The breath cases show that a colour filter wants exactly its own breaths. A 'd' with fire
  // passes 7, 9 and 14; adding cold drops 9, though fire is still there. Symbols count beside
  // flags too: 'y' and 'Q' both carry RF3_ANIMAL, yet only 'y' passes 17 and 18. The two 'o' cases
  // with RF1_UNIQUE differ only in uniques_allowed, and that alone empties the set.
  const std::vector<race_case> cases = {
      {'$', 0, 0, 0, 0, true, {0}},
      {'o', 0, 0, 0, 0, true, {1, 17, 23}},
      {'o', RF1_UNIQUE, 0, 0, 0, true, {1, 17, 23}},
      {'o', RF1_UNIQUE, 0, 0, 0, false, {}},
      {'o', 0, RF2_PLAYER_GHOST, 0, 0, true, {}},
      {'T', 0, 0, 0, 0, true, {2, 23}},
      {'d', 0, 0, 0, RF4_BRTH_FIRE, true, {7, 9, 14}},
      {'d', 0, 0, 0, RF4_BRTH_FIRE | RF4_BRTH_COLD, true, {7, 14}},
      {'D', 0, 0, 0, RF4_BRTH_ACID, true, {8, 14, 15}},
      {'D', 0, 0, 0, five, true, {13, 14, 15}},
      {'D', 0, 0, 0, 0, true, {14, 15}},
      {',', 0, 0, 0, 0, true, {16}},
      {'y', 0, 0, RF3_ANIMAL, 0, true, {17, 18}},
      {'Q', 0, 0, RF3_ANIMAL, 0, true, {}},
      {'h', 0, 0, 0, 0, true, {19}},
      {'u', 0, 0, 0, 0, true, {20, 21}},
      {'U', 0, 0, 0, 0, true, {21, 22}},
      {'z', 0, 0, RF3_UNDEAD, 0, true, {24}},
  };
  const int race = 1;
  for (const race_case &c : cases) {
    monster_race &r = monster_race_array[race];
    r.default_char = static_cast<uint8_t>(c.symbol);
    r.flags[0] = c.flags1;
    r.flags[1] = c.flags2;
    r.flags[2] = c.flags3;
    r.spell_flags[0] = c.innate;
    theme_allows_uniques = c.uniques_allowed;
    std::set<int> admitted;
    for (int theme = 0; theme < MONSTER_THEME_COUNT; theme++) {
      // Selecting comes first because it installs race_filter_hook, and for a colour theme the
      // breath mask as well. The hook called on the next line works from that shared state.
      select_monster_theme_filter(theme);
      if (race_filter_hook(race)) admitted.insert(theme);
    }
    EXPECT_EQ(admitted, c.themes) << c.symbol << " innate " << c.innate << " flags " << c.flags1 << "/" << c.flags3;
  }
  // Installing a colour theme leaves its breaths as the mask.
  select_monster_theme_filter(THEME_COLD_DRAGON);
  EXPECT_EQ(dragon_theme_breath_mask, static_cast<int32_t>(RF4_BRTH_COLD));
  // A theme that is not tied to one colour leaves the mask as it was, so the cold breath from the
  // selection above is still there. The mask therefore means something only after a colour theme
  // has been selected.
  select_monster_theme_filter(THEME_DRAGON);
  EXPECT_EQ(dragon_theme_breath_mask, static_cast<int32_t>(RF4_BRTH_COLD));
}

// Feeds one race slot through theme_monster_score with a typical power of 1000 and checks both
// sides of each limit, so a comparison that is off by one shows up.
TEST_F(MonsterThemes, ScoreThinsRacesByDepthAndPower) {
  player->level_number = 5;  // danger depth 17
  ASSERT_EQ(level_number_to_depth(5), 17);
  struct score_case {
    int level, power;
    bool unique;
    int score;
  };
  // At depth 17 the levels 12 to 20 earn the whole limit of 100. Level 21 earns half, or nothing
  // once its power passes 1000. Level 11 depends on power: below a twentieth of typical (49) it
  // earns 0, from 50 to 99 it earns 15, and from a tenth (100) it earns 50.
  const score_case cases[] = {
      {30, 5000, true, 1},    // a unique: its limit, whatever its power
      {21, 1001, false, 0},   // deeper than the depth + 3 and stronger than typical
      {21, 1000, false, 50},  // deeper, but no stronger
      {20, 99999, false, 100},
      {12, 1, false, 100},    // down to the depth - 5: its whole limit
      {11, 49, false, 0},     // shallower: by its share of the typical power
      {11, 50, false, 15},
      {11, 99, false, 15},
      {11, 100, false, 50},
  };
  const int race = 1;
  for (const score_case &c : cases) {
    monster_race &r = monster_race_array[race];
    r.level = static_cast<uint8_t>(c.level);
    r.power = c.power;
    r.flags[0] = c.unique ? RF1_UNIQUE : 0;
    // With a limit of 100 the score reads as a percentage, while a unique's limit of 1 is also its
    // expected score.
    r.max_alive = c.unique ? 1 : 100;
    EXPECT_EQ(theme_monster_score(race, 1000), c.score) << c.level << " " << c.power;
  }
}

// Draws 200 themes of each kind at each depth from 1 to 15, 3000 per kind, from a fixed random
// seed. The sets must be equal, so a deeper theme turning up fails, and so does a shallow one that
// is never drawn.
TEST_F(MonsterThemes, ShallowDepthsChooseOnlyTheShallowThemes) {
  start_random_sequence(11);
  std::set<int> rooms, nests, levels;
  for (int depth = 1; depth <= 15; depth++) {
    for (int i = 0; i < 200; i++) {
      rooms.insert(pick_monster_room_theme(depth));
      nests.insert(pick_monster_nest_theme(depth));
      levels.insert(pick_themed_level_theme(depth));
    }
  }
  EXPECT_EQ(rooms, (std::set<int>{THEME_CREEPING_COIN, THEME_JELLY, THEME_LESSER_CAVE_DWELLER}));
  EXPECT_EQ(nests, (std::set<int>{THEME_CREEPING_COIN, THEME_ORC}));
  EXPECT_EQ(levels, (std::set<int>{THEME_CREEPING_COIN, THEME_ORC, THEME_LESSER_CAVE_DWELLER, THEME_MINOR_DEMON}));
}

// Builds the same room for two themes and checks it grid by grid, along with the quest's counts
// and the shared theme state the builder has to put back.
TEST_F(MonsterThemes, QuestRoomIsPackedWithItsThemeAwakeAndAllTheQuests) {
  struct room_case {
    int level_number, theme;
    char symbol;
  };
  for (const room_case &c : {room_case{2, THEME_CREEPING_COIN, '$'}, room_case{4, THEME_ORC, 'o'}}) {
    SCOPED_TRACE(c.theme);
    start_random_sequence(5);
    player->level_number = static_cast<int16_t>(c.level_number);
    open_floor_for_room();
    // The glow is taken off the whole floor first, so that any glow found in the room afterwards
    // could only come from the builder.
    for (int row = 0; row < player->level_height; row++)
      for (int col = 0; col < player->level_width; col++) grid_info[row][col] &= ~GRID_GLOW;
    guild_quest_here(QUEST_TYPE_CLEAR_ROOM, c.theme);
    // A stale kill count is planted so that the check for 0 below proves the builder resets it.
    // The rating is zeroed for the same reason: the 10 or more found later is the room's own
    // share.
    quest_array[0].killed = 3;
    level_rating = 0;
    const int y = 6, x = 17;
    build_monster_room(y, x);

    EXPECT_GE(level_rating, 10);
    // The builder changes these globals to pick its races. If it left them changed, later
    // placement on the level would still be limited to the theme.
    EXPECT_EQ(theme_allows_uniques, 1);
    EXPECT_EQ(race_filter_hook, nullptr);
    int placed = 0;
    for (int row = y - 5; row <= y + 5; row++) {
      for (int col = x - 12; col <= x + 12; col++) {
        // The room is 11 by 25 grids, and the inner chamber is the 5 by 19 in its middle. The
        // vault mark and the monsters must match that chamber exactly, neither missing inside nor
        // spilling outside.
        const bool inner = row >= y - 2 && row <= y + 2 && col >= x - 9 && col <= x + 9;
        EXPECT_TRUE(grid_info[row][col] & GRID_ROOM) << at(row, col);
        EXPECT_FALSE(grid_info[row][col] & GRID_GLOW) << at(row, col);
        EXPECT_EQ((grid_info[row][col] & GRID_VAULT) != 0, inner) << at(row, col);
        const monster_record *monster = live_monster(grid_monster[row][col]);
        EXPECT_EQ(monster != nullptr, inner) << at(row, col);
        if (!monster) continue;
        placed++;
        const monster_race &race = monster_race_array[monster->race];
        EXPECT_EQ(race.default_char, c.symbol) << at(row, col);
        EXPECT_FALSE(race.flags[0] & RF1_UNIQUE);
        EXPECT_EQ(monster->sleep, 0);
        EXPECT_TRUE(monster->state & MONSTER_STATE_QUEST);
      }
    }
    // 5 rows of 19 grids give 95, so the chamber has no gap, and the quest asks for just as many
    // kills.
    EXPECT_EQ(placed, 95);
    EXPECT_EQ(quest_array[0].to_kill, placed);
    EXPECT_EQ(quest_array[0].killed, 0);
    // The inner wall keeps one or two secret doors.
    int doors = 0;
    // Scans the box one grid wider than the chamber on each side, 7 by 21, which takes in the wall
    // around it.
    for (int row = y - 3; row <= y + 3; row++)
      for (int col = x - 10; col <= x + 10; col++) doors += grid_terrain[row][col] == TERRAIN_SECRET_DOOR;
    EXPECT_TRUE(doors == 1 || doors == 2) << doors;
  }
}

// A nest has the same 5 by 19 chamber as a room, but each ring holds a single race, and the races'
// levels must not fall from the outer ring to the centre.
TEST_F(MonsterThemes, NestLaysItsRacesOutInRingsOfStrength) {
  start_random_sequence(9);
  player->level_number = 4;
  open_floor_for_room();
  guild_quest_here(QUEST_TYPE_CLEAR_NEST, THEME_ORC);
  // Switched on for the message naming the nest, which the last check looks for.
  set_option(OPT_CHEAT_ROOM, true);
  const int y = 6, x = 17;
  build_monster_nest(y, x);

  // The ring of each of the 5 x 19 grids, from 0 (outside) to 7 (the centre).
  auto ring_of = [&](int row, int col) {
    const int d = std::abs(col - x);
    if (row != y && std::abs(row - y) == 2) return 0;
    if (d == 9) return 0;
    if (d >= 7) return 1;
    if (d >= 5) return 2;
    if (d >= 3) return 3;
    if (d == 2) return 4;
    if (row != y) return 5;
    return d == 1 ? 6 : 7;
  };
  std::map<int, std::set<int>> races_of_ring;
  int placed = 0;
  for (int row = y - 2; row <= y + 2; row++) {
    for (int col = x - 9; col <= x + 9; col++) {
      const monster_record *monster = live_monster(grid_monster[row][col]);
      ASSERT_NE(monster, nullptr) << at(row, col);
      placed++;
      EXPECT_EQ(monster_race_array[monster->race].default_char, 'o');
      EXPECT_TRUE(monster->state & MONSTER_STATE_QUEST);
      races_of_ring[ring_of(row, col)].insert(monster->race);
    }
  }
  EXPECT_EQ(placed, 95);
  EXPECT_EQ(quest_array[0].to_kill, 95);
  ASSERT_EQ(races_of_ring.size(), 8u);
  int previous_level = 0;
  // The map is walked in key order, from ring 0 to ring 7, so previous_level is that of the next
  // ring outwards. Equal levels are allowed; only a drop fails.
  for (const auto &[ring, races] : races_of_ring) {
    ASSERT_EQ(races.size(), 1u) << "ring " << ring;
    const int level = monster_race_array[*races.begin()].level;
    EXPECT_GE(level, previous_level) << "ring " << ring;
    previous_level = level;
  }
  // The message must name the race in the centre, the one ring 7 holds.
  const int strongest = *races_of_ring[7].begin();
  EXPECT_TRUE(message_logged(std::string("オークの巣(") + race_name_text(strongest) + ")"));
}

TEST_F(MonsterThemes, EmptyThemeLeavesTheRoomEmptyButItStillCountsAsTheLevelsOne) {
  start_random_sequence(3);
  player->level_number = 2;  // depth 5: no major demon comes this shallow
  open_floor_for_room();
  guild_quest_here(QUEST_TYPE_CLEAR_ROOM, THEME_MAJOR_DEMON);
  level_generation_record record{};
  record.block_rows = 1;
  record.block_cols = 3;
  // The generator reaches its working record through this global pointer, and here it points at a
  // local variable. It is set back to null below, before the record goes out of scope.
  level_generation = &record;
  EXPECT_TRUE(try_build_room_in_block(1, 0, ROOM_MONSTER_ROOM));
  // The mark is set although no monster was placed, and the nest asked for next is then refused,
  // so room_count stays at 1.
  EXPECT_TRUE(record.nest_built);
  EXPECT_FALSE(try_build_room_in_block(1, 0, ROOM_MONSTER_NEST));
  level_generation = nullptr;
  EXPECT_EQ(record.room_count, 1);
  EXPECT_TRUE(live_monster_records().empty());
  EXPECT_EQ(grid_terrain[6][17], TERRAIN_FLOOR);
  // The shared switch must be put back on the path where no race fits, too.
  EXPECT_EQ(theme_allows_uniques, 1);
}

// What is wrong with the monsters of a generated level, or an empty text: each stands on a
// grid inside the level it may hold, its race may appear on this level, and the races'
// counts match the list.
std::string check_monsters() {
  std::map<int, int> per_race;
  for (int m = 1; m < monster_list_high_water; m++) {
    const monster_record *monster = live_monster(m);
    if (!monster) continue;
    const int y = monster->row, x = monster->col;
    // This check comes first because the position is used as an index into the grid arrays right
    // below.
    if (!grid_in_interior(y, x)) return "monster outside the level's interior" + at(y, x);
    // The link must hold both ways. If two monsters claimed the same grid, the grid could name
    // only one of them and the other would be reported here.
    if (grid_monster[y][x] != m) return "monster off its grid" + at(y, x);
    const monster_race &race = monster_race_array[monster->race];
    if ((grid_info[y][x] & GRID_WALL) && !(race.flags[1] & (RF2_PASS_WALL | RF2_KILL_WALL)))
      return "monster in rock" + at(y, x);
    if (grid_terrain[y][x] == TERRAIN_GLYPH) return "monster on a glyph" + at(y, x);
    if ((race.flags[0] & RF1_FORCE_DEPTH) && player->level_number < race.level) return "race too deep" + at(y, x);
    if (race.flags[0] & RF1_UNIQUE) {
      // A negative answer passes as not bound to a level; otherwise the unique may stand only on
      // the level it is bound to.
      const int bound = quest_level_binding_unique(monster->race);
      if (bound >= 0 && bound != player->level_number) return "unique of another quest level" + at(y, x);
    }
    per_race[monster->race]++;
  }
  // A race's own count must agree with the list and stay within its limit, so a unique placed
  // twice is caught by its limit of 1.
  for (const auto &[race, count] : per_race) {
    const monster_race &r = monster_race_array[race];
    if (count != r.alive_count || count > r.max_alive) return "race count out of step: " + std::to_string(race);
  }
  // Scans the arrays at full size, past the current level's edges, since a smaller level must not
  // keep marks from a larger one before it.
  for (int y = 0; y < MAX_LEVEL_HEIGHT; y++)
    for (int x = 0; x < MAX_LEVEL_WIDTH; x++)
      if ((y >= player->level_height || x >= player->level_width) && grid_monster[y][x])
        return "a monster mark outside the level" + at(y, x);
  return "";
}

// What is wrong with a themed level of the theme, or an empty text; a stronghold's monsters
// are all the guild quest's.
std::string check_themed_level(int theme, bool stronghold) {
  if (player->level_height != 55 || player->level_width != 110) return "not a themed level's size";
  // A themed level's feeling is 11 plus its theme number, so values above 10 mark a themed level
  // and the theme can be read back from them.
  if (level_feeling != 11 + theme) return "feeling " + std::to_string(level_feeling);
  int count = 0;
  for (const monster_record *monster : live_monster_records()) {
    const int y = monster->row, x = monster->col;
    const monster_race &race = monster_race_array[monster->race];
    if (!monster_theme_admits(theme, monster->race)) return "a race off the theme" + at(y, x);
    if (race.flags[0] & RF1_FORCE_DEPTH) return "a FORCE_DEPTH race" + at(y, x);
    if (stronghold && !(monster->state & MONSTER_STATE_QUEST)) return "not a quest monster" + at(y, x);
    if (monster->mimic_kind) return "a mimic" + at(y, x);
    // Within 4 grids of the player a monster is refused outright. From 5 to 19 it is refused only
    // when the line of sight is clear, so one at distance 10 behind a wall passes, and from 20 on
    // sight no longer matters.
    const int d = grid_distance(player->row, player->col, y, x);
    if (d <= 4) return "too near the player" + at(y, x);
    if (d <= 19 && line_of_sight_clear(player->row, player->col, y, x)) return "in the player's sight" + at(y, x);
    count++;
  }
  if (count == 0) return "an empty themed level";
  // The limit is 274 monsters, or 25 fewer than the monster list holds if that is smaller.
  if (count > std::min(274, monster_list_size - 25)) return "too many monsters";
  if (stronghold && (quest_array[0].to_kill != count || quest_array[0].killed != 0)) return "quest counts out of step";
  return "";
}

TEST_F(MonsterThemes, StrongholdIsAllTheThemesQuestMonstersAndItsFeelingNamesTheTheme) {
  start_random_sequence(21);
  player->level_number = 6;  // depth 21
  guild_quest_here(QUEST_TYPE_CLEAR_STRONGHOLD, THEME_ORC);
  generate_new_level();
  EXPECT_EQ(check_themed_level(THEME_ORC, true), "");
  EXPECT_EQ(check_monsters(), "");
  EXPECT_GT(live_monster_records().size(), 100u);

  level_feeling_known = 1;
  report_level_feeling();
  EXPECT_EQ(messages(1)[0], "オークの要塞に入った。");
  // Only the option changes between the two reports, so the same feeling must give the theme's
  // name in its other form.
  set_option(OPT_ENGLISH_MONSTER, true);
  report_level_feeling();
  EXPECT_EQ(messages(1)[0], "orcの要塞に入った。");
}

// Each seed decides the kind of quest, the level number and the random sequence, so a failure can
// be repeated from the seed in its trace. The first level with something wrong ends the run.
TEST_F(MonsterThemes, ThousandLevelsWithRoomsNestsAndThemedLevelsPlaceEveryMonsterSoundly) {
  constexpr int LEVELS = 1000;
  int rooms_filled = 0, strongholds = 0, themed = 0;
  store_stock_bonus_counter = 1;
  for (int seed = 1; seed <= LEVELS; seed++) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    start_random_sequence(static_cast<uint32_t>(seed));
    quest_array[0] = quest_record{};
    // Seeds take turns between a room quest (0), a nest quest (1), a stronghold (2) and no quest
    // at all (3), which gives 250 levels of each.
    const int kind = seed % 4;
    // The guild gives rooms and nests from level number 2 (depth 5) on, and no quest on the
    // levels of the fixed quests (11 and 12).
    const int first = kind < 2 ? 2 : 1, last = kind < 3 ? 10 : DEEPEST_LEVEL_NUMBER;
    // Steps through the allowed levels by seed. Seed 9 is a nest: its range is 2 to 10, nine
    // levels, and 9 % 9 = 0 gives level 2. Seed 4 is a room and gives 2 + 4 = 6.
    player->level_number = static_cast<int16_t>(first + seed % (last - first + 1));
    player->max_level_number = player->level_number;
    const int depth = level_number_to_depth(player->level_number);
    int theme = -1;
    // The theme is drawn after the random sequence is started, so it too follows from the seed. It
    // is kept in the same step, for the checks after generation.
    if (kind == 0) guild_quest_here(QUEST_TYPE_CLEAR_ROOM, theme = pick_monster_room_theme(depth));
    if (kind == 1) guild_quest_here(QUEST_TYPE_CLEAR_NEST, theme = pick_monster_nest_theme(depth));
    if (kind == 2) guild_quest_here(QUEST_TYPE_CLEAR_STRONGHOLD, theme = pick_themed_level_theme(depth));
    generate_new_level();

    ASSERT_EQ(check_monsters(), "");
    // Outside the level the arrays must be empty. Rows of grid_info are scanned to their own
    // width, and the other arrays are read only below MAX_LEVEL_WIDTH so the index stays in range.
    for (int y = 0; y < MAX_LEVEL_HEIGHT; y++)
      for (int x = 0; x < GRID_INFO_ROW; x++)
        if ((y >= player->level_height || x >= player->level_width) &&
            (grid_info[y][x] || (x < MAX_LEVEL_WIDTH && (grid_terrain[y][x] || grid_object[y][x]))))
          FAIL() << "something outside the level" << at(y, x);
    // Themed levels may also come up without a stronghold quest; those are held to the same rules,
    // except that their monsters need not belong to the quest.
    if (level_feeling > 10) {
      themed++;
      ASSERT_EQ(check_themed_level(level_feeling - 11, kind == 2), "");
    }
    if (kind == 2) {
      ASSERT_EQ(level_feeling, 11 + theme);
      strongholds++;
    } else if (kind < 2) {
      // The quest's monsters are the room's, of its theme, never unique, each in the room.
      int quest_monsters = 0;
      for (const monster_record *monster : live_monster_records()) {
        // Ordinary monsters share the level with the quest's and follow no theme, so they are
        // passed over.
        if (!(monster->state & MONSTER_STATE_QUEST)) continue;
        quest_monsters++;
        ASSERT_TRUE(monster_theme_admits(theme, monster->race))
            << "theme " << theme << " race " << monster->race << " '" << monster_race_array[monster->race].default_char
            << "'" << at(monster->row, monster->col);
        ASSERT_FALSE(monster_race_array[monster->race].flags[0] & RF1_UNIQUE);
        ASSERT_TRUE(grid_info[monster->row][monster->col] & GRID_VAULT);
      }
      // Holds for an unfilled room as well, where both numbers are 0.
      ASSERT_EQ(quest_array[0].to_kill, quest_monsters);
      if (quest_monsters) rooms_filled++;
    }
  }
  // The run met what it was meant to test.
  EXPECT_GT(rooms_filled, LEVELS / 4);
  // Seeds 1 to 1000 hold 250 with remainder 2, and each must have become a stronghold. More themed
  // levels than that means some arose without the quest.
  EXPECT_EQ(strongholds, LEVELS / 4);
  EXPECT_GT(themed, strongholds);
}

}  // namespace
