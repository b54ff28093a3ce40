// Dropped objects finding a grid near where they fell, and acquired objects.
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "objects/apply_magic.h"
#include "objects/floor_pile.h"
#include "objects/make_object.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Draws of the artifact's last resort: near the drop point, then anywhere on the level.
constexpr int NEAR_DRAWS = 1000;
// Counts draws, not distinct grids: a grid can come up twice, so running out of draws does not
// prove that the level has no room.
constexpr int LEVEL_DRAWS = 10000;

// "<name>は消えた。", and in wizard mode why.
void report_lost(const object_record *object, const char *why) {
  char name[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, object, true, OBJECT_NAME_FULL);
  print_message_format("%sは消えた。", name);
  if (player->wizard) print_message(why);
}

// A lost artifact can be found again.
void make_findable_again(const object_record *object) {
  // Objects that are no artifacts pass through untouched, so drop_object_nearby can call this for
  // whatever the object list refused.
  if (!object->artifact || !artifact_array) return;
  if (game_limits && object->artifact >= game_limits->artifact_count) return;
  artifact_array[object->artifact].created = 0;
}

// Stacks the grid's pile would hold with the object added, or -1 when it may not go there.
int stacks_after_drop(int y, int x, const object_record *object) {
  // Three stacks plus an object that merges stay 3; without a match they become 4. A pile of 23
  // therefore still takes a matching object but refuses a new one.
  int count = 0;
  bool merges = false;
  for (const object_record *held = first_object_at_grid(y, x); held; held = next_object_in_pile(held)) {
    if (!merges && objects_can_stack(held, object)) merges = true;
    count++;
  }
  if (is_option_on(OPT_ADULT_NO_STACKING) && !(count == 0 || (count == 1 && merges))) return -1;
  int stacks = merges ? count : count + 1;
  return stacks > FLOOR_PILE_LIMIT ? -1 : stacks;
}

// The best grid within reach of the drop point; false when none is fit.
bool choose_landing_grid(const object_record *object, int y, int x, int *best_y, int *best_x) {
  // The lowest score a fit grid can have is 1000 - 5 * 23 - 10 = 875, so -1 can only mean that no
  // grid has been found.
  int best_score = -1, equal_seen = 0;
  for (int dy = -3; dy <= 3; dy++) {
    for (int dx = -3; dx <= 3; dx++) {
      const int distance = dy * dy + dx * dx;
      // The distance is squared: an offset of (3, 1) gives 10 and is in reach, while (3, 2) gives
      // 13 and is not.
      if (distance > 10) continue;
      const int ty = y + dy, tx = x + dx;
      if (!grid_in_interior(ty, tx)) continue;
      if (!line_of_sight_clear(y, x, ty, tx)) continue;
      if (grid_terrain[ty][tx] != TERRAIN_FLOOR) continue;
      const int stacks = stacks_after_drop(ty, tx, object);
      if (stacks < 0) continue;
      // One more stack weighs as much as 5 of squared distance. If the drop grid holds one object
      // that does not match, it scores 1000 - 10 - 0 = 990, and an empty grid beside it wins with
      // 1000 - 5 - 1 = 994.
      const int score = 1000 - 5 * stacks - distance;
      if (score < best_score) continue;
      if (score > best_score) {
        best_score = score;
        equal_seen = 1;
      } else {
        // The n-th grid with the best score replaces the choice with chance 1/n, which makes ties
        // equally likely without storing them: of three, the first survives with 1/2 * 2/3 = 1/3.
        equal_seen++;
        if (random_below(equal_seen) != 0) continue;
      }
      *best_y = ty;
      *best_x = tx;
    }
  }
  return best_score >= 0;
}

bool empty_floor(int y, int x) {
  return grid_in_bounds(y, x) && grid_terrain[y][x] == TERRAIN_FLOOR && grid_object[y][x] == 0;
}

