// Sound flow and scent.
#include <cstring>

#include "dungeon_fixture.h"

namespace {

class Flow : public DungeonTest {
 protected:
  uint8_t flow(int c, int y, int x) { return grid_flow[c][y][x]; }
};

TEST_F(Flow, RebuildCountsStepsFromThePlayer) {
  open_level(30, 60);
  place_player(10, 10);
  update_flow_map(false, 0);
  EXPECT_EQ(flow(0, 10, 10), 100);
  EXPECT_EQ(flow(0, 10, 13), 103);
  EXPECT_EQ(flow(0, 13, 13), 103);  // diagonal steps count one
  EXPECT_EQ(flow(0, 10, 58), 148);

  // Standing still changes nothing.
  uint8_t before[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
  std::memcpy(before, grid_flow[0], sizeof before);
  update_flow_map(false, 0);
  EXPECT_EQ(std::memcmp(before, grid_flow[0], sizeof before), 0);
}

TEST_F(Flow, DoorsSeparateTheMovementClasses) {
  draw_level({
      "..........#..........",
      ".....@....+..........",
      "..........#..........",
  });
  for (int y = 1; y <= 3; y++) set_grid_terrain(y, 11, TERRAIN_GRANITE);
  set_grid_terrain(2, 11, TERRAIN_CLOSED_DOOR);
  update_flow_map(false, 0);
  update_flow_map(false, 1);
  EXPECT_EQ(flow(0, 2, 11), 105);
  EXPECT_EQ(flow(0, 2, 15), 109);
  EXPECT_EQ(flow(1, 2, 11), 0);
  EXPECT_EQ(flow(1, 2, 15), 0);

  // Opening the door asks for both maps again, and a forced update rebuilds them.
  player->pending_update_flags = 0;
  set_grid_terrain(2, 11, TERRAIN_OPEN_DOOR);
  ASSERT_EQ(player->pending_update_flags & (update_flow_0 | update_flow_1), update_flow_0 | update_flow_1);
  update_flow_map(true, 1);
  EXPECT_EQ(flow(1, 2, 15), 109);
  // Closing it again takes the far side away from class 1.
  set_grid_terrain(2, 11, TERRAIN_CLOSED_DOOR);
  update_flow_map(true, 1);
  EXPECT_EQ(flow(1, 2, 15), 0);
}

TEST_F(Flow, MovingRefillsAroundThePlayer) {
  open_level(30, 80);
  place_player(10, 10);
  update_flow_map(false, 0);
  // Seven steps away (too far for the short-move shortcut): erase and refill.
  place_player(10, 17);
  update_flow_map(false, 0);
  EXPECT_LT(flow_budget[0], 100);
  int budget = flow_budget[0];
  EXPECT_EQ(flow(0, 10, 17), budget);
  EXPECT_EQ(flow(0, 10, 20), budget + 3);
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 80; x++) ASSERT_NE(flow(0, y, x), FLOW_ERASED) << y << "," << x;
  // A long walk from the last rebuild starts again.
  place_player(10, 40);
  update_flow_map(false, 0);
  EXPECT_EQ(flow_budget[0], 100);
  EXPECT_EQ(flow(0, 10, 40), 100);
}

TEST_F(Flow, ScentStampsTheSurroundingsInSight) {
  draw_level({
      ".......",
      ".......",
      "...@#..",
      ".......",
      ".......",
  });
  grid_scent[1][2] = 77;  // a corner of the 5 x 5 block keeps its old scent
  int clock_before = scent_clock;
  update_scent_map();
  EXPECT_EQ(scent_clock, clock_before - 1);
  EXPECT_EQ(grid_scent[3][4], scent_clock);          // the player's grid
  EXPECT_EQ(grid_scent[2][4], scent_clock + 1);
  EXPECT_EQ(grid_scent[1][4], scent_clock + 2);
  EXPECT_EQ(grid_scent[1][2], 77);
  EXPECT_EQ(grid_scent[3][5], 0);                    // a wall
  EXPECT_EQ(grid_scent[3][6], 0);                    // behind the wall

  // The clock rebases: recent scents move up by 200, old ones are dropped.
  scent_clock = 1;
  std::memset(grid_scent, 0, sizeof grid_scent);
  grid_scent[1][1] = 40;
  grid_scent[1][7] = 120;
  update_scent_map();
  EXPECT_EQ(scent_clock, 200);
  EXPECT_EQ(grid_scent[1][1], 240);
  EXPECT_EQ(grid_scent[1][7], 0);
}

}  // namespace
