// The view table, the view update against a brute-force reference, and the light effects.
#include <algorithm>
#include <array>
#include <map>

#include "data/monster_race.h"
#include "testing/world/scoped_lists.h"
#include "generation_fixture.h"
#include "support/random.h"
#include "testing/random_sequence.h"

namespace {

bool slope_in(const uint32_t *bits, int s) { return bits[s >> 5] & (1u << (s & 31)); }

TEST(ViewTable, EntriesSlopesAndCentres) {
  build_view_tables();
  // The first two entries together carry every slope.
  uint32_t all[4];
  for (int w = 0; w < 4; w++) all[w] = view_table[1].slope_bits[w] | view_table[2].slope_bits[w];
  EXPECT_EQ(all[0], 0xFFFFFFFFu);
  EXPECT_EQ(all[3], 0x3FFFFFFFu);
  EXPECT_TRUE(std::is_sorted(view_slope_values, view_slope_values + VIEW_SLOPE_COUNT));
  EXPECT_EQ(view_slope_values[0], 2439);
  EXPECT_EQ(view_slope_values[VIEW_SLOPE_COUNT - 1], 100000);

  int entries = 0;
  for (int y = 0; y <= 20; y++)
    for (int x = 0; x <= 20; x++)
      if (view_entry_at[y][x] >= 0) entries++;
  EXPECT_EQ(entries, VIEW_TABLE_SIZE);

  for (int e = 1; e < VIEW_TABLE_SIZE; e++) {
    const view_grid_entry &entry = view_table[e];
    ASSERT_LE(entry.y, entry.x);
    EXPECT_EQ(entry.distance, grid_distance(0, 0, entry.y, entry.x));
    // Table order is outward, column by column.
    const view_grid_entry &before = view_table[e - 1];
    EXPECT_TRUE(before.x < entry.x || (before.x == entry.x && before.y < entry.y)) << e;
    int32_t centre = (int32_t)(100000LL * entry.y / entry.x);
    uint8_t first = entry.centre_slope[0], second = entry.centre_slope[1];
    ASSERT_NE(first, VIEW_NO_SLOPE);
    if (entry.y == 0) {
      // On the axis only the smallest slope stands for the centre line.
      EXPECT_EQ(first, 0);
      EXPECT_EQ(second, VIEW_NO_SLOPE);
    } else if (second == VIEW_NO_SLOPE) {
      EXPECT_EQ(view_slope_values[first], centre) << e;
    } else {
      EXPECT_LT(view_slope_values[first], centre);
      EXPECT_GT(view_slope_values[second], centre);
      EXPECT_EQ(second, first + 1);
    }
    // Offsets agree with the octant mapping.
    for (int o = 0; o < 8; o++) {
      int dy, dx;
      view_octant_offset(o, entry.y, entry.x, &dy, &dx);
      EXPECT_EQ(entry.grid_offset[o], dy * 256 + dx);
    }
  }
  // The diagonal is an exact centre line.
  EXPECT_EQ(view_table[view_entry_at[5][5]].centre_slope[1], VIEW_NO_SLOPE);
}

// The view rule applied grid by grid, without the table walk: a grid is in view when one of
// the sight lines through it meets no wall before it (walls included); it lies on a clear
// line when one of its centre lines meets no wall before it.
struct reference_view {
  std::map<int, uint16_t> bits;  // grid key -> IN_VIEW | SEEN | CLEAR_LINE
};

reference_view compute_reference(int radius) {
  reference_view ref;
  int py = player->row, px = player->col;
  // Entries in outward order.
  std::vector<int> order;
  for (int e = 1; e < VIEW_TABLE_SIZE; e++) order.push_back(e);
  std::sort(order.begin(), order.end(), [](int a, int b) {
    return view_table[a].x != view_table[b].x ? view_table[a].x < view_table[b].x
                                              : view_table[a].y < view_table[b].y;
  });
  auto grid_of = [&](int o, int e, int *y, int *x) {
    int dy, dx;
    view_octant_offset(o, view_table[e].y, view_table[e].x, &dy, &dx);
    *y = py + dy;
    *x = px + dx;
  };
  // blocked_before[o][s][e]: a wall on sight line s comes before entry e.
  for (int o = 0; o < 8; o++) {
    std::array<bool, VIEW_TABLE_SIZE> in_view{};
    std::array<std::array<bool, VIEW_SLOPE_COUNT>, VIEW_TABLE_SIZE> open_at{};
    for (int s = 0; s < VIEW_SLOPE_COUNT; s++) {
      bool blocked = false;
      for (int e : order) {
        open_at[e][s] = !blocked;
        if (blocked || !slope_in(view_table[e].slope_bits, s)) continue;
        int y, x;
        grid_of(o, e, &y, &x);
        if (!blocked) in_view[e] = true;
        if (grid_info[y][x] & GRID_WALL) blocked = true;
      }
    }
    for (int e : order) {
      if (!in_view[e]) continue;
      int y, x;
      grid_of(o, e, &y, &x);
      uint16_t &b = ref.bits[make_grid_key(y, x)];
      b |= GRID_IN_VIEW;
      for (uint8_t cs : view_table[e].centre_slope)
        if (cs != VIEW_NO_SLOPE && open_at[e][cs]) b |= GRID_CLEAR_LINE;
    }
  }
  for (auto &[key, b] : ref.bits) {
    int y = grid_key_row(key), x = grid_key_col(key);
    uint16_t info = grid_info[y][x];
    int d = grid_distance(py, px, y, x);
    bool seen = d < radius;
    if (info & GRID_GLOW) {
      if (!(info & GRID_WALL)) {
        seen = true;
      } else {
        int sy = (py > y) - (py < y), sx = (px > x) - (px < x);
        const int steps[3][2] = {{sy, sx}, {0, sx}, {sy, 0}};
        for (const auto &st : steps) {
          if (!st[0] && !st[1]) continue;
          uint16_t near = grid_info[y + st[0]][x + st[1]];
          if ((near & GRID_GLOW) && !(near & GRID_WALL)) seen = true;
        }
      }
    }
    if (seen) b |= GRID_SEEN;
  }
  uint16_t &own = ref.bits[make_grid_key(py, px)];
  own |= GRID_IN_VIEW | GRID_CLEAR_LINE;
  if (radius > 0 || (grid_info[py][px] & GRID_GLOW)) own |= GRID_SEEN;
  return ref;
}

// Compares the view bits of every grid of the level with the reference; returns the number
// of differing grids (describing the first).
int compare_with_reference(int radius, std::string *first) {
  reference_view ref = compute_reference(radius);
  int differences = 0;
  const uint16_t mask = GRID_IN_VIEW | GRID_SEEN | GRID_CLEAR_LINE;
  for (int y = 0; y < player->level_height; y++) {
    for (int x = 0; x < player->level_width; x++) {
      auto it = ref.bits.find(make_grid_key(y, x));
      uint16_t want = it == ref.bits.end() ? 0 : it->second;
      uint16_t got = grid_info[y][x] & mask;
      if (want != got) {
        if (!differences && first)
          *first = "grid " + std::to_string(y) + "," + std::to_string(x) + " want " +
                   std::to_string(want) + " got " + std::to_string(got);
        differences++;
      }
    }
  }
  return differences;
}

class View : public PlacingTest {};

TEST_F(View, MatchesTheReferenceWithAWallAtEveryOffset) {
  player->light_radius = 3;  // sight radius 4
  for (int dy = -20; dy <= 20; dy++) {
    for (int dx = -20; dx <= 20; dx++) {
      if (!dy && !dx) continue;
      open_level(45, 45);
      place_player(22, 22);
      for (int y = 1; y < 44; y++)
        for (int x = 1; x < 44; x++)
          if ((y * 7 + x * 3) % 5 == 0) grid_info[y][x] |= GRID_GLOW;
      set_grid_terrain(22 + dy, 22 + dx, TERRAIN_GRANITE);
      recompute_player_view();
      std::string why;
      ASSERT_EQ(compare_with_reference(4, &why), 0) << "wall at " << dy << "," << dx << ": " << why;
    }
  }
}

TEST_F(View, MatchesTheReferenceOnScatteredWalls) {
  random_quick_mode = true;
  random_quick_value = 12345;
  for (int map = 0; map < 200; map++) {
    open_level(45, 45);
    place_player(22, 22);
    for (int y = 1; y < 44; y++) {
      for (int x = 1; x < 44; x++) {
        if (y == 22 && x == 22) continue;
        if (random_below(100) < 12) set_grid_terrain(y, x, TERRAIN_GRANITE);
        if (random_below(100) < 30) grid_info[y][x] |= GRID_GLOW;
      }
    }
    player->light_radius = map % 4;
    recompute_player_view();
    std::string why;
    int radius = player->light_radius ? player->light_radius + 1 : 0;
    ASSERT_EQ(compare_with_reference(radius, &why), 0) << "map " << map << ": " << why;
  }
}

TEST_F(View, MatchesTheReferenceOnGeneratedLevels) {
  for (uint32_t seed = 1; seed <= 100; seed++) {
    random_quick_mode = false;
    random_index = 0;
    start_random_sequence(seed);
    player->level_number = (int16_t)(1 + seed % 12);
    player->char_level = 10;
    generate_new_level();
    // The start and a few other open grids, with and without light.
    for (int spot = 0; spot < 4; spot++) {
      if (spot > 0) {
        int y, x;
        do {
          y = random_below(player->level_height - 2) + 1;
          x = random_below(player->level_width - 2) + 1;
        } while (grid_info[y][x] & GRID_WALL);
        place_player(y, x);
      }
      player->light_radius = spot % 3;
      recompute_player_view();
      std::string why;
      int radius = player->light_radius ? player->light_radius + 1 : 0;
      ASSERT_EQ(compare_with_reference(radius, &why), 0) << "seed " << seed << " spot " << spot << ": " << why;
    }
  }
}

TEST_F(View, ExactCentreLinesOnlyFollowTheirOwnSlope) {
  // A wall at (+1, +2) blocks the centre line to (+1, +3), which stays in view.
  open_level(20, 20);
  place_player(5, 5);
  set_grid_terrain(6, 7, TERRAIN_GRANITE);
  recompute_player_view();
  EXPECT_TRUE(has(6, 8, GRID_IN_VIEW));
  EXPECT_FALSE(has(6, 8, GRID_CLEAR_LINE));
  EXPECT_FALSE(line_of_sight_clear(5, 5, 6, 8));
  EXPECT_TRUE(has(5, 8, GRID_CLEAR_LINE));
}

TEST_F(View, LightRadiusGlowAndBlindness) {
  // A dark room with a lit alcove; walls all round.
  draw_level({
      "##########",
      "#........#",
      "#..@..***#",
      "#.....***#",
      "##########",
  });
  player->light_radius = 0;
  recompute_player_view();
  EXPECT_TRUE(has(3, 4, GRID_IN_VIEW));
  EXPECT_FALSE(has(3, 4, GRID_SEEN));    // own grid in view but not lit
  EXPECT_FALSE(has(3, 5, GRID_SEEN));
  EXPECT_TRUE(has(3, 8, GRID_SEEN));     // glowing floor
  EXPECT_TRUE(has(3, 8, GRID_REMEMBERED));

  player->light_radius = 1;  // sees within distance 1
  recompute_player_view();
  EXPECT_TRUE(has(3, 4, GRID_SEEN));
  EXPECT_TRUE(has(3, 5, GRID_SEEN));
  EXPECT_FALSE(has(3, 6, GRID_SEEN));
  EXPECT_TRUE(has(3, 6, GRID_IN_VIEW));

  player->blind_turns = 5;
  recompute_player_view();
  for (int i = 0; i < view_grid_count; i++) {
    EXPECT_TRUE(grid_info_at_key(view_grid_list[i]) & GRID_IN_VIEW);
    EXPECT_FALSE(grid_info_at_key(view_grid_list[i]) & GRID_SEEN);
  }
  EXPECT_GT(view_grid_count, 20);
}

TEST_F(View, LitRoomWallsSeenFromInsideOnly) {
  // A lit room (its floor and walls glow) above a dark hall.
  draw_level({
      "%%%%%%%",
      "%*****%",
      "%%%%%%%",
      ".......",
      ".......",
  });
  for (int y = 1; y <= 3; y++)
    for (int x = 1; x <= 7; x++) grid_info[y][x] |= GRID_GLOW;
  player->light_radius = 0;
  place_player(2, 3);
  recompute_player_view();
  EXPECT_TRUE(has(1, 3, GRID_SEEN));
  EXPECT_TRUE(has(3, 7, GRID_SEEN));

  // From the dark hall the same wall is in view, but no glowing floor lies on this side.
  place_player(5, 4);
  recompute_player_view();
  EXPECT_TRUE(has(3, 4, GRID_IN_VIEW));
  EXPECT_FALSE(has(3, 4, GRID_SEEN));
  EXPECT_FALSE(has(3, 2, GRID_SEEN));
}


TEST_F(View, LightCarryingMonstersLightTheirSurroundings) {
  draw_level({
      "#################",
      "#...............#",
      "#..@............#",
      "#...............#",
      "#...............#",
      "#################",
  });
  place_player(3, 4);
  // One light-carrying monster at (4, 12), of a race of the test's own.
  monster_race races[8] = {};
  races[7].flags[1] = RF2_HAS_LITE;
  monster_race *const saved_races = monster_race_array;
  monster_race_array = races;
  scoped_level_lists lists;
  monster_record lit{};
  lit.race = 7;
  ASSERT_GT(install_monster_record(4, 12, &lit), 0);
  player->light_radius = 1;
  recompute_player_view();
  for (int y = 3; y <= 5; y++)
    for (int x = 11; x <= 13; x++) EXPECT_TRUE(has(y, x, GRID_SEEN)) << y << "," << x;
  EXPECT_FALSE(has(4, 9, GRID_SEEN));
  // Out of the player's line of sight it lights nothing.
  set_grid_terrain(2, 8, TERRAIN_GRANITE);
  set_grid_terrain(3, 8, TERRAIN_GRANITE);
  set_grid_terrain(4, 8, TERRAIN_GRANITE);
  set_grid_terrain(5, 8, TERRAIN_GRANITE);
  recompute_player_view();
  EXPECT_FALSE(has(4, 12, GRID_SEEN));
  clear_all_monsters();
  monster_race_array = saved_races;
}

TEST_F(View, ClearingTheViewForgetsEveryViewBit) {
  open_level(30, 30);
  place_player(15, 15);
  player->light_radius = 2;
  recompute_player_view();
  ASSERT_GT(view_grid_count, 100);
  clear_player_view();
  EXPECT_EQ(view_grid_count, 0);
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 30; x++)
      EXPECT_FALSE(grid_info[y][x] & (GRID_IN_VIEW | GRID_SEEN | GRID_CLEAR_LINE | GRID_TEMP));
}

