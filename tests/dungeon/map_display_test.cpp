// Map glyphs and the map on screen: the town and a dungeon level drawn into a memory
// terminal, the glyph rules for terrain, piles, monsters and the player, the panel edge, the
// reduced map and big tiles.
#include <set>

#include "testing/world/scoped_lists.h"
#include "data/flag_names.h"
#include "data_fixture.h"
#include "dungeon/map_display.h"
#include "dungeon/map_glyphs.h"
#include "dungeon/town.h"
#include "generation_fixture.h"
#include "support/random.h"
#include "terminal/memory_term.h"
#include "testing/random_sequence.h"

namespace {

// Attribute values the tests compare with drawn cells. A few expectations use bare numbers
// instead, such as 3 for half hit points and 10 for the squelch mark.
constexpr uint8_t WHITE = 1, SLATE = 2, RED = 4, L_DARK = 8, L_SLATE = 9, YELLOW = 11, L_BLUE = 14;

// Gives each test a level from PlacingTest plus an 80 by 24 memory terminal. Tests set up grids
// and flags, then either call draw() and read the refreshed screen through shown(), or call
// glyph() to ask the glyph rules directly, with no terminal involved. Changing the player's
// position or light needs recompute_player_view() before draw(), since the drawing depends on
// GRID_SEEN and GRID_REMEMBERED.
class MapDisplay : public PlacingTest {
 protected:
  memory_term memory;
  void SetUp() override {
    PlacingTest::SetUp();
    memory_term_init(&memory, 80, 24, 256);
    activate_term(&memory.term);
    // Clearing and refreshing here starts each test from a blank display, so a character found
    // later was drawn by that test.
    clear_term();
    refresh_term();
  }
  void TearDown() override {
    memory_term_nuke(&memory);
    // The terminal is a member of the fixture and dies with it, so the global pointer must not
    // outlive it.
    current_term = nullptr;
    PlacingTest::TearDown();
  }
  // What the display shows for a grid of the panel.
  const memory_term_cell &shown(int y, int x) {
    // The map begins at screen column 13, row 1. With the panel at (0,0), grid (5,65) is read from
    // column 78, row 6. Nothing is clipped here, so the caller must pass a grid inside the panel.
    return memory_term_display_cell(&memory, 13 + (x - player->panel_col), 1 + (y - player->panel_row));
  }
  void draw() {
    // Redrawing alone is not enough: shown() reads the display side of the terminal, which is
    // brought up to date by refresh_term().
    redraw_map_panel();
    refresh_term();
  }
  // Returns just the foreground pair; the terrain pair that compute_grid_glyph also fills in is
  // dropped.
  void glyph(int y, int x, uint8_t *attr, char *ch) {
    uint8_t ta;
    char tc;
    compute_grid_glyph(y, x, attr, ch, &ta, &tc);
  }
  // Builds and draws the town for a given game turn. The fixed seed makes repeated calls give the
  // same layout, so the turn is what differs between them. Panel and light radius are set after
  // generation and before the view is computed and drawn.
  void town(int turn) {
    town_seed = 12345;
    game_turn = turn;
    player->level_number = 0;
    player->max_hp = player->hp = 20;
    generate_new_level();
    player->panel_row = player->panel_col = 0;
    player->light_radius = 1;
    recompute_player_view();
    draw();
  }
};

TEST_F(MapDisplay, TownByDayAndByNight) {
  town(1);
  // The loops below index the grids by TOWN_HEIGHT, so a level of another height has to stop the
  // test here.
  ASSERT_EQ(player->level_height, TOWN_HEIGHT);
  EXPECT_EQ(shown(player->row, player->col).character, '@');
  EXPECT_EQ(shown(player->row, player->col).attribute, WHITE);
  EXPECT_EQ(shown(0, 0).character, '#');
  EXPECT_EQ(shown(0, 0).attribute, L_SLATE);
  // Every shop shows its number, and every floor grid is lit: white in view, slate when
  // remembered out of view.
  std::set<char> shops;
  // Counting both kinds of floor guards against a vacuous pass: the color checks below mean
  // nothing if one of the branches never runs.
  int in_view = 0, out_of_view = 0;
  for (int y = 1; y < TOWN_HEIGHT - 1; y++) {
    for (int x = 1; x < TOWN_WIDTH - 1; x++) {
      const memory_term_cell &cell = shown(y, x);
      int code = grid_terrain[y][x];
      if (code >= TERRAIN_SHOP_FIRST && code <= TERRAIN_SHOP_LAST) shops.insert(cell.character);
      // grid_monster is nonzero on the player's own grid too, so this skips the '@' as well as any
      // monsters.
      if (code != TERRAIN_FLOOR || grid_monster[y][x]) continue;
      ASSERT_EQ(cell.character, '.') << y << "," << x;
      if (grid_info[y][x] & GRID_SEEN) {
        in_view++;
        EXPECT_EQ(cell.attribute, WHITE);
      } else {
        out_of_view++;
        EXPECT_EQ(cell.attribute, SLATE);
      }
    }
  }
  EXPECT_EQ(shops, (std::set<char>{'1', '2', '3', '4', '5', '6', '7', '8', '9'}));
  EXPECT_GT(in_view, 100);
  EXPECT_GT(out_of_view, 10);

  // The same seed gives the same town; by night only the shops' doorsteps and the player's
  // torchlight show floor.
  uint8_t day_terrain[TOWN_HEIGHT][TOWN_WIDTH];
  // The terrain has to be copied now, because the next town() call generates into the same global
  // grid.
  for (int y = 0; y < TOWN_HEIGHT; y++)
    for (int x = 0; x < TOWN_WIDTH; x++) day_terrain[y][x] = grid_terrain[y][x];
  int day_row = player->row, day_col = player->col;
  // Turn 50000 is the first dark one tried here; 49999 and 100000, checked at the end, are both
  // lit.
  town(50000);
  EXPECT_EQ(player->row, day_row);
  EXPECT_EQ(player->col, day_col);
  for (int y = 0; y < TOWN_HEIGHT; y++)
    for (int x = 0; x < TOWN_WIDTH; x++) ASSERT_EQ(day_terrain[y][x], grid_terrain[y][x]);
  int doorsteps = 0;
  // Staying one grid inside the edge keeps the neighbour lookups below within the town.
  for (int y = 1; y < TOWN_HEIGHT - 1; y++) {
    for (int x = 1; x < TOWN_WIDTH - 1; x++) {
      if (grid_terrain[y][x] != TERRAIN_FLOOR || grid_monster[y][x]) continue;
      const memory_term_cell &cell = shown(y, x);
      bool doorstep = false;
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
          int code = grid_terrain[y + dy][x + dx];
          if (code >= TERRAIN_SHOP_FIRST && code <= TERRAIN_SHOP_LAST) doorstep = true;
        }
      // A diagonal neighbour also has distance 1, so d <= 1 covers the full 3 by 3 block around
      // the player, matching light radius 1.
      int d = grid_distance(player->row, player->col, y, x);
      // Doorsteps are tested first because one may also lie beside the player. Their color is left
      // open, while the character and the glow are required.
      if (doorstep) {
        doorsteps++;
        EXPECT_EQ(cell.character, '.');
        EXPECT_TRUE(grid_info[y][x] & GRID_GLOW);
      } else if (d <= 1) {
        EXPECT_EQ(cell.character, '.');
        EXPECT_EQ(cell.attribute, YELLOW);  // torchlight
      } else {
        EXPECT_EQ(cell.character, ' ') << y << "," << x;  // dark and not remembered
      }
    }
  }
  EXPECT_GE(doorsteps, 9);
  EXPECT_FALSE(random_quick_mode);
  // Lit again from the next day on.
  EXPECT_EQ(day_terrain[0][0], TERRAIN_PERMANENT_EDGE);
  town(100000);
  EXPECT_TRUE(grid_info[1][1] & GRID_GLOW);
  town(49999);
  EXPECT_TRUE(grid_info[1][1] & GRID_GLOW);
}

