// Teleports.
#include "monsters/teleport.h"

#include <algorithm>
#include <vector>

#include "data/player_records.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "game/game.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "town/quest_lookup.h"

namespace {

// A grid a teleported monster may land on: inside, not a wall, nobody there, and neither a
// monster trap nor a glyph.
bool monster_landing_grid(int y, int x) {
  // Callers pass raw random coordinates, so the interior test has to come before the arrays are
  // indexed.
  if (!grid_in_interior(y, x)) return false;
  int terrain = grid_terrain[y][x];
  if (terrain_is_wall(terrain) || grid_monster[y][x] != 0) return false;
  if (terrain >= TERRAIN_MONSTER_TRAP_FIRST && terrain <= TERRAIN_MONSTER_TRAP_LAST) return false;
  return terrain != TERRAIN_GLYPH;
}

// Empty floor: plain floor with no object and nobody on it.
bool empty_floor(int y, int x) {
  // No bounds check here: callers must pass coordinates on the level.
  return grid_terrain[y][x] == TERRAIN_FLOOR && grid_object[y][x] == 0 && grid_monster[y][x] == 0;
}

void move_monster(const monster_record &monster, int y, int x) {
  play_sound_event(MSG_TPOTHER);
  swap_grid_occupants(monster.row, monster.col, y, x);
}

void move_player(int y, int x) {
  play_sound_event(MSG_TELEPORT);
  swap_grid_occupants(player->row, player->col, y, x);
  process_all_pending_work();
}

// The quest bound to the player's quest level is no longer started.
void cancel_player_quest() {
  int index = quest_waiting_at_level(player->quest_level);
  if (index >= 0) quest_array[index].started = 0;
}

}  // namespace

void teleport_monster_away(int m, int distance) {
  monster_record *monster = live_monster(m);
  if (!monster) return;
  int d = std::clamp(distance, 1, MONSTER_TELEPORT_RANGE_MAX);
  int min = d / 2;
  // Each round doubles the range; once it is as wide as the level allows and the lower limit
  // is 0, a round that finds nothing means there is no grid at all.
  for (int round = 0; round < 32; round++) {
    for (int tries = 0; tries < 500; tries++) {
      int y = 0, x = 0, dist = -1;
      // dist starts at -1 to force a first draw. The redraw limit ends the loop when no draw hits
      // the ring, and the test after it discards that failed result.
      for (int redraw = 0; redraw < 100000 && (dist < min || dist > d); redraw++) {
        y = monster->row - d + random_below(2 * d + 1);
        x = monster->col - d + random_below(2 * d + 1);
        dist = grid_distance(monster->row, monster->col, y, x);
      }
      if (dist < min || dist > d) continue;
      if (!monster_landing_grid(y, x)) continue;
      monster->target_row = monster->target_col = 0;
      move_monster(*monster, y, x);
      return;
    }
    if (d == MONSTER_TELEPORT_RANGE_MAX && min == 0) return;
    // A distance of 10 searches 5 to 10, then 2 to 20, 1 to 40, 0 to 80, 0 to 160 and 0 to 200.
    d = std::min(2 * d, MONSTER_TELEPORT_RANGE_MAX);
    min /= 2;
  }
}

void teleport_player_away(int distance) {
  const int height = player->level_height, width = player->level_width;
  const int level_size = grid_distance(0, 0, height, width);
  int far = std::min(distance, level_size);
  // The lower limit is held to 40 percent of the level size, so that a long teleport on a small
  // level still has a ring to land in: distance 100 with size 60 gives far 60 and near 24.
  int near = std::min(distance / 2, 4 * level_size / 10);
  std::vector<int> candidates;
  candidates.reserve(20);
  const int py = player->row, px = player->col;
  for (;;) {
    int top = std::max(py - far, 0), bottom = std::min(py + far, height - 1);
    int left = std::max(px - far, 0), right = std::min(px + far, width - 1);
    bool covers_level = top == 0 && left == 0 && bottom == height - 1 && right == width - 1;
    for (int draw = 0; draw < 10000 && candidates.size() < 20; draw++) {
      int y = top + random_below(bottom - top + 1);
      int x = left + random_below(right - left + 1);
      int dist = grid_distance(py, px, y, x);
      // Both ends are excluded, which also rules out the player's own grid at distance 0.
      if (dist <= near || dist >= far) continue;
      if (!empty_floor(y, x) || (grid_info[y][x] & GRID_VAULT)) continue;
      candidates.push_back(make_grid_key(y, x));
    }
    // Four candidates are enough to stop widening. Those found in narrower rounds are kept, and
    // the same grid may be in the list twice.
    if (candidates.size() >= 20 || candidates.size() > 3) break;
    // The search cannot widen any more: take what it found, or stay.
    if (covers_level && near == 0 && far >= level_size) break;
    far *= 2;
    // Limits of 10 and 5 become 20 and 3, then 40 and 1, then 80 and 0; near has to reach 0 before
    // the search may give up.
    near = near * 6 / 10;
  }
  if (candidates.empty()) return;
  int key = candidates[static_cast<std::size_t>(random_below(static_cast<int>(candidates.size())))];
  move_player(grid_key_row(key), grid_key_col(key));
}