// The artifact's last resort: a walk of random grids around the drop point, then random
// grids anywhere, until an empty floor grid comes up; false when none did.
bool find_empty_floor_for_artifact(int y, int x, int *found_y, int *found_x) {
  int cy = y, cx = x;
  for (int i = 0; i < NEAR_DRAWS; i++) {
    const int ty = cy + random_below(3) - 1, tx = cx + random_below(3) - 1;
    // A rejected draw uses up a try but leaves the walk where it was, so the walk advances through
    // floor grids only.
    if (!grid_in_bounds(ty, tx) || grid_terrain[ty][tx] != TERRAIN_FLOOR) continue;
    cy = ty;
    cx = tx;
    // An occupied floor grid is still stepped onto, which lets the walk cross a field of objects
    // to the free floor behind it.
    if (grid_object[ty][tx] == 0) {
      *found_y = ty;
      *found_x = tx;
      return true;
    }
  }
  for (int i = 0; i < LEVEL_DRAWS; i++) {
    const int ty = random_below(player->level_height), tx = random_below(player->level_width);
    if (empty_floor(ty, tx)) {
      *found_y = ty;
      *found_x = tx;
      return true;
    }
  }
  return false;
}

}  // namespace

void drop_object_nearby(const object_record *object, int break_chance, int y, int x) {
  // An artifact skips the roll altogether and takes no random number. A chance of 0 or -1 is never
  // above the roll.
  if (!object->artifact && random_below(100) < break_chance) {
    report_lost(object, "破損(破損)");
    return;
  }
  int landing_y = y, landing_x = x;
  if (!choose_landing_grid(object, y, x, &landing_y, &landing_x)) {
    if (!object->artifact) {
      report_lost(object, "破損(床上に隙間がない)");
      return;
    }
    if (!find_empty_floor_for_artifact(y, x, &landing_y, &landing_x)) {
      report_lost(object, "破損(床上に隙間がない)");
      make_findable_again(object);
      return;
    }
  }
  // The landing grid has room by now, but the object list can still be full, and that loss can
  // befall an artifact too.
  if (add_to_floor_pile(landing_y, landing_x, object) == 0) {
    report_lost(object, "破損(アイテムが多すぎ)");
    make_findable_again(object);
    return;
  }
  play_sound_event(MSG_DROP);
  // Any chance but 0 announces an object at the player's feet, including the -1 of acquired
  // objects.
  if (break_chance != 0 && player->row == landing_y && player->col == landing_x)
    print_message("何かが足下に転がってきた。");
}

void drop_acquired_objects(int y, int x, int count, bool great) {
  for (int i = 0; i < count; i++) {
    object_record object{};
    // When the one-in-ten artifact attempt fails, the ordinary pick below takes over.
    bool made = random_below(10) == 0 && try_instant_artifact(&object);
    if (!made) {
      // The hook has to be set before the allocation is filtered, and the filter is cleared right
      // after the pick, before the loop can move on.
      kind_filter_hook = great ? kind_fits_great_filter : kind_fits_good_filter;
      apply_kind_filter_to_allocation();
      const int kind = pick_random_kind_for_level(object_generation_level + 10);
      clear_kind_filter();
      // A failed pick uses up its turn, so fewer than count objects may appear.
      if (kind == 0) continue;
      init_object_from_kind(&object, kind);
    }
    give_object_magic(&object, object_generation_level, true, true, great);
    // Ammunition and spikes come in bulk; the roll cannot exceed 6 * 7 = 42, so it fits the
    // uint8_t. Artifacts keep their own number.
    if (!object.artifact && (object.tval == TVAL_SPIKE || (object.tval >= TVAL_SHOT && object.tval <= TVAL_BOLT)))
      object.number = static_cast<uint8_t>(roll_dice(6, 7));
    const int kind_level = object_kind_array[object.kind].level;
    const int depth = level_number_to_depth(player->level_number);
    // Only the excess over the current depth counts: a kind of level 30 at depth 20 raises the
    // rating by 10.
    if (!(object.state & (OBJECT_STATE_CURSED | OBJECT_STATE_BROKEN)) && kind_level > depth) {
      level_rating = static_cast<int16_t>(level_rating + (kind_level - depth));
      report_created_object(&object);
    }
    drop_object_nearby(&object, -1, y, x);
  }
}