TEST_F(MapDisplay, DungeonLevelShowsSeenAndRememberedGrids) {
  // Quick mode is switched off before the sequence is seeded, so the level is drawn from the
  // seeded sequence and comes out the same on each run.
  random_quick_mode = false;
  random_index = 0;
  start_random_sequence(42);
  player->level_number = 1;
  player->char_level = 1;
  player->max_hp = player->hp = 20;
  generate_new_level();
  player->light_radius = 1;
  // Puts the player 10 rows and 30 columns into the panel, or nearer the top or left when clamped
  // at 0. At column 50 the panel starts at 20 and the '@' lands on screen column 13 + 30 = 43.
  player->panel_row = std::max(0, player->row - 10);
  player->panel_col = std::max(0, player->col - 30);
  recompute_player_view();
  draw();
  EXPECT_EQ(shown(player->row, player->col).character, '@');
  int torchlit = 0, remembered_walls = 0;
  // The panel shows 22 rows and 66 columns; the level's own size cuts the scan short when the
  // panel hangs over its edge.
  for (int y = player->panel_row; y < std::min<int>(player->level_height, player->panel_row + 22); y++) {
    for (int x = player->panel_col; x < std::min<int>(player->level_width, player->panel_col + 66); x++) {
      uint16_t info = grid_info[y][x];
      int code = grid_terrain[y][x];
      const memory_term_cell &cell = shown(y, x);
      if (grid_monster[y][x]) continue;
      // Floor and hidden traps need only be seen or remembered to show. Other terrain depends on
      // GRID_REMEMBERED alone, as the last branch checks: without it the cell is blank.
      if (code <= TERRAIN_HIDDEN_TRAP) {
        if (!(info & (GRID_SEEN | GRID_REMEMBERED))) {
          EXPECT_EQ(cell.character, ' ');
        } else if ((info & GRID_SEEN) && !(info & GRID_GLOW)) {
          EXPECT_EQ(cell.attribute, YELLOW);
          torchlit++;
        }
      } else if (code == TERRAIN_GRANITE && (info & GRID_REMEMBERED)) {
        EXPECT_EQ(cell.character, '#');
        EXPECT_EQ(cell.attribute, (info & GRID_SEEN) ? WHITE : SLATE);
        remembered_walls++;
      } else if (!(info & GRID_REMEMBERED)) {
        EXPECT_EQ(cell.character, ' ') << code;
      }
    }
  }
  EXPECT_GT(remembered_walls, 0);

  // Walking away: a torchlit corridor is forgotten, its walls stay remembered and dimmed.
  int old_row = player->row, old_col = player->col;
  // Moves the player to the first free floor grid more than 25 away. Once the position has
  // changed, the last condition is false for the remaining grids, so the loops run on without
  // moving the player again.
  for (int y = 1; y < player->level_height - 1; y++)
    for (int x = 1; x < player->level_width - 1; x++)
      if (grid_distance(y, x, old_row, old_col) > 25 && grid_terrain[y][x] == TERRAIN_FLOOR &&
          !grid_monster[y][x] && !(player->row != old_row || player->col != old_col)) {
        // The old grid must stop counting as occupied, or it would not be drawn as plain terrain
        // below.
        grid_monster[old_row][old_col] = 0;
        place_player(y, x);
      }
  ASSERT_TRUE(player->row != old_row || player->col != old_col);
  recompute_player_view();
  draw();
  for (int y = old_row - 1; y <= old_row + 1; y++) {
    for (int x = old_col - 1; x <= old_col + 1; x++) {
      // A grid still in view from the new position proves nothing about forgetting, so it is
      // passed over.
      if (grid_info[y][x] & GRID_SEEN) continue;
      int code = grid_terrain[y][x];
      const memory_term_cell &cell = shown(y, x);
      // Glowing floor is exempt, since only floor lit by the torch is expected to be forgotten.
      if (code == TERRAIN_FLOOR && !(grid_info[y][x] & GRID_GLOW)) {
        EXPECT_EQ(cell.character, ' ');
      }
      if (code == TERRAIN_GRANITE) {
        EXPECT_EQ(cell.attribute, SLATE);
      }
    }
  }
  (void)torchlit;
}

