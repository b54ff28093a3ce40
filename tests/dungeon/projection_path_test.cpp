// Projection paths, the reach test and the nearby-grid pick.
#include <cstdlib>

#include "dungeon/projection_path.h"
#include "dungeon_fixture.h"
#include "support/random.h"

namespace {

class ProjectionPath : public DungeonTest {
 protected:
  int path[256];
  int trace(int y2, int x2, int range, uint32_t flags, int *ey = nullptr, int *ex = nullptr) {
    int ty = y2, tx = x2;
    int n = trace_projection_path(path, range, player->row, player->col, &ty, &tx, flags);
    if (ey) *ey = ty;
    if (ex) *ex = tx;
    return n;
  }
  int key(int y, int x) { return make_grid_key(y, x); }
};

TEST_F(ProjectionPath, BoltAtAnAdjacentMonster) {
  open_level(20, 40);
  place_player(5, 5);
  grid_monster[5][6] = 3;
  recompute_player_view();
  int y, x;
  ASSERT_EQ(trace(5, 6, 20, pf_stop_at_monster, &y, &x), 1);
  EXPECT_EQ(path[0], key(5, 6));
  EXPECT_EQ(y, 5);
  EXPECT_EQ(x, 6);
  EXPECT_EQ(projection_reaches(5, 5, 5, 6, pf_stop_at_monster), 2);
  // Nothing to trace at the start itself or with no range.
  EXPECT_EQ(trace(5, 5, 20, 0), 0);
  EXPECT_EQ(trace(5, 6, 0, 0), 0);
}

TEST_F(ProjectionPath, MonstersStopOrMarkThePath) {
  open_level(20, 40);
  place_player(5, 5);
  grid_monster[7][10] = 2;   // on the way
  grid_monster[9][15] = 4;   // the target
  recompute_player_view();
  int y, x;
  int n = trace(9, 15, 20, pf_stop_at_monster, &y, &x);
  ASSERT_GT(n, 0);
  EXPECT_EQ(path[n - 1], key(7, 10));
  EXPECT_EQ(y, 7);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(projection_reaches(5, 5, 9, 15, pf_stop_at_monster), 0);

  n = trace(9, 15, 20, pf_note_monsters, &y, &x);
  ASSERT_LT(n, 0);
  EXPECT_EQ(path[-n - 1], key(9, 15));
  EXPECT_EQ(projection_reaches(5, 5, 9, 15, pf_note_monsters), 1);

  grid_monster[7][10] = 0;   // only the target is occupied: a clean path
  n = trace(9, 15, 20, pf_note_monsters);
  EXPECT_GT(n, 0);
  EXPECT_EQ(projection_reaches(5, 5, 9, 15, pf_note_monsters), 2);
  EXPECT_EQ(projection_reaches(5, 5, 9, 15, 0), 1);
}

TEST_F(ProjectionPath, FarTargetsArePulledIn) {
  open_level(20, 60);
  place_player(5, 5);
  recompute_player_view();
  int y, x;
  int n = trace(5, 35, 40, 0, &y, &x);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(x, 24);
  EXPECT_EQ(n, 19);
  // Past the target, the range decides.
  n = trace(5, 12, 10, pf_past_target, &y, &x);
  EXPECT_EQ(n, 10);
  EXPECT_EQ(x, 15);
}

TEST_F(ProjectionPath, WallsStopPathsUnlessPassedThrough) {
  draw_level({
      "..................",
      "..@......#........",
      "..................",
  });
  recompute_player_view();
  int n = trace(2, 16, 20, 0);
  ASSERT_GT(n, 0);
  EXPECT_EQ(path[n - 1], key(2, 10));  // the wall is the last grid
  // Behind the wall there is no clear line from the player: not reachable.
  EXPECT_FALSE(has(2, 16, GRID_CLEAR_LINE));
  EXPECT_EQ(projection_reaches(2, 3, 2, 16, 0), 0);

  // A path that starts elsewhere passes walls with pf_through_walls, and ends at the level's
  // interior edge at the latest.
  int y = 2, x = 16;
  n = trace_projection_path(path, 20, 2, 5, &y, &x, pf_through_walls);
  ASSERT_GT(n, 0);
  EXPECT_EQ(path[n - 1], key(2, 16));
  y = 2;
  x = 40;
  n = trace_projection_path(path, 30, 2, 5, &y, &x, pf_through_walls | pf_past_target);
  ASSERT_GT(n, 0);
  for (int i = 0; i < n; i++) EXPECT_TRUE(grid_in_interior(grid_key_row(path[i]), grid_key_col(path[i])));
  EXPECT_EQ(grid_key_col(path[n - 1]), player->level_width - 2);
}

TEST_F(ProjectionPath, PathsAgreeWithTheViewOnRandomMaps) {
  random_quick_mode = true;
  random_quick_value = 777;
  for (int map = 0; map < 60; map++) {
    open_level(45, 45);
    place_player(22, 22);
    for (int y = 1; y < 44; y++)
      for (int x = 1; x < 44; x++)
        if ((y != 22 || x != 22) && random_below(100) < 15) set_grid_terrain(y, x, TERRAIN_GRANITE);
    recompute_player_view();
    for (int t = 0; t < 60; t++) {
      int ty = random_below(43) + 1, tx = random_below(43) + 1;
      int range = random_below(25) + 1;
      // From the player a path only runs over grids on a clear line (it may step over one
      // that is not), and only its last grid can be a wall.
      int y = ty, x = tx;
      int n = trace_projection_path(path, range, 22, 22, &y, &x, pf_past_target);
      ASSERT_GE(n, 0);
      ASSERT_LE(n, range);
      for (int i = 0; i < n; i++) {
        int gy = grid_key_row(path[i]), gx = grid_key_col(path[i]);
        ASSERT_FALSE(gy == 22 && gx == 22);
        ASSERT_TRUE(has(gy, gx, GRID_CLEAR_LINE));
        if (i < n - 1) {
          ASSERT_FALSE(has(gy, gx, GRID_WALL));
        }
      }
      if (projection_reaches(22, 22, ty, tx, 0)) {
        ASSERT_TRUE(has(ty, tx, GRID_CLEAR_LINE));
      }
      // Between two other grids every step goes to a neighbour.
      int sy = random_below(43) + 1, sx = random_below(43) + 1;
      if (has(sy, sx, GRID_WALL) || (sy == 22 && sx == 22)) continue;
      y = ty;
      x = tx;
      n = trace_projection_path(path, range, sy, sx, &y, &x, 0);
      int py = sy, px = sx;
      for (int i = 0; i < n; i++) {
        int gy = grid_key_row(path[i]), gx = grid_key_col(path[i]);
        ASSERT_LE(std::abs(gy - py), 1);
        ASSERT_LE(std::abs(gx - px), 1);
        if (i < n - 1) {
          ASSERT_FALSE(has(gy, gx, GRID_WALL));
        }
        py = gy;
        px = gx;
      }
    }
  }
}

TEST_F(ProjectionPath, NearbyGridsAreInSightOfTheCentre) {
  draw_level({
      "..........",
      "....#.....",
      "...#.#....",
      "....#.....",
      "..........",
  });
  random_quick_mode = true;
  random_quick_value = 5;
  for (int i = 0; i < 300; i++) {
    int y, x;
    pick_nearby_grid_in_los(&y, &x, 3, 5, 3);
    ASSERT_TRUE(grid_in_interior(y, x));
    ASSERT_LE(grid_distance(3, 5, y, x), 3);
    ASSERT_TRUE(line_of_sight_clear(3, 5, y, x));
  }
}

}  // namespace