void teleport_player_to_grid(int y, int x) {
  const int height = player->level_height, width = player->level_width;
  const int widest = std::max(height, width);
  for (int g = 0;; g++) {
    // The square has 4g(g+1)+1 grids, so there is one draw more than grids: 2 for the point
    // itself, 26 for the 25 grids at g = 2. Draws may repeat, so a nearer empty grid can be
    // missed.
    int draws = 4 * g * (g + 1) + 2;
    for (int i = 0; i < draws; i++) {
      int ty = y - g + random_below(2 * g + 1);
      int tx = x - g + random_below(2 * g + 1);
      if (!grid_in_interior(ty, tx) || !empty_floor(ty, tx)) continue;
      move_player(ty, tx);
      return;
    }
    // The square covers the whole level: there is no empty floor to land on.
    if (y - g <= 0 && x - g <= 0 && y + g >= height - 1 && x + g >= width - 1) return;
    // Ends the search for a point off the level, whose square may not cover the level by then.
    if (g > widest) return;
  }
}

void teleport_monster_to_grid(int my, int mx, int y, int x) {
  if (!grid_in_bounds(my, mx)) return;
  monster_record *monster = live_monster(grid_monster[my][mx]);
  if (!monster) return;
  const int height = player->level_height, width = player->level_width;
  // The first round takes distances 2 to 4 and the second 2 to 5; in the third, when half is 6,
  // low drops to 0 and the range is 0 to 6.
  int half = 4, low = 2, high = 4;
  for (;;) {
    for (int unsuitable = 0; unsuitable < 16; unsuitable++) {
      int ty = y - half + random_below(2 * half + 1);
      int tx = x - half + random_below(2 * half + 1);
      int dist = grid_distance(y, x, ty, tx);
      if (dist < low || dist > high || !monster_landing_grid(ty, tx)) continue;
      move_monster(*monster, ty, tx);
      return;
    }
    if (y - half <= 0 && x - half <= 0 && y + half >= height - 1 && x + half >= width - 1) return;
    half++;
    high++;
    if (2 * half + 1 >= 13) low = 0;
  }
}

void teleport_player_level(bool own_action) {
  if (is_option_on(OPT_ADULT_IRONMAN)) {
    print_message("何も起こらなかった。");
    return;
  }
  const int level = player->level_number;
  const int here = quest_type_at_level(level);
  bool up;
  // The way down is closed on these levels; from the others below level 0 the player rises one
  // time in three.
  if (here == QUEST_TYPE_KILL_RACE || here == QUEST_TYPE_KILL_UNIQUE || level == DEEPEST_LEVEL_NUMBER) {
    up = true;
  } else if (level == 0) {
    up = false;
  } else {
    up = random_below(3) == 0;
  }
  if (own_action) {
    switch (here) {
      // Leaving by choice ends these quests and overrides the direction picked above.
      case 3: case 4: case 6: case 7: case 8:
        cancel_player_quest();
        up = true;
        break;
      case 5:
        // With the quest item the quest is left as it is and the way is up; without it the quest
        // is cancelled and the direction picked above stands.
        if (player_carries_quest_item()) {
          up = true;
        } else {
          cancel_player_quest();
        }
        break;
      default:
        break;
    }
  }
  if (up) {
    print_message_with_sound(MSG_TPLEVEL, "あなたは天井を突き破って宙へ浮いていく。");
    player->level_number = static_cast<int16_t>(level - 1);
  } else {
    print_message_with_sound(MSG_TPLEVEL, "あなたは床を突き破って沈んでいく。");
    player->level_number = static_cast<int16_t>(level + 1);
  }
  // The level number and this flag are all that changes for the move; the player's grid position
  // is not touched here.
  player->leaving = 1;
}