// Index of the race whose flags MonstersAndThePlayer changes and then puts back.
int16_t clear_race = 1;

// Replaces the generated levels with a small hand-drawn one, so the tests can set flags on known
// floor grids. The 20 hit points set here are the maximum that the player color cases rely on.
class GlyphRules : public MapDisplay {
 protected:
  void SetUp() override {
    MapDisplay::SetUp();
    draw_level({
        "..........",
        "..@.......",
        "..........",
    });
    player->max_hp = player->hp = 20;
  }
  // A kind with a flavor is shown by the flavor's glyph, not its own; flavor 0 means it has none.
  // kind_char makes the same choice for the character.
  uint8_t kind_attr(int kind) {
    const object_kind &k = object_kind_array[kind];
    return k.flavor ? flavor_array[k.flavor].display_attr : k.display_attr;
  }
  char kind_char(int kind) {
    const object_kind &k = object_kind_array[kind];
    return (char)(k.flavor ? flavor_array[k.flavor].display_char : k.display_char);
  }
};

TEST_F(GlyphRules, TerrainAsRememberedAndSeen) {
  uint8_t a;
  char c;
  set_grid_terrain(2, 6, TERRAIN_SECRET_DOOR);
  glyph(2, 6, &a, &c);
  EXPECT_EQ(c, ' ');  // never seen
  grid_info[2][6] |= GRID_REMEMBERED;
  glyph(2, 6, &a, &c);
  EXPECT_EQ(c, terrain_array[TERRAIN_GRANITE].display_char);  // shows what it mimics
  EXPECT_EQ(a, SLATE);                                         // remembered, not in view
  grid_info[2][6] |= GRID_SEEN;
  glyph(2, 6, &a, &c);
  EXPECT_EQ(a, WHITE);
  player->blind_turns = 3;
  // The flag is cleared by hand because the view is not recomputed here. A remembered wall out of
  // view is then L_DARK for a blind player, where it was SLATE for a sighted one.
  grid_info[2][6] &= (uint16_t)~GRID_SEEN;
  glyph(2, 6, &a, &c);
  EXPECT_EQ(a, L_DARK);
  player->blind_turns = 0;
  // The stock mark shows under cheat_xtra.
  grid_info[2][5] |= GRID_SEEN | GRID_STOCK_MARK;
  glyph(2, 5, &a, &c);
  EXPECT_EQ(a, YELLOW);
  set_option(OPT_CHEAT_XTRA, true);
  glyph(2, 5, &a, &c);
  EXPECT_EQ(a, L_BLUE);
}

