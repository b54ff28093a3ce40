// Traps and doors on the level: the door mix at the edges of its draws, what a found trap
// becomes, and where a hidden trap may go.
#include <map>
#include <set>

#include "data/player_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "object_fixture.h"
#include "objects/place_terrain.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/random_sequence.h"

namespace {

// The level inside its border is floor, and the fixture saves the quick generator's mode and
// value. Tests at the edges of a draw put the generator in a state found by state_drawing_first;
// tests of ratios and coverage run a long seeded sequence instead.
class PlaceTerrain : public ObjectWorld {
 protected:
  void SetUp() override {
    ObjectWorld::SetUp();
    // Hooks set by other code would take part in the placement, so they are reset before and after
    // each test.
    reset_dungeon_links();
    saved_quick_mode = random_quick_mode;
    saved_quick_value = random_quick_value;
    for (int y = 1; y < LEVEL_HEIGHT - 1; y++)
      for (int x = 1; x < LEVEL_WIDTH - 1; x++) set_grid_terrain(y, x, TERRAIN_FLOOR);
    level_feeling = 0;
  }
  void TearDown() override {
    // state_drawing_first turns quick mode on and leaves it on, so the old mode and value are put
    // back here.
    random_quick_mode = saved_quick_mode;
    random_quick_value = saved_quick_value;
    reset_dungeon_links();
    level_feeling = 0;
    ObjectWorld::TearDown();
  }

  // A quick-generator state whose first draw below the bound is the given value.
  static uint32_t state_drawing_first(int32_t bound, int32_t value) {
    random_quick_mode = true;
    for (uint32_t state = 0; state < 2000000; state++) {
      // Each state is tried with one draw. That draw moves the generator on, so the state from
      // before it is returned and the caller must assign it again before placing anything.
      random_quick_value = state;
      if (random_below(bound) == value) return state;
    }
    // This marks the test as failed but does not stop it; the caller carries on from state 0.
    ADD_FAILURE() << "no state draws " << value << " below " << bound;
    return 0;
  }

  bool saved_quick_mode = false;
  uint32_t saved_quick_value = 0;
};

// LOCKED and STUCK each stand for a range of terrain codes, one for each strength. OTHER catches
// any code that is not a door.
enum door_class { OPEN, BROKEN, SECRET, CLOSED, LOCKED, STUCK, OTHER };

door_class class_of(int code) {
  if (code == TERRAIN_OPEN_DOOR) return OPEN;
  if (code == TERRAIN_BROKEN_DOOR) return BROKEN;
  if (code == TERRAIN_SECRET_DOOR) return SECRET;
  if (code == TERRAIN_CLOSED_DOOR) return CLOSED;
  if (code >= TERRAIN_LOCKED_DOOR_FIRST && code <= TERRAIN_LOCKED_DOOR_LAST) return LOCKED;
  if (code >= TERRAIN_STUCK_DOOR_FIRST && code <= TERRAIN_STUCK_DOOR_LAST) return STUCK;
  return OTHER;
}

}  // namespace

TEST_F(PlaceTerrain, RandomDoorKindFollowsTheDrawAtEachEdge) {
  struct edge {
    int draw;
    std::set<door_class> allowed;
  };
  // Of 1000 draws, 0 to 299 give an open door, 300 to 399 a broken one, 400 to 599 a secret one
  // and 600 to 999 a closed one. The last two rows allow three classes because a further draw
  // decides between closed, locked and stuck.
  const edge edges[] = {
      {0, {OPEN}},     {299, {OPEN}},   {300, {BROKEN}},
      {399, {BROKEN}}, {400, {SECRET}}, {599, {SECRET}},
      {600, {CLOSED, LOCKED, STUCK}},   {999, {CLOSED, LOCKED, STUCK}},
  };
  for (const edge &e : edges) {
    // Only the first draw is fixed, so this works as long as the choice of door is the first draw
    // place_random_door makes.
    random_quick_value = state_drawing_first(1000, e.draw);
    place_random_door(5, 5);
    int code = grid_terrain[5][5];
    EXPECT_TRUE(e.allowed.count(class_of(code))) << "draw " << e.draw << " gave " << code;
    // The wall bit in grid_info must follow the new terrain, whichever door was placed.
    EXPECT_EQ((grid_info[5][5] & GRID_WALL) != 0, terrain_is_wall(code)) << "draw " << e.draw;
  }
}

TEST_F(PlaceTerrain, ClosedDoorKindFollowsTheDrawAtEachEdge) {
  // Of 400 draws, 300 give a plain closed door, 99 (300 to 398) a locked one and only 399 a stuck
  // one.
  const std::pair<int, door_class> edges[] = {
      {0, CLOSED}, {299, CLOSED}, {300, LOCKED}, {398, LOCKED}, {399, STUCK}};
  for (const auto &[draw, expected] : edges) {
    random_quick_value = state_drawing_first(400, draw);
    place_closed_door(5, 5);
    EXPECT_EQ(class_of(grid_terrain[5][5]), expected) << "draw " << draw;
  }
}

