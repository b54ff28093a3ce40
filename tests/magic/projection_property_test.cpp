// Balls and breaths at random targets over a thousand levels generated from the shipped data:
// nothing is written outside the level, no monster or object is left inside rock, and the
// damage at each grid is the one its distance from the centre gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/allocation.h"
#include "data/startup_steps.h"
#include "data/data_init.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "magic/projection.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_spells.h"
#include "monsters/race_select.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "terminal/memory_term.h"
#include "testing/key_reader_state.h"
#include "testing/random_sequence.h"
#include "testing/world/game_world.h"

namespace {

// A whole game (the shipped data through the real start-up, every module wired) whose
// character, a level 20 warrior, goes down to generated levels.
class ProjectionProperty : public game_world {
 protected:
  void SetUp() override {
    game_world::SetUp();
    player->char_level = player->max_char_level = 20;
    for (int race = 1; race < game_limits->monster_race_count; race++) {
      monster_race &r = monster_race_array[race];
      r.alive_count = 0;
      r.max_alive = (r.flags[0] & RF1_UNIQUE) ? 1 : 100;
    }
    memory->recording = false;
  }
};

// The grid arrays beyond the level's height and width, to compare before and after.
struct outside_snapshot {
  std::vector<uint16_t> info;
  std::vector<int> rest;
  void take() {
    info.clear();
    rest.clear();
    for (int y = 0; y < MAX_LEVEL_HEIGHT; y++) {
      for (int x = 0; x < GRID_INFO_ROW; x++) {
        const bool outside = y >= player->level_height || x >= player->level_width;
        if (!outside) continue;
        info.push_back(grid_info[y][x]);
        if (x < MAX_LEVEL_WIDTH)
          for (int v : {int(grid_terrain[y][x]), int(grid_object[y][x]), int(grid_monster[y][x])}) rest.push_back(v);
      }
    }
  }
};

std::string at(int y, int x) { return " at " + std::to_string(y) + "," + std::to_string(x); }

// No monster or object inside rock it cannot be in.
std::string check_nothing_in_rock() {
  for (int m = 1; m < monster_list_high_water; m++) {
    const monster_record &monster = monster_list[m];
    if (!monster.race) continue;
    if (grid_monster[monster.row][monster.col] != m) return "monster off its grid" + at(monster.row, monster.col);
    const monster_race &race = monster_race_array[monster.race];
    if ((grid_info[monster.row][monster.col] & GRID_WALL) && !(race.flags[1] & (RF2_PASS_WALL | RF2_KILL_WALL)))
      return "monster in rock" + at(monster.row, monster.col);
  }
  for (int y = 0; y < player->level_height; y++)
    for (int x = 0; x < player->level_width; x++)
      if (grid_object[y][x] && (grid_info[y][x] & GRID_WALL)) return "object in rock" + at(y, x);
  return "";
}

// The damage the rules give at a distance.
int expected_damage(int damage, int d, int radius, int diameter) {
  if (d > radius) return 0;
  const int factor = diameter & 0xff;
  if (factor == 0 || d == 0) return (damage + d) / (d + 1);
  return std::min(factor * damage / (10 * d + 10), damage);
}

// The blast's shape and damages follow the rules; an empty text when so.
std::string check_plan(const projection_blast_list &b, int radius, int damage, int diameter) {
  for (int i = 0; i < b.count; i++) {
    if (!grid_in_bounds(b.row[i], b.col[i])) return "a blast grid outside the level" + at(b.row[i], b.col[i]);
    if (b.distance[i] != grid_distance(b.centre_row, b.centre_col, b.row[i], b.col[i])) return "a wrong distance";
    if (b.distance[i] > radius) return "a grid beyond the radius";
    if (i && b.distance[i] < b.distance[i - 1]) return "the blast out of order";
  }
  for (int d = 0; d <= PROJECTION_MAX_RADIUS; d++)
    if (b.damage[d] != expected_damage(damage, d, radius, diameter)) return "the damage at distance " + std::to_string(d);
  return "";
}

// The hit points of the monsters on the blast's grids before it.
struct monster_hp {
  int m, race, hp, distance;
};
std::vector<monster_hp> monsters_in(const projection_blast_list &b, int caster) {
  std::vector<monster_hp> out;
  for (int i = 0; i < b.count; i++) {
    const int m = grid_monster[b.row[i]][b.col[i]];
    if (m <= 0 || m == caster || (grid_info[b.row[i]][b.col[i]] & GRID_WALL)) continue;
    const monster_record &monster = monster_list[m];
    out.push_back({m, monster.race, monster.hp, b.distance[i]});
  }
  return out;
}

// A mana blast wounds every surviving monster by exactly the damage of its distance (uniques
// and quest monsters aside when a monster cast it).
std::string check_wounds(const std::vector<monster_hp> &before, const projection_blast_list &b, bool by_monster) {
  for (const monster_hp &h : before) {
    const monster_record &monster = monster_list[h.m];
    if (monster.race != h.race) continue;  // died
    const monster_race &race = monster_race_array[h.race];
    if (by_monster && ((race.flags[0] & RF1_UNIQUE) || (monster.state & MONSTER_STATE_QUEST))) continue;
    if (h.hp - monster.hp != b.damage[h.distance])
      return "a wound of " + std::to_string(h.hp - monster.hp) + " at distance " + std::to_string(h.distance) +
             " instead of " + std::to_string(b.damage[h.distance]);
  }
  return "";
}

TEST_F(ProjectionProperty, BallsAndBreathsStayInTheLevelAndFallOffByDistance) {
  constexpr int LEVELS = 1000;
  int balls = 0, breaths = 0, wounds = 0;
  for (int seed = 1; seed <= LEVELS; seed++) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    start_random_sequence(static_cast<uint32_t>(seed));
    player->level_number = static_cast<int16_t>(1 + seed % DEEPEST_LEVEL_NUMBER);
    player->max_level_number = player->level_number;
    generate_new_level();
    player->hp = player->max_hp = 30000;
    player->blind_turns = 1;  // no drawing: the effects are the same

    outside_snapshot before;
    before.take();

    // A ball of mana from the player at a random interior grid.
    const int ty = 1 + random_below(player->level_height - 2), tx = 1 + random_below(player->level_width - 2);
    const int radius = 1 + random_below(6), damage = 50 + random_below(400);
    const uint32_t ball_flags = pf_explode | pf_grids | pf_objects | pf_monsters | pf_stop_at_monster;
    projection_blast_list plan;
    plan_projection(&plan, radius, player->row, player->col, ty, tx, damage, proj_mana, ball_flags, 0, 0);
    ASSERT_EQ(check_plan(plan, radius, damage, 0), "");
    const std::vector<monster_hp> hit = monsters_in(plan, PROJECTION_BY_PLAYER);
    cast_projection(PROJECTION_BY_PLAYER, radius, player->row, player->col, ty, tx, damage, proj_mana, ball_flags, 0, 0);
    balls++;
    wounds += static_cast<int>(hit.size());
    ASSERT_EQ(check_wounds(hit, plan, false), "");

    // A breath from a random monster at the player, of an element that reshapes the level.
    int breather = 0;
    for (int tries = 0; tries < 20 && !breather; tries++) {
      const int m = 1 + random_below(std::max<int>(monster_list_high_water - 1, 1));
      if (live_monster(m)) breather = m;
    }
    if (breather) {
      const monster_record &b = monster_list[breather];
      const bool powerful = (monster_race_array[b.race].flags[1] & RF2_POWERFUL) != 0;
      const int degrees = 20 + 10 * random_below(5);
      const int diameter = degrees >= (powerful ? 120 : 60) ? 20 : (powerful ? 2400 : 1200) / degrees;
      const int breath = 100 + random_below(700);
      const uint32_t arc_flags = pf_arc | pf_explode | pf_grids | pf_objects | pf_monsters | pf_player;
      plan_projection(&plan, PROJECTION_MAX_RADIUS, b.row, b.col, player->row, player->col, breath, proj_mana,
                      arc_flags, degrees, diameter);
      ASSERT_EQ(check_plan(plan, PROJECTION_MAX_RADIUS, breath, diameter), "");
      const std::vector<monster_hp> caught = monsters_in(plan, breather);
      monster_breathe_arc(degrees, breather, proj_mana, breath, 0);
      breaths++;
      wounds += static_cast<int>(caught.size());
      ASSERT_EQ(check_wounds(caught, plan, true), "");
      // And one that melts walls, burns and breaks what it finds.
      static const int reshaping[4] = {proj_acid, proj_fire, proj_plasma, proj_shards};
      if (live_monster(breather))
        monster_breathe_arc(degrees, breather, reshaping[seed % 4], breath, 0);
    }
    cast_projection(PROJECTION_BY_PLAYER, 3, player->row, player->col, ty, tx, 20, proj_stone_to_mud,
                    pf_explode | pf_grids | pf_objects | pf_monsters | pf_through_walls, 0, 0);

    outside_snapshot after;
    after.take();
    ASSERT_TRUE(before.info == after.info && before.rest == after.rest) << "something was written outside the level";
    ASSERT_EQ(check_nothing_in_rock(), "");
    free_message_log();
    init_message_log();
  }
  clear_all_monsters();
  clear_all_objects();
  EXPECT_EQ(balls, LEVELS);
  EXPECT_GT(breaths, LEVELS / 2);
  EXPECT_GT(wounds, LEVELS / 2) << "the blasts met monsters";
}

}  // namespace