TEST_F(GlyphRules, PilesAndSquelchMarks) {
  // A pile of the test's own lists: object 1 (kind 30) on top of object 2 (kind 31); a kind
  // shows the squelch mark when it is known and set to squelch.
  scoped_level_lists lists;
  // The object added last ends up on top, so kind 31 goes in before kind 30.
  const int second = scoped_level_lists::add_floor_object(3, 5, 31);
  const int first = scoped_level_lists::add_floor_object(3, 5, 30);
  // The loop overwrites aware and pickup_state in the shared kind table, so both entries are saved
  // first and written back at the end.
  const object_kind saved_kinds[2] = {object_kind_array[30], object_kind_array[31]};
  grid_info[3][5] |= GRID_SEEN;
  uint8_t a;
  char c;
  struct {
    bool marked1, marked2, squelch1, squelch2, show_piles;
    int shows;  // 0 floor, 30 or 31 a kind, -1 the pile mark, -2 the squelch mark
  } cases[] = {
      {false, false, false, false, true, 0}, {true, false, false, false, true, 30},
      {false, true, false, false, true, 31}, {true, true, false, false, false, 30},
      {true, true, false, false, true, -1},  {true, true, true, false, false, 31},
      {true, true, true, false, true, -1},   {true, true, true, true, true, -2},
      {true, true, false, true, true, -1},
  };
  set_option(OPT_MARK_SQUELCH_ITEMS, true);
  // Only marked objects count. With kind 30 squelched and 31 not, piles off shows 31, the first
  // one not squelched; piles on shows the pile mark, because a squelched object still counts
  // towards the pile. The squelch mark needs every marked object squelched.
  for (const auto &t : cases) {
    object_list[first].marked = t.marked1;
    object_list[second].marked = t.marked2;
    object_kind_array[30].aware = object_kind_array[31].aware = 1;
    object_kind_array[30].pickup_state = t.squelch1 ? KIND_SQUELCH : KIND_PICKUP_NONE;
    object_kind_array[31].pickup_state = t.squelch2 ? KIND_SQUELCH : KIND_PICKUP_NONE;
    set_option(OPT_SHOW_PILES, t.show_piles);
    glyph(3, 5, &a, &c);
    switch (t.shows) {
      case 0: EXPECT_EQ(c, '.'); break;
      case -1:
        // Kind 0 supplies the glyph that stands for a pile.
        EXPECT_EQ(c, object_kind_array[0].display_char);
        EXPECT_EQ(a, object_kind_array[0].display_attr);
        break;
      case -2:
        // The character is the same as for plain floor, so the color is what tells the squelch
        // mark apart.
        EXPECT_EQ(c, '.');
        EXPECT_EQ(a, 10);  // violet floor
        break;
      default:
        EXPECT_EQ(c, kind_char(t.shows));
        EXPECT_EQ(a, kind_attr(t.shows));
    }
  }
  object_kind_array[30] = saved_kinds[0];
  object_kind_array[31] = saved_kinds[1];
}

