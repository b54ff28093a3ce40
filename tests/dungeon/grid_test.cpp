// Grid queries: distance, depth, line of sight, the terrain setter and its bookkeeping,
// alterable grids and interrupting the player.
#include "data/object_records.h"
#include "testing/world/scoped_lists.h"
#include "dungeon_fixture.h"

namespace {

TEST(GridQueries, DistanceAndDepthTables) {
  struct {
    int y1, x1, y2, x2, expected;
  } distances[] = {{0, 0, 3, 5, 6}, {0, 0, 1, 1, 1}, {0, 0, 20, 1, 20}, {5, 5, 5, 5, 0}, {9, 2, 0, 0, 10}};
  for (const auto &d : distances)
    EXPECT_EQ(grid_distance(d.y1, d.x1, d.y2, d.x2), d.expected) << d.y2 << "," << d.x2;

  const int depths[13] = {0, 1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 39, 41};
  for (int n = 0; n <= 12; n++) EXPECT_EQ(level_number_to_depth(n), depths[n]) << n;

  EXPECT_EQ(special_room_chance_for_depth(1), 2);
  EXPECT_EQ(special_room_chance_for_depth(20), 40);
  EXPECT_EQ(special_room_chance_for_depth(37), 57);
  EXPECT_EQ(special_room_chance_for_depth(39), 10);
}

class LineOfSight : public DungeonTest {};

TEST_F(LineOfSight, ShortLinesAndKnightMoves) {
  open_level(12, 12);
  set_grid_terrain(5, 5, TERRAIN_GRANITE);
  set_grid_terrain(6, 6, TERRAIN_GRANITE);
  // Diagonal neighbours see each other even between two walls.
  set_grid_terrain(5, 6, TERRAIN_GRANITE);
  EXPECT_TRUE(line_of_sight_clear(5, 5, 6, 6));
  EXPECT_TRUE(line_of_sight_clear(6, 5, 5, 6));

  // Knight's move: the near orthogonal grid decides; the other one does not matter.
  open_level(12, 12);
  set_grid_terrain(4, 4, TERRAIN_GRANITE);
  EXPECT_TRUE(line_of_sight_clear(5, 5, 3, 4));
  EXPECT_TRUE(line_of_sight_clear(5, 5, 4, 3));
  open_level(12, 12);
  set_grid_terrain(4, 5, TERRAIN_GRANITE);
  EXPECT_FALSE(line_of_sight_clear(5, 5, 3, 4));
}

TEST_F(LineOfSight, StraightLinesTestEveryGridBetween) {
  open_level(12, 20);
  set_grid_terrain(5, 9, TERRAIN_CLOSED_DOOR);
  EXPECT_FALSE(line_of_sight_clear(5, 2, 5, 15));
  EXPECT_FALSE(line_of_sight_clear(5, 15, 5, 2));
  EXPECT_TRUE(line_of_sight_clear(5, 2, 5, 9));   // the end grid itself is never tested
  EXPECT_TRUE(line_of_sight_clear(5, 9, 5, 2));
  set_grid_terrain(3, 4, TERRAIN_RUBBLE);
  EXPECT_FALSE(line_of_sight_clear(1, 4, 8, 4));
  EXPECT_TRUE(line_of_sight_clear(3, 4, 8, 4));
}

TEST_F(LineOfSight, CornerCrossingsSkipTheGridsBesideTheCorner) {
  // From (2,2) to (3,5) the line passes exactly through the corner between (2,3), (2,4),
  // (3,3) and (3,4): the two grids beside the corner are not looked at.
  open_level(12, 12);
  set_grid_terrain(2, 4, TERRAIN_GRANITE);
  set_grid_terrain(3, 3, TERRAIN_GRANITE);
  EXPECT_TRUE(line_of_sight_clear(2, 2, 3, 5));
  set_grid_terrain(3, 4, TERRAIN_GRANITE);
  EXPECT_FALSE(line_of_sight_clear(2, 2, 3, 5));
  // The diagonal likewise goes from corner to corner.
  open_level(12, 12);
  set_grid_terrain(3, 4, TERRAIN_GRANITE);
  set_grid_terrain(4, 3, TERRAIN_GRANITE);
  EXPECT_TRUE(line_of_sight_clear(2, 2, 6, 6));
  set_grid_terrain(4, 4, TERRAIN_GRANITE);
  EXPECT_FALSE(line_of_sight_clear(2, 2, 6, 6));
}

class TerrainSetter : public DungeonTest {};

TEST_F(TerrainSetter, WallBitAndFlowRequestsFollowTheCode) {
  open_level(6, 6);
  for (int code = 0; code < 84; code++) {
    set_grid_terrain(2, 2, TERRAIN_FLOOR);
    player->pending_update_flags = 0;
    set_grid_terrain(2, 2, code);
    bool wall = code >= 32 && code <= 63;
    EXPECT_EQ(has(2, 2, GRID_WALL), wall) << code;
    uint32_t flows = update_flow_0 | update_flow_1;
    EXPECT_EQ(player->pending_update_flags, wall ? flows : 0u) << code;
  }
  // Opening a door asks for both maps; floor to floor asks for nothing.
  set_grid_terrain(2, 2, TERRAIN_CLOSED_DOOR);
  player->pending_update_flags = 0;
  set_grid_terrain(2, 2, TERRAIN_OPEN_DOOR);
  EXPECT_EQ(player->pending_update_flags, update_flow_0 | update_flow_1);
  player->pending_update_flags = 0;
  set_grid_terrain(3, 3, TERRAIN_FLOOR);
  EXPECT_EQ(player->pending_update_flags, 0u);
}

TEST_F(TerrainSetter, RemembersOnlyOnceTheLevelIsReady) {
  open_level(6, 6);
  grid_info[2][2] |= GRID_SEEN;
  set_grid_terrain(2, 2, TERRAIN_RUBBLE);
  EXPECT_FALSE(has(2, 2, GRID_REMEMBERED));
  level_ready = 1;
  set_grid_terrain(2, 2, TERRAIN_GRANITE);
  EXPECT_TRUE(has(2, 2, GRID_REMEMBERED));
}

TEST_F(TerrainSetter, AlterableGrids) {
  open_level(6, 6);
  // A blank kind table for a pile of two objects of the test's own lists.
  object_kind kinds[8] = {};
  object_kind *const saved_kinds = object_kind_array;
  object_kind_array = kinds;
  scoped_level_lists lists;
  struct {
    int code;
    bool alterable;
  } cases[] = {{TERRAIN_FLOOR, true},           {TERRAIN_GRANITE, true},
               {TERRAIN_SHOP_FIRST, false},     {TERRAIN_SHOP_LAST, false},
               {TERRAIN_PERMANENT_BUILDING, false}, {TERRAIN_PERMANENT_EDGE, false},
               {TERRAIN_UP_STAIRCASE, false},   {TERRAIN_DOWN_SHAFT, false},
               {TERRAIN_MONSTER_TRAP_FIRST, true}};
  for (const auto &c : cases) {
    set_grid_terrain(2, 2, c.code);
    EXPECT_EQ(grid_is_alterable(2, 2), c.alterable) << c.code;
  }
  set_grid_terrain(2, 2, TERRAIN_FLOOR);
  const int under = scoped_level_lists::add_floor_object(2, 2, 5);
  scoped_level_lists::add_floor_object(2, 2, 5);
  EXPECT_TRUE(grid_is_alterable(2, 2));
  object_list[under].artifact = 1;  // the artifact lies under the top object
  EXPECT_FALSE(grid_is_alterable(2, 2));
  object_kind_array = saved_kinds;
}

class Interrupt : public DungeonTest {};

TEST_F(Interrupt, StopsActivityAndSearchOnlyWhenAsked) {
  player->command_repeat = 5;
  player->resting = 10;
  player->running = 1;
  player->search_mode = 1;
  interrupt_player_activity(false);
  EXPECT_EQ(player->command_repeat, 0);
  EXPECT_EQ(player->resting, 0);
  EXPECT_EQ(player->running, 0);
  EXPECT_EQ(player->search_mode, 1);
  EXPECT_TRUE(player->pending_redraw_flags & redraw_activity);
  EXPECT_TRUE(player->pending_update_flags & update_light);
  interrupt_player_activity(true);
  EXPECT_EQ(player->search_mode, 0);
  EXPECT_TRUE(player->pending_update_flags & update_bonuses);
}

}  // namespace