class Light : public DungeonTest {};

TEST_F(Light, MagicMappingRemembersFeaturesAndWallsButNotFloor) {
  draw_level({
      "##############",
      "#....+....#..#",
      "#....#....S..#",
      "##############",
  });
  set_grid_terrain(2, 3, TERRAIN_DOWN_STAIRCASE);
  set_grid_terrain(3, 3, TERRAIN_HIDDEN_TRAP);
  set_grid_terrain(3, 4, TERRAIN_TRAP_FIRST);
  player->panel_row = 0;
  player->panel_col = 0;
  map_local_area();
  EXPECT_TRUE(has(2, 3, GRID_REMEMBERED));   // stairs
  EXPECT_TRUE(has(2, 6, GRID_REMEMBERED));   // closed door
  EXPECT_TRUE(has(3, 4, GRID_REMEMBERED));   // visible trap
  EXPECT_TRUE(has(1, 1, GRID_REMEMBERED));   // wall next to open floor
  EXPECT_TRUE(has(3, 11, GRID_REMEMBERED));  // secret door beside floor
  EXPECT_FALSE(has(2, 2, GRID_REMEMBERED));  // floor
  EXPECT_FALSE(has(3, 3, GRID_REMEMBERED));  // hidden trap looks like floor
  EXPECT_TRUE(player->pending_redraw_flags & redraw_map);
}

TEST_F(Light, LightingAndForgettingTheLevel) {
  draw_level({
      "##########",
      "#........#",
      "#...##...#",
      "##########",
  });
  light_entire_level();
  EXPECT_TRUE(has(2, 2, GRID_GLOW));
  EXPECT_TRUE(has(2, 2, GRID_REMEMBERED));  // view_perma_grids on, view_torch_grids off
  EXPECT_TRUE(has(3, 5, GRID_REMEMBERED));
  EXPECT_TRUE(has(1, 1, GRID_GLOW));        // walls next to open grids glow too
  EXPECT_FALSE(has(0, 0, GRID_GLOW));       // the edge beyond a wall does not
  EXPECT_TRUE(player->pending_update_flags & update_view);
  forget_level_map();
  for (int y = 0; y < player->level_height; y++)
    for (int x = 0; x < player->level_width; x++) EXPECT_FALSE(has(y, x, GRID_REMEMBERED));
}

}  // namespace