TEST_F(GlyphRules, MonstersAndThePlayer) {
  scoped_level_lists lists;
  monster_record seen{};
  seen.race = clear_race;
  const int m = install_monster_record(3, 6, &seen);
  // The index is used below both to reach monster_list and to delete the monster, so the test
  // cannot go on without a valid one.
  ASSERT_GT(m, 0);
  monster_list[m].visible = 1;
  grid_info[3][6] |= GRID_SEEN;
  uint32_t saved = monster_race_array[clear_race].flags[0];
  // With both flags the monster lends neither its character nor its color, and the floor shows
  // through. That floor is seen but not glowing, hence torchlight yellow.
  monster_race_array[clear_race].flags[0] |= RF1_ATTR_CLEAR | RF1_CHAR_CLEAR;
  uint8_t a;
  char c;
  glyph(3, 6, &a, &c);
  EXPECT_EQ(c, '.');
  EXPECT_EQ(a, YELLOW);  // drawn exactly as the floor beneath it
  monster_race_array[clear_race].flags[0] = saved;
  glyph(3, 6, &a, &c);
  EXPECT_EQ(c, monster_race_array[clear_race].display_char);

  // The player's color follows the hit points only with hp_changes_color.
  struct {
    int hp;
    bool option;
    uint8_t color;
  } hp_cases[] = {{5, true, RED}, {5, false, WHITE}, {19, true, WHITE}, {10, true, 3}, {16, true, YELLOW}};
  // Out of 20 hit points, 19 is still white, 16 (80%) yellow, 10 (50%) color 3 and 5 (25%) red.
  // The second case repeats 5 with the option off and expects white.
  for (const auto &t : hp_cases) {
    player->hp = (int16_t)t.hp;
    set_option(OPT_HP_CHANGES_COLOR, t.option);
    glyph(player->row, player->col, &a, &c);
    EXPECT_EQ(c, '@');
    EXPECT_EQ(a, t.color) << t.hp;
  }
  // Hidden while running, with hidden_player.
  player->running = 1;
  set_option(OPT_HIDDEN_PLAYER, true);
  glyph(player->row, player->col, &a, &c);
  EXPECT_NE(c, '@');
  delete_monster_by_index(m);  // the race's count as it was
}

