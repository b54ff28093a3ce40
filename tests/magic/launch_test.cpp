// The launch helpers: where aimed effects go, how far balls reach, the effects around the
// player and on the monsters in view.
#include "commands/target.h"
#include "dungeon/grid.h"
#include "dungeon/view.h"
#include "magic/launch.h"
#include "magic/projection.h"
#include "magic_fixture.h"
#include "player/player.h"
#include "testing/random_sequence.h"

namespace {

// Fires the launch helpers at monsters placed at chosen offsets from the player and reads from
// their hit points where the effect went. Monsters start with 1000 hit points and keep their
// losses within a test, so later checks include the damage of earlier launches. The helpers also
// depend on global state such as the current target, the view flags of the grids and the terrain,
// which the tests set up first.
class Launch : public MagicWorld {};

// Direction 6 leads toward higher columns. Direction 5 aims at the current target, if one is set.
constexpr int EAST = 6;

TEST_F(Launch, ABallAtTheTargetFliesPastMonstersInTheWay) {
  const int near = add_monster(RACE_PLAIN, PLAYER_ROW, PLAYER_COL + 2);
  const int far = add_monster(RACE_PLAIN, PLAYER_ROW, PLAYER_COL + 8);
  launch_ball_toward(proj_mana, EAST, 100, 0);
  EXPECT_EQ(monster_list[near].hp, 900) << "by direction the ball stops at the first monster";
  EXPECT_EQ(monster_list[far].hp, 1000);

  set_target_monster(far);
  // The next launch relies on the target, so the test stops here if it is not valid.
  ASSERT_TRUE(is_target_valid());
  launch_ball_toward(proj_mana, 5, 100, 0);
  EXPECT_EQ(monster_list[near].hp, 900) << "at the target it flies past";
  EXPECT_EQ(monster_list[far].hp, 900);
}

TEST_F(Launch, BallsReachNineGridsAtMost) {
  const int edge = add_monster(RACE_PLAIN, PLAYER_ROW - 9, PLAYER_COL);
  // Ten columns and eight rows away, this monster is inside a radius of 15 but outside one of 9,
  // so it would be hurt if the radius were not cut.
  const int beyond = add_monster(RACE_PLAIN, PLAYER_ROW + 8, PLAYER_COL + 10);
  explode_ball_at_grid(PROJECTION_BY_PLAYER, 15, PLAYER_ROW, PLAYER_COL, 100, proj_mana);
  EXPECT_LT(monster_list[edge].hp, 1000);
  EXPECT_EQ(monster_list[beyond].hp, 1000) << "a radius of 15 is cut to 9";
}

TEST_F(Launch, BoltsBeamsAndTheirChance) {
  const int first = add_monster(RACE_PLAIN, PLAYER_ROW, PLAYER_COL + 2);
  const int second = add_monster(RACE_PLAIN, PLAYER_ROW, PLAYER_COL + 4);
  launch_bolt_toward(proj_mana, EAST, 10);
  EXPECT_EQ(monster_list[first].hp, 990);
  EXPECT_EQ(monster_list[second].hp, 1000);
  launch_beam_toward(proj_mana, EAST, 10);
  EXPECT_EQ(monster_list[first].hp, 980);
  EXPECT_EQ(monster_list[second].hp, 990);
  // The first monster is hit either way; only the second tells a bolt from a beam. It stays at 990
  // after the bolt and drops to 980 after the beam.
  launch_bolt_or_beam(0, proj_mana, EAST, 10);
  EXPECT_EQ(monster_list[second].hp, 990) << "0 in 100: a bolt";
  launch_bolt_or_beam(100, proj_mana, EAST, 10);
  EXPECT_EQ(monster_list[second].hp, 980) << "100 in 100: a beam";
}

TEST_F(Launch, StoneToMudBeamsOpenWalls) {
  wall(PLAYER_ROW, PLAYER_COL + 3);
  grid_info[PLAYER_ROW][PLAYER_COL + 3] |= GRID_REMEMBERED;
  EXPECT_TRUE(launch_stone_to_mud_beam(EAST, 20));
  EXPECT_EQ(grid_terrain[PLAYER_ROW][PLAYER_COL + 3], TERRAIN_FLOOR);
}

// The steps build on each other: the doors made first are what the second call removes, and the
// floor must be back before a monster can stand next to the player.
TEST_F(Launch, AroundThePlayer) {
  create_doors_around_player();
  int doors = 0;
  for (int dy = -1; dy <= 1; dy++)
    for (int dx = -1; dx <= 1; dx++) doors += grid_terrain[PLAYER_ROW + dy][PLAYER_COL + dx] == TERRAIN_CLOSED_DOOR;
  EXPECT_EQ(doors, 8) << "every neighbour, never the player's own grid";
  destroy_doors_and_traps_around_player();
  for (int dy = -1; dy <= 1; dy++)
    for (int dx = -1; dx <= 1; dx++) EXPECT_EQ(grid_terrain[PLAYER_ROW + dy][PLAYER_COL + dx], TERRAIN_FLOOR);

  // Sleep works at full power next to the player, and nowhere farther.
  player->char_level = 50;
  start_random_sequence(8);
  const int next = add_monster(RACE_PLAIN, PLAYER_ROW + 1, PLAYER_COL + 1);
  const int two_away = add_monster(RACE_PLAIN, PLAYER_ROW + 2, PLAYER_COL);
  sleep_monsters_around_player();
  EXPECT_EQ(monster_list[next].sleep, 500);
  EXPECT_EQ(monster_list[two_away].sleep, 0);
}

TEST_F(Launch, MonstersInViewEachTakeTheirOwnProjection) {
  wall(4, 9);
  wall(5, 9);
  wall(6, 9);
  const int seen = add_monster(RACE_EVIL, PLAYER_ROW, PLAYER_COL + 5);
  const int hidden = add_monster(RACE_EVIL, 5, 5);
  const int plain = add_monster(RACE_PLAIN, PLAYER_ROW + 3, PLAYER_COL);
  // The three walls must really hide this grid, or the hit points of the hidden monster would
  // prove nothing.
  ASSERT_FALSE(grid_info[5][5] & GRID_CLEAR_LINE);
  dispel_evil_in_view(50);
  EXPECT_EQ(monster_list[seen].hp, 950);
  EXPECT_EQ(monster_list[hidden].hp, 1000);
  EXPECT_EQ(monster_list[plain].hp, 1000);
  dispel_all_in_view(50);
  EXPECT_EQ(monster_list[plain].hp, 950);
  // Near a point: line of sight from the point itself.
  project_on_monsters_near_point(5, 5, proj_dispel_all, 50);
  // This is the hidden monster's first loss. The seen one has already lost 50 to each of the two
  // dispels and stays at 900, so the launch from the point did not reach it.
  EXPECT_EQ(monster_list[hidden].hp, 950);
  EXPECT_EQ(monster_list[seen].hp, 900);
}

TEST_F(Launch, WakingAndHasting) {
  const int seen = add_monster(RACE_PLAIN, PLAYER_ROW, PLAYER_COL + 5);
  const int other = add_monster(RACE_PLAIN, PLAYER_ROW + 5, PLAYER_COL);
  monster_list[seen].sleep = monster_list[other].sleep = 100;
  // Takes the grid out of view by hand without moving the monster. Waking must work regardless of
  // view, hasting only within it. The cast is needed because ~ gives an int while the flags are 16
  // bits wide.
  grid_info[PLAYER_ROW + 5][PLAYER_COL] &= static_cast<uint16_t>(~GRID_IN_VIEW);
  wake_all_and_haste_visible_monsters(0);
  EXPECT_EQ(monster_list[seen].sleep, 0);
  EXPECT_EQ(monster_list[other].sleep, 0);
  EXPECT_GE(monster_list[seen].haste_turns, 50);
  EXPECT_EQ(monster_list[other].haste_turns, 0);
}

TEST_F(Launch, ShapedProjectionsChooseTheirFallOff) {
  // A 30 degree arc of radius 20 keeps full damage to distance 5 (diameter 60).
  const int close = add_monster(RACE_PLAIN, PLAYER_ROW, PLAYER_COL + 5);
  const int farther = add_monster(RACE_PLAIN, PLAYER_ROW, PLAYER_COL + 12);
  launch_arc_toward(proj_mana, EAST, 100, 0, 30);
  EXPECT_EQ(monster_list[close].hp, 900);
  // 60 * 100 / 130 is 46 in whole numbers, which leaves 954. At distance 5 the divisor is 60,
  // equal to the diameter, so the full 100 is dealt.
  EXPECT_EQ(monster_list[farther].hp, 1000 - 60 * 100 / 130);
  // No width: a beam on monsters; a full circle: a ball.
  launch_shaped_projection(PROJECTION_BY_PLAYER, 0, PLAYER_ROW, PLAYER_COL, PLAYER_ROW, PLAYER_COL + 12, 10, proj_mana,
                           0, 0);
  EXPECT_EQ(monster_list[close].hp, 890);
  // Added only after the beam, so it starts the ball test at full hit points.
  const int beside = add_monster(RACE_PLAIN, PLAYER_ROW - 1, PLAYER_COL + 5);
  launch_shaped_projection(PROJECTION_BY_PLAYER, 1, PLAYER_ROW, PLAYER_COL, PLAYER_ROW, PLAYER_COL + 12, 10, proj_mana,
                           0, 360);
  EXPECT_EQ(monster_list[close].hp, 880) << "stops at the first monster";
  // The ball bursts at the close monster instead of flying on to column 12, and one grid from its
  // center half of the 10 is dealt.
  EXPECT_EQ(monster_list[beside].hp, 995);
}

TEST_F(Launch, TheTemporaryGridListEmpties) {
  temp_grid_rows[0] = 3;
  temp_grid_cols[0] = 4;
  // The list and the grid flag are set together, as emptying the list has to clear the flag of
  // each listed grid as well as the count.
  grid_info[3][4] |= GRID_TEMP;
  temp_grid_count = 1;
  empty_temp_grid_list();
  EXPECT_EQ(temp_grid_count, 0);
  EXPECT_FALSE(grid_info[3][4] & GRID_TEMP);
}

}  // namespace
