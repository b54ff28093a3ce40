// Generated levels with the real placement of traps, doors, objects and gold: over a few
// hundred seeds every trap, door and object sits on a grid it may occupy, every floor pile is
// well linked, and nothing lies in a permanent wall.
#include <string>
#include <vector>

#include "data/allocation.h"
#include "data/data_init.h"
#include "data_fixture.h"
#include "generation_fixture.h"
#include "objects/object.h"
#include "support/random.h"
#include "testing/random_sequence.h"

namespace {

bool is_trap(int code) {
  return code == TERRAIN_HIDDEN_TRAP || (code >= TERRAIN_TRAP_FIRST && code <= TERRAIN_TRAP_LAST);
}
bool is_door(int code) {
  return code == TERRAIN_OPEN_DOOR || code == TERRAIN_BROKEN_DOOR ||
         (code >= TERRAIN_CLOSED_DOOR && code <= TERRAIN_SECRET_DOOR);
}

std::string at(int y, int x) { return " at " + std::to_string(y) + "," + std::to_string(x); }

// Walks every grid's pile and the whole list; an empty text when all is sound.
std::string check_placement() {
  const int h = player->level_height, w = player->level_width;
  // One mark per list entry, set when a pile reaches it. A second arrival means a shared entry or
  // a loop, and a floor object still unmarked after the walk belongs to no pile.
  std::vector<int> owner(object_list_size, 0);
  int floor_objects = 0;
  // The walk covers the full arrays rather than the level's own size, so a pile left beyond the
  // level's edge is found too.
  for (int y = 0; y < MAX_LEVEL_HEIGHT; y++) {
    for (int x = 0; x < MAX_LEVEL_WIDTH; x++) {
      const int code = grid_terrain[y][x];
      const bool inside = y < h && x < w;
      if ((is_trap(code) || is_door(code)) && !grid_in_interior(y, x)) return "trap or door on the edge" + at(y, x);
      int count = 0;
      for (int index = grid_object[y][x]; index != 0; index = object_list[index].next) {
        if (!inside) return "object outside the level" + at(y, x);
        if (index < 0 || index >= object_list_high_water) return "bad pile index" + at(y, x);
        const object_record &o = object_list[index];
        if (o.kind == 0) return "empty entry in a pile" + at(y, x);
        // Returning here also ends the walk on a loop: in a pile 5, 9, 5 the second 5 is already
        // marked.
        if (owner[index]) return "object in two piles or a loop" + at(y, x);
        owner[index] = 1;
        if (o.row != y || o.col != x) return "object's grid differs from its pile's" + at(y, x);
        if (o.carrier != 0) return "floor object with a carrier" + at(y, x);
        if (++count > 23) return "pile over 23 objects" + at(y, x);
        floor_objects++;
      }
      if (count == 0) continue;
      if (terrain_is_wall(code) || (grid_info[y][x] & GRID_WALL)) return "object in a wall" + at(y, x);
      if (is_trap(code) || is_door(code)) return "object on a trap or door" + at(y, x);
      if (is_option_on(OPT_ADULT_NO_STACKING) && count > 1) return "two stacks with no stacking" + at(y, x);
    }
  }
  int live = 0, unowned_floor = 0;
  // Entry 0 is skipped because index 0 ends a pile. The pass runs over the whole list, not up to
  // the mark, so that live entries past it show up.
  for (int i = 1; i < object_list_size; i++) {
    const object_record &o = object_list[i];
    if (o.kind == 0) continue;
    if (i >= object_list_high_water) return "live entry past the mark";
    live++;
    // Carried objects count as live but need no pile, so only those without a carrier are looked
    // up in owner.
    if (o.carrier == 0 && !owner[i]) unowned_floor++;
  }
  if (unowned_floor) return "floor objects in no pile: " + std::to_string(unowned_floor);
  if (live != live_object_count) return "live count " + std::to_string(live_object_count) + ", counted " + std::to_string(live);
  (void)floor_objects;
  return "";
}

class PlacementProperty : public PlacingTest {
 protected:
  // Quick mode is switched off and the sequence restarted before each level, so its draws start
  // from the seed and not from where the level before left off.
  void generate(uint32_t seed, int level_number) {
    random_quick_mode = false;
    random_index = 0;
    start_random_sequence(seed);
    player->level_number = (int16_t)level_number;
    player->max_level_number = (int16_t)level_number;
    player->char_level = 10;
    generate_new_level();
  }
};

}  // namespace

TEST_F(PlacementProperty, TrapsDoorsAndPilesAreSoundOnGeneratedLevels) {
  int traps = 0, doors = 0, objects = 0, gold = 0;
  for (uint32_t seed = 1; seed <= 300; seed++) {
    // Levels run from 1 to 12: seed 11 gives 12, seed 12 gives 1, and 300 seeds visit each level
    // 25 times.
    const int level_number = 1 + (int)(seed % 12);
    generate(seed, level_number);
    ASSERT_TRUE(level_ready);
    ASSERT_EQ(check_generated_level(), "") << "seed " << seed;
    ASSERT_EQ(check_placement(), "") << "seed " << seed << " level " << level_number;
    for (int y = 0; y < player->level_height; y++) {
      for (int x = 0; x < player->level_width; x++) {
        traps += is_trap(grid_terrain[y][x]);
        doors += is_door(grid_terrain[y][x]);
      }
    }
    // check_placement has passed by now, so no live entry lies past the mark and this shorter loop
    // misses none. Carried objects are counted as well.
    for (int i = 1; i < object_list_high_water; i++) {
      if (object_list[i].kind == 0) continue;
      objects++;
      gold += object_list[i].tval == TVAL_GOLD;
    }
  }
  // Placement really happened.
  EXPECT_GT(traps, 300);
  EXPECT_GT(doors, 300);
  // Gold is in objects too, so it is taken off first.
  EXPECT_GT(objects - gold, 300);
  EXPECT_GT(gold, 300);
}