TEST_F(GlyphRules, MultiHuedColors) {
  // A reference into the race table, so the edits reach pick_multi_hued_monster_color, and
  // assigning the saved copy at the end undoes them.
  monster_race &race = monster_race_array[2];
  monster_race saved = race;
  // Quick mode with a fixed value makes the color draws repeatable.
  random_quick_mode = true;
  random_quick_value = 3;
  struct {
    uint8_t data_color, spell_chance;
    uint32_t breaths;
    std::set<int> allowed;
  } cases[] = {
      {WHITE, 0, 0, {1, 9}},
      {0, 10, RF4_BRTH_FIRE, {4, 12}},
      {10, 10, RF4_BRTH_ACID | RF4_BRTH_POIS, {2, 5}},
      {0, 10, RF4_BRTH_DISEN, {10}},
  };
  // With no spells the colors are variants of the race's own color: white gives 1 or 9. A breath
  // overrides it: the acid and poison case has color 10, yet only 2 or 5 may come back. The 50
  // draws check that nothing else appears, not that each allowed color does.
  for (const auto &t : cases) {
    race.default_attr = t.data_color;
    race.spell_chance = t.spell_chance;
    race.spell_flags[0] = t.breaths;
    for (int i = 0; i < 50; i++) EXPECT_TRUE(t.allowed.count(pick_multi_hued_monster_color(2)));
  }
  race.default_attr = 0;
  // Chaos should range over many colors, so the number of distinct results is checked instead of a
  // fixed set. spell_chance is still 10 from the last case.
  race.spell_flags[0] = RF4_BRTH_CHAOS;
  std::set<int> seen;
  for (int i = 0; i < 300; i++) seen.insert(pick_multi_hued_monster_color(2));
  EXPECT_GT(seen.size(), 10u);
  race = saved;
}

TEST_F(GlyphRules, PanelEdgeBigTilesAndCursor) {
  // The level must be wider than the 66-column panel, so that column 66 is a real grid just
  // outside it.
  open_level(30, 120);
  place_player(5, 5);
  player->panel_row = 0;
  player->panel_col = 0;
  grid_info[5][66] |= GRID_REMEMBERED;
  set_grid_terrain(5, 65, TERRAIN_GRANITE);
  set_grid_terrain(5, 66, TERRAIN_GRANITE);
  grid_info[5][65] |= GRID_REMEMBERED;
  // Parks the cursor at a known place, so that a refused move can be recognised by the cursor
  // still being there.
  move_term_cursor(1, 1);
  move_cursor_to_grid(5, 66);  // one column right of the panel
  int column, row;
  get_term_cursor(&column, &row);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 1);
  redraw_grid(5, 66);
  redraw_grid(5, 65);
  refresh_term();
  EXPECT_EQ(memory_term_display_cell(&memory, 13 + 65, 6).character, '#');
  move_cursor_to_grid(5, 65);
  get_term_cursor(&column, &row);
  // Column 65 is the last one in the panel: 13 + 65 = 78.
  EXPECT_EQ(column, 78);

  // With big tiles a grid takes two columns and a text glyph becomes full width.
  *dungeon_links.bigtile_mode = 1;
  clear_term();
  redraw_grid(5, 10);  // floor: '.' seen as nothing yet
  grid_info[5][10] |= GRID_REMEMBERED;
  redraw_grid(5, 10);
  refresh_term();
  // Each grid now takes two columns, so grid column 10 starts at 13 + 2 * 10 = 33 and its second
  // half is at 34.
  const memory_term_cell &left = memory_term_display_cell(&memory, 13 + 20, 6);
  EXPECT_EQ(left.kind, MEMORY_CELL_FIRST_HALF);
  std::string pair = {left.character, memory_term_display_cell(&memory, 13 + 21, 6).character};
  // The table starts at the space character, code 32, so '.' (46) is entry 14. Its two bytes are
  // split over the two cells.
  EXPECT_EQ(std::string(full_width_chars['.' - 32], 2), pair);
  *dungeon_links.bigtile_mode = 0;
}

