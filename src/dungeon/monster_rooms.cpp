// Monster rooms and nests: a walled room whose inner 5 x 19 grids are packed with monsters of
// one theme.
#include "dungeon/monster_rooms.h"

#include <algorithm>

#include "data/monster_race.h"
#include "data/player_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/monster_themes.h"
#include "dungeon/rooms.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "monsters/monster_name.h"
#include "monsters/place_monster.h"
#include "monsters/race_select.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "town/quest_lookup.h"

namespace {

constexpr int ROOM_RACES = 64;
constexpr int NEST_RACES = 16;

inline int current_depth() { return level_number_to_depth(player->level_number); }

// The quest waiting on this level when it is of the type, else null.
quest_record *level_quest_of_type(int type) {
  const int q = quest_waiting_at_level(player->level_number);
  if (q < 0 || quest_array[q].type != type) return nullptr;
  return &quest_array[q];
}

// The room both builders share: 11 x 25 grids of unlit room, floor inside an outer wall, and
// an inner wall around the monsters' 5 x 19 grids with two secret doors.
void build_monster_room_shell(int y, int x) {
  mark_room_rect(y - 5, x - 12, y + 5, x + 12, false);
  outline_rect_terrain(y - 5, x - 12, y + 5, x + 12, TERRAIN_OUTER_WALL);
  fill_rect_terrain(y - 4, x - 11, y + 4, x + 11, TERRAIN_FLOOR);
  outline_rect_terrain(y - 3, x - 10, y + 3, x + 10, TERRAIN_INNER_WALL);
  place_random_side_opening(TERRAIN_SECRET_DOOR, y - 3, x - 10, y + 3, x + 10);
  place_random_side_opening(TERRAIN_SECRET_DOOR, y - 3, x - 10, y + 3, x + 10);
}

// Draws count races of the theme for a level, sorted by race level; false when any draw came
// back empty. Uniques are kept out while drawing.
bool draw_theme_races(int theme, int level, int *races, int count) {
  select_monster_theme_filter(theme);
  apply_race_filter_to_allocation();
  bool all = true;
  for (int i = 0; i < count; i++) {
    races[i] = pick_random_race_for_level(level);
    if (!races[i]) all = false;
  }
  race_filter_hook = nullptr;
  apply_race_filter_to_allocation();
  theme_allows_uniques = 1;
  if (!all) return false;
  std::stable_sort(races, races + count,
                   [](int a, int b) { return monster_race_array[a].level < monster_race_array[b].level; });
  return true;
}

// The rating a monster room or nest adds, and its chance of making the level special.
void rate_monster_room() {
  const int depth = current_depth();
  level_rating = static_cast<int16_t>(level_rating + 10);
  if (depth <= 40 && random_below(depth * depth + 1) < 299) special_level_flag = 1;
}

// Whether the strongest race is far enough above the depth to push the weaker ones out.
bool strongest_takes_over(int strongest_race) {
  return random_below(100) + 1 < monster_race_array[strongest_race].level - current_depth();
}

// Marks the monsters' 5 x 19 grids as vault.
void mark_monster_area(int y, int x) {
  for (int row = y - 2; row <= y + 2; row++)
    for (int col = x - 9; col <= x + 9; col++) grid_info[row][col] |= GRID_VAULT;
}

// A quest room's monsters are the quest's: its counts start again from those placed.
void mark_quest_monsters_in_area(quest_record *quest, int y, int x) {
  if (!quest) return;
  quest->killed = 0;
  quest->to_kill = 0;
  for (int row = y - 2; row <= y + 2; row++) {
    for (int col = x - 9; col <= x + 9; col++) {
      monster_record *monster = live_monster(grid_monster[row][col]);
      if (!monster) continue;
      monster->state |= MONSTER_STATE_QUEST;
      quest->to_kill++;
    }
  }
}

const char *theme_name_for_messages(int theme) {
  return monster_theme_name(theme, is_option_on(OPT_ENGLISH_MONSTER));
}

}  // namespace

void build_monster_room(int y, int x) {
  theme_allows_uniques = 0;
  quest_record *quest = level_quest_of_type(QUEST_TYPE_CLEAR_ROOM);
  build_monster_room_shell(y, x);

  const int depth = current_depth();
  const int theme = quest ? quest->sub_type : pick_monster_room_theme(depth);
  int races[ROOM_RACES];
  if (!draw_theme_races(theme, depth + (quest ? 8 : 5), races, ROOM_RACES)) return;

  if (is_option_on(OPT_CHEAT_ROOM)) print_message_format("モンスター部屋(%s)", theme_name_for_messages(theme));
  rate_monster_room();
  if (strongest_takes_over(races[ROOM_RACES - 1]))
    std::copy(races + ROOM_RACES / 2, races + ROOM_RACES, races);

  for (int row = y - 2; row <= y + 2; row++)
    for (int col = x - 9; col <= x + 9; col++)
      create_monster_on_grid(row, col, races[random_below(ROOM_RACES)], false);
  mark_monster_area(y, x);
  mark_quest_monsters_in_area(quest, y, x);
}

void build_monster_nest(int y, int x) {
  theme_allows_uniques = 0;
  quest_record *quest = level_quest_of_type(QUEST_TYPE_CLEAR_NEST);
  build_monster_room_shell(y, x);

  const int depth = current_depth();
  const int theme = quest ? quest->sub_type : pick_monster_nest_theme(depth);
  int races[NEST_RACES];
  if (!draw_theme_races(theme, depth + (quest ? 8 : 6), races, NEST_RACES)) return;

  // Eight races from weakest (w[0], the outer ring) to strongest (w[7], the centre).
  int w[8];
  const bool strongest = strongest_takes_over(races[NEST_RACES - 1]);
  for (int i = 0; i < 8; i++) w[i] = strongest ? races[i + 8] : races[2 * i];
  if (is_option_on(OPT_CHEAT_ROOM))
    print_message_format("%sの巣(%s)", theme_name_for_messages(theme), race_name_text(w[7]));
  rate_monster_room();

  for (int col = x - 9; col <= x + 9; col++) {
    create_monster_on_grid(y - 2, col, w[0], false);
    create_monster_on_grid(y + 2, col, w[0], false);
  }
  // By column distance from the centre in the three middle rows.
  static const int ring_by_distance[10] = {7, 6, 4, 3, 3, 2, 2, 1, 1, 0};
  for (int row = y - 1; row <= y + 1; row++) {
    for (int col = x - 9; col <= x + 9; col++) {
      const int d = col > x ? col - x : x - col;
      int ring = ring_by_distance[d];
      if (d <= 1 && row != y) ring = 5;
      create_monster_on_grid(row, col, w[ring], false);
    }
  }
  mark_monster_area(y, x);
  mark_quest_monsters_in_area(quest, y, x);
}
