// Levels generated from the shipped data: the monsters the level code places obey the
// placement rules and the list stays consistent.
#include <gtest/gtest.h>

#include <string>

#include "data/flag_names.h"
#include "data/startup_steps.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "monsters/monster.h"
#include "monsters/race_select.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "shipped_data.h"
#include "support/random.h"
#include "testing/random_sequence.h"

namespace {

// Generates levels 0 to 12 with six seeds each and checks every populated level twice, before and
// after the monster slots are compacted. SetUp loads the data, zeroes the population counts and
// creates empty lists, so that generation starts from a known state. The checker then compares the
// monster records with the grids, the carried objects and the counters, and returns a text naming
// the first mismatch. TearDown empties the lists before freeing them.
class PopulatedLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(load_shipped_monster_data());
    init_options();
    *player = player_record{};
    player->playing = 1;
    player->char_level = 10;
    for (int race = 1; race < game_limits->monster_race_count; race++) {
      monster_race &r = monster_race_array[race];
      // The race table outlives a single test, and the checker compares these counts with its own
      // tally, so they must start at zero.
      r.alive_count = 0;
      r.max_alive = (r.flags[0] & RF1_UNIQUE) ? 1 : 100;
    }
    reset_dungeon_links();
    init_object_list();
    init_monster_list();
    race_filter_hook = nullptr;
    // The filtered weights are stored in the table, so they have to be recomputed after the hook
    // is cleared.
    apply_race_filter_to_allocation();
  }
  void TearDown() override {
    clear_all_monsters();
    clear_all_objects();
    free_monster_list();
    free_object_list();
    reset_dungeon_links();
    level_ready = 0;
    clear_level_grids();
  }
};

// What is wrong with the monsters of the current level, or an empty text.
std::string check_monsters() {
  int live = 0;
  std::vector<int> alive(game_limits->monster_race_count, 0);
  for (int m = 1; m < monster_list_size; m++) {
    const monster_record &monster = monster_list[m];
    // A race of 0 marks an unused slot, which may lie between live ones.
    if (monster.race == 0) continue;
    std::string where = "monster " + std::to_string(m) + " of race " + std::to_string(monster.race);
    if (m >= monster_list_high_water) return where + " past the mark";
    live++;
    alive[monster.race]++;
    // Record and grid must name each other; a monster moved on one side only is caught here.
    if (grid_monster[monster.row][monster.col] != m) return where + " not on its grid";
    int terrain = grid_terrain[monster.row][monster.col];
    if (terrain == TERRAIN_GLYPH || (terrain >= TERRAIN_MONSTER_TRAP_FIRST && terrain <= TERRAIN_MONSTER_TRAP_LAST))
      return where + " on a glyph or trap";
    const monster_race &race = monster_race_array[monster.race];
    if ((grid_info[monster.row][monster.col] & GRID_WALL) && !(race.flags[1] & (RF2_PASS_WALL | RF2_KILL_WALL)))
      return where + " inside a wall";
    if ((race.flags[0] & RF1_FORCE_DEPTH) && player->level_number < race.level) return where + " too shallow";
    if (monster.hp <= 0 || monster.hp > monster.max_hp) return where + " with bad hit points";
    // Counting the steps ends the walk even if the next links form a loop, since a sound pile
    // can't hold more objects than the list.
    for (int i = monster.first_carried, n = 0; i != 0; i = object_list[i].next, n++) {
      if (n > object_list_size || object_list[i].carrier != m) return where + " with a broken pile";
    }
  }
  if (live != live_monster_count) return "live count";
  // The tally is checked against the stored count as well as the limit, so a unique present twice
  // is reported even when its counter agrees.
  for (int r = 1; r < game_limits->monster_race_count; r++) {
    if (alive[r] != monster_race_array[r].alive_count) return "alive count of race " + std::to_string(r);
    if (alive[r] > monster_race_array[r].max_alive) return "race " + std::to_string(r) + " over its limit";
  }
  return "";
}

TEST_F(PopulatedLevels, EveryLevelNumberGetsSoundMonsters) {
  for (int level_number = 0; level_number <= 12; level_number++) {
    for (int seed = 1; seed <= 6; seed++) {
      SCOPED_TRACE("level " + std::to_string(level_number) + " seed " + std::to_string(seed));
      // Level numbers stay below 100, so each pair gets its own seed: level 3 with seed 2 uses
      // 203.
      start_random_sequence(static_cast<uint32_t>(seed * 100 + level_number));
      player->level_number = static_cast<int16_t>(level_number);
      player->max_level_number = static_cast<int16_t>(level_number);
      generate_new_level();
      EXPECT_GT(live_monster_count, 0);
      EXPECT_EQ(check_monsters(), "");
      refresh_all_monsters_visibility(true);
      // Compaction may give a monster a new index, so the second check looks for grids and carried
      // objects that still name the old one.
      compact_monster_slots(64);
      EXPECT_EQ(check_monsters(), "") << "after compaction";
      // Stops at the first bad level so that its trace isn't buried under later failures.
      if (HasFailure()) return;
    }
  }
}

}  // namespace