TEST_F(PlaceTerrain, DoorsCoverEveryLockAndStuckStrengthInTheRatioThreeOneTwoFour) {
  start_random_sequence(7);
  std::map<door_class, int> classes;
  std::set<int> codes;
  // The number has to be large because stuck doors are rare: about 16000 of these doors are of the
  // closed kinds, and 1 in 400 of those, some 40, is stuck. Those few must show every stuck
  // strength. The tolerance doors / 50 is 800, so open doors may number 11200 to 12800.
  const int doors = 40000;
  for (int i = 0; i < doors; i++) {
    place_random_door(5, 5);
    classes[class_of(grid_terrain[5][5])]++;
    codes.insert(grid_terrain[5][5]);
  }
  EXPECT_EQ(classes[OTHER], 0);
  EXPECT_NEAR(classes[OPEN], doors * 3 / 10, doors / 50);
  EXPECT_NEAR(classes[BROKEN], doors * 1 / 10, doors / 50);
  EXPECT_NEAR(classes[SECRET], doors * 2 / 10, doors / 50);
  EXPECT_NEAR(classes[CLOSED] + classes[LOCKED] + classes[STUCK], doors * 4 / 10, doors / 50);
  // One loop covers both ranges because the stuck codes follow the locked ones.
  for (int code = TERRAIN_LOCKED_DOOR_FIRST; code <= TERRAIN_STUCK_DOOR_LAST; code++)
    EXPECT_TRUE(codes.count(code)) << "door " << code << " never placed";
}

TEST_F(PlaceTerrain, FoundTrapAvoidsTrapDoorsAndSummoningWhereTheyAreBarred) {
  struct setting {
    const char *name;
    int level_number;
    bool quest;
    int feeling;
    // Codes that must not appear in this setting; every other trap code must.
    std::set<int> barred;
  };
  const setting settings[] = {
      {"ordinary level", 5, false, 0, {}},
      {"deepest level", DEEPEST_LEVEL_NUMBER, false, 0, {TERRAIN_TRAP_DOOR}},
      {"quest level", 5, true, 0, {TERRAIN_TRAP_DOOR}},
      {"themed level", 5, false, 11, {20}},
      {"themed quest level", 5, true, 14, {TERRAIN_TRAP_DOOR, 20}},
  };
  // A monster hunt waiting on the level, or on none.
  quest_record quests[2] = {};
  quest_record *saved_quests = quest_array;
  // The global points at an array on this test's stack until it is restored at the end. Only entry
  // 1 is filled in.
  quest_array = quests;
  limits.quest_count = 2;
  quests[1].type = 3;
  start_random_sequence(11);
  for (const setting &s : settings) {
    player->level_number = static_cast<int16_t>(s.level_number);
    level_feeling = static_cast<uint8_t>(s.feeling);
    // The quest counts for the level only when its active level matches, here 5; 0 places it on no
    // level.
    quests[1].active_level = static_cast<uint8_t>(s.quest ? s.level_number : 0);
    std::set<int> seen;
    for (int i = 0; i < 3000; i++) {
      // Revealing replaces the hidden trap, so it has to be set again before each try. With 17
      // kinds, 3000 tries give an even choice about 176 of each, so a kind never seen is a barred
      // one.
      set_grid_terrain(3, 3, TERRAIN_HIDDEN_TRAP);
      reveal_hidden_trap(3, 3);
      seen.insert(grid_terrain[3][3]);
    }
    for (int trap = TERRAIN_TRAP_FIRST; trap <= TERRAIN_TRAP_LAST; trap++)
      EXPECT_EQ(seen.count(trap) != 0, s.barred.count(trap) == 0) << s.name << ", trap " << trap;
    // The loop above looks only at codes inside the trap range. The size also catches a code
    // outside it: 17 for the ordinary level, 16 with one trap barred and 15 with two.
    EXPECT_EQ(seen.size(), 17 - s.barred.size()) << s.name;
  }
  quest_array = saved_quests;
}

TEST_F(PlaceTerrain, OnlyAHiddenTrapIsRevealed) {
  set_grid_terrain(3, 3, TERRAIN_FLOOR);
  reveal_hidden_trap(3, 3);
  EXPECT_EQ(grid_terrain[3][3], TERRAIN_FLOOR);
  set_grid_terrain(3, 4, TERRAIN_SECRET_DOOR);
  reveal_hidden_trap(3, 4);
  EXPECT_EQ(grid_terrain[3][4], TERRAIN_SECRET_DOOR);
  reveal_hidden_trap(-1, 500);  // outside the level: nothing
}

TEST_F(PlaceTerrain, HiddenTrapGoesOnlyOnEmptyFloor) {
  place(KIND_POTION, 4, 4);
  grid_monster[4][6] = 3;
  // The player's grid is marked with a negative number, so the check for an occupied grid must
  // reject any value other than 0 and not just positive ones.
  grid_monster[player->row][player->col] = -1;
  set_grid_terrain(4, 8, TERRAIN_GRANITE);
  set_grid_terrain(4, 10, TERRAIN_OPEN_DOOR);
  const std::pair<int, int> refused[] = {{4, 4}, {4, 6}, {player->row, player->col}, {4, 8}, {4, 10}};
  for (const auto &[y, x] : refused) {
    // The refused grids hold different terrain, so each is compared with its own earlier value.
    int before = grid_terrain[y][x];
    place_hidden_trap(y, x);
    EXPECT_EQ(grid_terrain[y][x], before) << y << "," << x;
  }
  place_hidden_trap(4, 12);
  EXPECT_EQ(grid_terrain[4][12], TERRAIN_HIDDEN_TRAP);
  place_hidden_trap(LEVEL_HEIGHT, 3);  // below the level: nothing
  place_random_door(-1, 3);
  place_secret_door(3, LEVEL_WIDTH);
  // The grids just past the bottom and right edges must still hold 0, which shows that the refused
  // calls wrote nothing there.
  EXPECT_EQ(grid_terrain[LEVEL_HEIGHT][3], 0);
  EXPECT_EQ(grid_terrain[3][LEVEL_WIDTH], 0);
}
