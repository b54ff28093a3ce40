// The quest monsters of a new classic level.
#include "data/monster_race.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "monsters/monster.h"
#include "monsters/place_monster.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Random grids tried for each placement; a level without room for the quest gives up.
constexpr int GRID_TRIES = 10000;
// Grids offered to a quest's unique before the level goes without it.
constexpr int UNIQUE_TRIES = 100;

// A random empty floor grid of the level; false when none was found in the tries.
bool random_empty_floor(int *y, int *x) {
  for (int tries = 0; tries < GRID_TRIES; tries++) {
    const int ty = 1 + random_below(player->level_height - 2), tx = 1 + random_below(player->level_width - 2);
    if (grid_terrain[ty][tx] == TERRAIN_FLOOR && !grid_object[ty][tx] && !grid_monster[ty][tx]) {
      *y = ty;
      *x = tx;
      return true;
    }
  }
  return false;
}

// Every monster of the race on the level becomes a quest monster.
void mark_race_as_quest_monsters(int race) {
  for (int m = 1; m < monster_list_high_water; m++)
    if (monster_list[m].race == race) monster_list[m].state |= MONSTER_STATE_QUEST;
}

}  // namespace

void place_quest_monsters() {
  if (!quest_array || !game_limits || !monster_race_array) return;
  for (int q = 0; q < game_limits->quest_count; q++) {
    const quest_record &quest = quest_array[q];
    if (quest.level != player->level_number || quest.race <= 0) continue;
    if (quest.race >= game_limits->monster_race_count) continue;
    const monster_race &race = monster_race_array[quest.race];
    int y = 0, x = 0;
    if (quest.type == QUEST_TYPE_KILL_RACE || quest.type == QUEST_TYPE_HUNT_3) {
      const int wanted = quest.to_kill - quest.killed;
      // Each round places a group; a round that adds nobody ends the placing.
      while (race.alive_count < wanted && random_empty_floor(&y, &x)) {
        const int before = race.alive_count;
        place_monster_with_company(y, x, quest.race, true, true);
        if (race.alive_count == before) break;
      }
      mark_race_as_quest_monsters(quest.race);
    } else if (quest.type == QUEST_TYPE_KILL_UNIQUE || quest.type == QUEST_TYPE_HUNT_4) {
      // A grid the race may not stand on is passed over for another.
      for (int tries = 0; tries < UNIQUE_TRIES && race.alive_count == 0 && random_empty_floor(&y, &x); tries++)
        create_monster_on_grid(y, x, quest.race, true);
      mark_race_as_quest_monsters(quest.race);
    }
  }
}
