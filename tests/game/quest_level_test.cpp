// Levels that hold a fixed quest of the shipped data, played through the headless game: level
// 11 waits on the Pale Chancellor, so no level made there leads down (no down staircase or
// shaft, and no hidden trap turns out to be a trap door) and the quest's unique stands on it.
// Level 10, which holds no quest, has both ways down.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/player_records.h"
#include "dungeon/grid.h"
#include "headless_game.h"
#include "monsters/monster.h"
#include "objects/place_terrain.h"
#include "player/player.h"

namespace {

constexpr int QUEST_RACE_OF_LEVEL_11 = 497;

struct level_tally {
  int levels = 0;           // levels made at the level number asked for
  int ways_down = 0;        // down staircases and shafts
  int traps = 0;            // hidden traps revealed
  int trap_doors = 0;       // of them, trap doors
  int quest_monsters = 0;   // levels where the quest's unique stands, marked as a quest monster
  std::set<int> starts;     // the player's grids on arrival: each level is a new one
};

// Makes count levels at a level number, one after another, and looks at each as it is entered:
// its ways down, and every hidden trap revealed by the game's own routine (as searching or a
// step onto it does).
level_tally make_levels(int level_number, int count) {
  std::string script = "seed 5\ncharacter 0 0\noption auto_more on\n";
  for (int i = 0; i < count; i++)
    script += "set hp 10000\nset level " + std::to_string(level_number) + "\nset leaving 1\nkeys s\nmark made\n";
  level_tally tally;
  headless_result result = run_headless_script(script, [&](const std::string &) {
    if (player->level_number != level_number) return;
    tally.levels++;
    tally.starts.insert(player->row * 256 + player->col);
    for (int y = 0; y < player->level_height; y++) {
      for (int x = 0; x < player->level_width; x++) {
        const int code = grid_terrain[y][x];
        if (code == TERRAIN_DOWN_STAIRCASE || code == TERRAIN_DOWN_SHAFT) tally.ways_down++;
        if (code != TERRAIN_HIDDEN_TRAP) continue;
        reveal_hidden_trap(y, x);
        tally.traps++;
        if (grid_terrain[y][x] == TERRAIN_TRAP_DOOR) tally.trap_doors++;
      }
    }
    for (int m = 1; m < monster_list_high_water; m++) {
      if (monster_list[m].race == QUEST_RACE_OF_LEVEL_11 && (monster_list[m].state & MONSTER_STATE_QUEST)) {
        tally.quest_monsters++;
        break;
      }
    }
  });
  for (const std::string &failure : result.failures) ADD_FAILURE() << failure;
  return tally;
}

TEST(quest_levels, AFixedQuestLevelHasNoWayDownOverAHundredLevels) {
  const level_tally quest = make_levels(11, 100);
  EXPECT_EQ(quest.levels, 100);
  EXPECT_GT(quest.starts.size(), 50u);
  EXPECT_EQ(quest.ways_down, 0);
  EXPECT_EQ(quest.trap_doors, 0);
  EXPECT_GT(quest.traps, 100);
  EXPECT_EQ(quest.quest_monsters, 100);

  const level_tally plain = make_levels(10, 30);
  EXPECT_EQ(plain.levels, 30);
  EXPECT_GT(plain.ways_down, 30);
  EXPECT_GT(plain.trap_doors, 0);
  EXPECT_EQ(plain.quest_monsters, 0);
}

}  // namespace
