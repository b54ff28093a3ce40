// The projection engine: which grids a bolt, beam, ball or arc reaches, the damage by
// distance, the order of the blast, the drawing and the bookkeeping of what it hit.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "dungeon/grid.h"
#include "dungeon/view.h"
#include "game/game_state.h"
#include "interface/pref_file.h"
#include "magic/launch.h"
#include "magic/projection.h"
#include "magic_fixture.h"
#include "monsters/monster_spells.h"
#include "player/options.h"
#include "player/player.h"
#include "testing/random_sequence.h"

namespace {

using grid = std::pair<int, int>;

// Two kinds of check share this fixture. Most tests only plan a projection and compare the
// returned blast list, its grids, distances, damage table and path length, with geometry worked
// out by hand. The later ones cast for real and then read the shared world state, such as monster
// hit points, messages, terminal calls, noise and the hit record. Since that state outlives a
// single cast, those tests clear the counters they read just before the cast, and put back global
// tables they overwrite.
class ProjectionEngine : public MagicWorld {
 protected:
  projection_blast_list plan(int radius, int y1, int x1, int y2, int x2, int damage, int type, uint32_t flags,
                             int degrees = 0, int diameter = 0) {
    projection_blast_list blast;
    plan_projection(&blast, radius, y1, x1, y2, x2, damage, type, flags, degrees, diameter);
    return blast;
  }
  // The set drops order and repeats, so it suits membership checks only; tests about order or
  // count read the blast arrays directly.
  static std::set<grid> grids_of(const projection_blast_list &blast) {
    std::set<grid> out;
    for (int i = 0; i < blast.count; i++) out.insert({blast.row[i], blast.col[i]});
    return out;
  }
};

constexpr uint32_t ball = pf_explode | pf_grids | pf_objects | pf_monsters;

TEST_F(ProjectionEngine, ABoltAffectsOnlyTheLastGridOfItsPath) {
  projection_blast_list free_flight = plan(0, 10, 20, 10, 30, 50, proj_mana, pf_stop_at_monster | pf_monsters);
  ASSERT_EQ(free_flight.count, 1);
  EXPECT_EQ(grid(free_flight.row[0], free_flight.col[0]), grid(10, 30));
  EXPECT_EQ(free_flight.path_count, 10);

  // The monster stands four grids along the same flight, so the only change between the two
  // identical bolt plans is the obstacle.
  add_monster(RACE_PLAIN, 10, 24);
  projection_blast_list stopped = plan(0, 10, 20, 10, 30, 50, proj_mana, pf_stop_at_monster | pf_monsters);
  ASSERT_EQ(stopped.count, 1);
  EXPECT_EQ(grid(stopped.row[0], stopped.col[0]), grid(10, 24)) << "the first monster's grid ends the bolt";

  // Without pf_stop_at_monster the monster at column 24 does not shorten the path: columns 21 to
  // 30 give 10 grids, the source being left out. Each has distance 0, so a beam does not weaken
  // along its way.
  projection_blast_list beam = plan(0, 10, 20, 10, 30, 50, proj_mana, pf_beam | pf_monsters);
  EXPECT_EQ(beam.count, 10) << "a beam takes every grid of its path";
  for (int i = 0; i < beam.count; i++) EXPECT_EQ(beam.distance[i], 0);
}

TEST_F(ProjectionEngine, ABallBurstsBeforeAWallAndNotBehindIt) {
  // Columns 26 and 27 lie 1 and 2 grids from the burst at column 25, inside the radius of 2, so
  // only the wall can keep them out of the blast.
  wall(10, 26);
  projection_blast_list blast = plan(2, 10, 20, 10, 30, 100, proj_mana, ball);
  EXPECT_EQ(grid(blast.centre_row, blast.centre_col), grid(10, 25)) << "bursts on the last open grid";
  std::set<grid> reached = grids_of(blast);
  EXPECT_TRUE(reached.count({10, 24}));
  EXPECT_FALSE(reached.count({10, 26})) << "the wall itself";
  EXPECT_FALSE(reached.count({10, 27})) << "behind the wall";

  // The target is column 25 itself, which keeps columns 26 and 27 within the radius and leaves
  // pf_through_walls as the reason they are reached.
  projection_blast_list through = plan(2, 10, 20, 10, 25, 100, proj_mana, ball | pf_through_walls);
  EXPECT_TRUE(grids_of(through).count({10, 27}));
  EXPECT_TRUE(grids_of(through).count({10, 26}));

  // Acid and stone to mud reach the face of the wall.
  projection_blast_list acid = plan(2, 10, 20, 10, 30, 100, proj_acid, ball);
  EXPECT_TRUE(grids_of(acid).count({10, 26}));
  EXPECT_FALSE(grids_of(acid).count({10, 27}));
}

TEST_F(ProjectionEngine, DamageFallsOffWithDistance) {
  // With diameter 0 the damage is (damage + d) / (d + 1): 100 gives 101 / 2 = 50, then 102 / 3 =
  // 34. Otherwise it is diameter * damage / (10 * d + 10), capped at the full damage: 60 * 533 /
  // 70 = 456 at distance 6, while distance 5 still gives 533. Beyond the radius it is 0. Negative
  // damage truncates toward zero, so -29 / 2 is -14.
  struct fall_off_case {
    int radius, damage, diameter;
    std::vector<int> expected;  // distances 0, 1, ...
  } cases[] = {
      {2, 100, 0, {100, 50, 34, 0}},
      {1, 100, 20, {100, 100, 0}},
      {3, 100, 40, {100, 100, 100, 100, 0}},
      {3, 533, 60, {533, 533, 533, 533}},
      {20, 533, 60, {533, 533, 533, 533, 533, 533, 456}},
      {2, -30, 0, {-30, -14, -9}},
  };
  for (const fall_off_case &c : cases) {
    // Source and target coincide, so no flight is involved and the damage table depends on the
    // radius, damage and diameter alone.
    projection_blast_list blast = plan(c.radius, 10, 20, 10, 20, c.damage, proj_mana, ball, 0, c.diameter);
    // The table is indexed by distance, not by blast grid. Only the listed distances are compared,
    // so a case needs a trailing 0 to check the cut at its radius.
    for (std::size_t d = 0; d < c.expected.size(); d++)
      EXPECT_EQ(blast.damage[d], c.expected[d]) << "radius " << c.radius << " diameter " << c.diameter << " distance " << d;
  }
}

TEST_F(ProjectionEngine, TheBlastIsOrderedByDistanceAndKeepsItsRadius) {
  projection_blast_list blast = plan(3, 10, 20, 10, 20, 100, proj_mana, ball);
  EXPECT_EQ(grid(blast.row[0], blast.col[0]), grid(10, 20));
  int previous = 0, counted = 0;
  for (int i = 0; i < blast.count; i++) {
    EXPECT_GE(blast.distance[i], previous);
    previous = blast.distance[i];
    EXPECT_EQ(blast.distance[i], grid_distance(10, 20, blast.row[i], blast.col[i]));
    EXPECT_LE(blast.distance[i], 3);
  }
  // The loops cover three grids either side of the centre and the distance test trims that square.
  // The equal count relies on there being no wall in the area, since a wall would hide grids from
  // the blast but not from this count.
  for (int y = 7; y <= 13; y++)
    for (int x = 17; x <= 23; x++)
      if (grid_distance(10, 20, y, x) <= 3) counted++;
  EXPECT_EQ(blast.count, counted) << "an open room: every grid within the radius";
}

// The target gives an arc its direction, not its centre, which remains at the source.
TEST_F(ProjectionEngine, AnArcKeepsToItsWidth) {
  // Aimed due east, 30 degrees wide: directions within 8 units (16 degrees) of east.
  projection_blast_list arc = plan(12, 10, 20, 10, 30, 100, proj_fire, pf_arc | ball, 30, 40);
  std::set<grid> reached = grids_of(arc);
  EXPECT_EQ(grid(arc.centre_row, arc.centre_col), grid(10, 20)) << "an arc starts at its source";
  EXPECT_TRUE(reached.count({10, 20})) << "the caster's own grid is in the list";
  EXPECT_TRUE(reached.count({10, 30}));
  EXPECT_TRUE(reached.count({7, 30}));    // 8 units off the aim
  EXPECT_FALSE(reached.count({6, 30}));   // 11 units off
  EXPECT_FALSE(reached.count({10, 15}));  // behind the caster
  // Four rows down and two columns right is about 63 degrees below east, some 32 units off the
  // aim. The grid is well within the radius of 12, so its direction alone excludes it.
  EXPECT_FALSE(reached.count({14, 22}));
}

TEST_F(ProjectionEngine, TheAngleTableFollowsItsRule) {
  const uint8_t top_row[8] = {68, 67, 66, 65, 64, 63, 62, 62};
  for (int i = 0; i < 8; i++) EXPECT_EQ(projection_angle_table[0][i], top_row[i]) << i;
  // The centre entry has no direction, and 255 lies outside the 0 to 179 range of real angles. The
  // loop below skips it for the same reason.
  EXPECT_EQ(projection_angle_table[20][20], 255);
  for (int dy = -20; dy <= 20; dy++) {
    for (int dx = -20; dx <= 20; dx++) {
      if (!dy && !dx) continue;
      // Rows grow downward, so dy is negated to make up 90 degrees. atan2 gives negative angles
      // for the lower half, which are then moved into 0 to 360.
      double degrees = std::atan2(-dy, dx) * 180.0 / M_PI;
      if (degrees < 0) degrees += 360;
      // A unit is 2 degrees, rounded to the nearest with halves going up. Exact diagonals fall on
      // a half, for example 135 / 2 = 67.5, which must become 68; the tiny addition keeps
      // floating-point error from dropping them to the unit below.
      int units = static_cast<int>(std::floor(degrees / 2 + 0.5 + (std::abs(dx) == std::abs(dy) ? 1e-9 : 0))) % 180;
      EXPECT_EQ(projection_angle_table[dy + 20][dx + 20], units) << dy << "," << dx;
    }
  }
}

TEST_F(ProjectionEngine, AProjectionAtItsOwnSourceTakesThatGrid) {
  projection_blast_list bolt = plan(0, 10, 20, 10, 20, 10, proj_mana, pf_monsters);
  ASSERT_EQ(bolt.count, 1);
  EXPECT_EQ(grid(bolt.row[0], bolt.col[0]), grid(10, 20));
  // Radius 1 in the open covers the centre and its eight neighbours, so a diagonal step counts as
  // distance 1.
  projection_blast_list burst = plan(1, 10, 20, 10, 20, 10, proj_mana, ball);
  EXPECT_EQ(burst.count, 9);
  projection_blast_list at_target = plan(1, 3, 3, 12, 30, 10, proj_mana, ball | pf_start_at_target);
  EXPECT_EQ(grid(at_target.centre_row, at_target.centre_col), grid(12, 30)) << "no flight";
  EXPECT_EQ(at_target.path_count, 0);
}

TEST_F(ProjectionEngine, AnAuraSparesItsCasterAndOtherMonsters) {
  const int caster = add_monster(RACE_PLAIN, PLAYER_ROW, PLAYER_COL + 1, 100);
  // The neighbour is adjacent to the caster, just as the player is, so its untouched hit points
  // cannot be put down to distance.
  const int neighbour = add_monster(RACE_PLAIN, PLAYER_ROW + 1, PLAYER_COL + 1, 100);
  const int hp = player->hp;
  EXPECT_TRUE(monster_aura_burst(caster, proj_mana, 40, 1));
  EXPECT_EQ(monster_list[caster].hp, 100);
  EXPECT_EQ(monster_list[neighbour].hp, 100);
  // 40 damage at distance 1 is (40 + 1) / 2 = 20.
  EXPECT_EQ(player->hp, hp - 20) << "the player stands at distance 1";
}

TEST_F(ProjectionEngine, DrawingStopsWhenBlindButTheEffectsStay) {
  options->base_delay_factor = 2;
  // The glyph tables are global and outlive this test, so they are copied here and restored at the
  // end. The checks in between are EXPECT, not ASSERT, so that a failure cannot return before the
  // restore.
  uint8_t saved_chars[256];
  std::copy(effect_glyph_chars, effect_glyph_chars + 256, saved_chars);
  uint8_t saved_attrs[256];
  std::copy(effect_glyph_attrs, effect_glyph_attrs + 256, saved_attrs);
  std::fill(effect_glyph_chars, effect_glyph_chars + 256, '*');
  std::fill(effect_glyph_attrs, effect_glyph_attrs + 256, 1);
  const int far = add_monster(RACE_PLAIN, PLAYER_ROW, PLAYER_COL + 6, 100);
  memory_term_clear_calls(&screen);
  screen.extra_counts[TERM_EXTRA_DELAY] = 0;
  launch_bolt_toward(proj_mana, 6, 30);
  EXPECT_EQ(monster_list[far].hp, 70);
  EXPECT_GT(screen.extra_counts[TERM_EXTRA_DELAY], 5) << "each step of the flight pauses";
  EXPECT_GT(memory_term_count_calls(&screen, MEMORY_TERM_TEXT), 0);

  // Blindness is set before the counters are cleared, so any output it causes is not taken for
  // drawing by the bolt.
  set_blind_turns(10);
  memory_term_clear_calls(&screen);
  screen.extra_counts[TERM_EXTRA_DELAY] = 0;
  launch_bolt_toward(proj_mana, 6, 30);
  EXPECT_EQ(monster_list[far].hp, 40);
  EXPECT_EQ(screen.extra_counts[TERM_EXTRA_DELAY], 0);
  EXPECT_EQ(memory_term_count_calls(&screen, MEMORY_TERM_TEXT), 0);
  std::copy(saved_chars, saved_chars + 256, effect_glyph_chars);
  std::copy(saved_attrs, saved_attrs + 256, effect_glyph_attrs);
}

TEST_F(ProjectionEngine, UnseenDeathsAreHeardOnceForTheWholeBlast) {
  for (int n : {1, 3}) {
    clear_messages();
    for (int i = 0; i < n; i++) {
      // The monsters stand at columns 10 to 12 around the centre at column 11. Even at distance 1
      // the blast does 25 damage against 5 hit points, so all of them die.
      int m = add_monster(RACE_PLAIN, 5, 10 + i, 5);
      monster_list[m].visible = 0;
    }
    cast_projection(PROJECTION_BY_NOBODY, 2, 5, 11, 5, 11, 50, proj_mana, ball | pf_start_at_target, 0, 0);
    EXPECT_EQ(live_monster_count, 0);
    EXPECT_EQ(messages(), std::vector<std::string>{n == 1 ? "断末魔の悲鳴が聞こえた！" : "いくつもの断末魔の悲鳴が聞こえた！"});
    // The second round expects 3, not 4, so the hit record must start afresh with each cast.
    EXPECT_EQ(projection_hits.monsters_hit, n);
  }
}

TEST_F(ProjectionEngine, ThePlayersSingleHitIsTrackedAndMakesNoise) {
  const int m = add_monster(RACE_PLAIN, PLAYER_ROW, PLAYER_COL + 3, 100);
  extra_noise_next_turn = 0;
  player->base_noise = 200;
  launch_bolt_toward(proj_mana, 6, 10);
  EXPECT_EQ(player->health_monster, m);
  EXPECT_EQ(player->recall_race, RACE_PLAIN);
  EXPECT_EQ(extra_noise_next_turn, 1100);
  launch_ball_toward(proj_sound, 6, 10, 1);
  // The noise is not cleared between the launches. Expecting 10000 and not 11100 shows that the
  // sound value is not added on top of the bolt's.
  EXPECT_EQ(extra_noise_next_turn, 10000) << "sound is heard everywhere";
  extra_noise_next_turn = 0;
}

}  // namespace