TEST_F(GlyphRules, ReducedMapRanksStairsAboveEverything) {
  // A 66 x 198 level squeezed into 78 x 22 cells: several grids share each cell.
  open_level(MAX_LEVEL_HEIGHT, MAX_LEVEL_WIDTH);
  place_player(30, 100);
  // Remembering every grid lets the terrain set below show without the player having seen it.
  for (int y = 0; y < MAX_LEVEL_HEIGHT; y++)
    for (int x = 0; x < MAX_LEVEL_WIDTH; x++) grid_info[y][x] |= GRID_REMEMBERED;
  for (int x = 40; x < 60; x++) set_grid_terrain(10, x, TERRAIN_GRANITE);
  // Grid (10,45) goes to 45 * 78 / 198 = 17 and 10 * 22 / 66 = 3, or cell (18,4) once the border
  // is added. The granite at (10,44) falls into the same cell, so '>' appears only if stairs
  // outrank walls.
  set_grid_terrain(10, 45, TERRAIN_DOWN_STAIRCASE);
  int row, col;
  // Hands back the player's screen position with the border included: grid (30,100) gives row 11,
  // column 40.
  draw_reduced_level_map(&row, &col);
  refresh_term();
  int rows = 22, cols = 78;
  EXPECT_EQ(memory_term_display_cell(&memory, 0, 0).character, '+');
  EXPECT_EQ(memory_term_display_cell(&memory, cols + 1, rows + 1).character, '+');
  EXPECT_EQ(memory_term_display_cell(&memory, 5, 0).character, '-');
  EXPECT_EQ(memory_term_display_cell(&memory, 0, 5).character, '|');
  EXPECT_EQ(memory_term_display_cell(&memory, 45 * cols / MAX_LEVEL_WIDTH + 1, 10 * rows / MAX_LEVEL_HEIGHT + 1).character, '>');
  EXPECT_EQ(row, 30 * rows / MAX_LEVEL_HEIGHT + 1);
  EXPECT_EQ(col, 100 * cols / MAX_LEVEL_WIDTH + 1);
  EXPECT_EQ(memory_term_display_cell(&memory, col, row).character, '@');
  // The options it switches off for the drawing are back on.
  EXPECT_TRUE(is_option_on(OPT_VIEW_SPECIAL_LITE));
  EXPECT_TRUE(is_option_on(OPT_VIEW_GRANITE_LITE));
}

// What the screen held when the reduced map command waited for its key.
std::string waiting_prompt_row, waiting_player_cell;
// Runs while the command waits for input: it copies the last row and the character under the
// cursor, then types a key so that the wait can end. The results go into globals because the hook
// is a plain function that receives nothing but the terminal.
void look_then_type(memory_term *memory) {
  waiting_prompt_row.clear();
  for (int column = 0; column < 80; column++) {
    uint8_t attr;
    char ch;
    get_term_cell(column, 23, &attr, &ch);
    waiting_prompt_row += ch;
  }
  int column, row;
  get_term_cursor(&column, &row);
  uint8_t attr;
  char ch;
  get_term_cell(column, row, &attr, &ch);
  waiting_player_cell = std::string(1, ch);
  memory_term_type(memory, "x");
}

TEST_F(GlyphRules, ReducedMapCommandWaitsForAKeyAndRestoresTheScreen) {
  // Leaves a known text on the screen, to be found again after the command has drawn over it.
  put_term_text(0, 0, -1, 1, "abc");
  refresh_term();
  memory.starved_hook = look_then_type;
  cmd_show_reduced_map();
  memory.starved_hook = nullptr;
  // While it waited: the prompt centred on the last row, the cursor on the player.
  std::string prompt = "何かキーを押すとゲームに戻ります";
  // size() counts bytes, which match columns when each full-width character takes two bytes and
  // two cells. The 16 characters then make 32 bytes, and the prompt starts at 40 - 16 = 24.
  int start = 40 - (int)prompt.size() / 2;
  EXPECT_EQ(waiting_prompt_row.substr(start, prompt.size()), prompt);
  EXPECT_EQ(waiting_player_cell, "@");
  // Afterwards the screen is back.
  refresh_term();
  EXPECT_EQ(memory_term_display_row(&memory, 0).substr(0, 3), "abc");
}

}  // namespace
