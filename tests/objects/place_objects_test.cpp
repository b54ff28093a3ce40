// Objects and gold on empty floor, gold by level and acquired objects, with the shipped
// object data.
#include <set>

#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "make_object_fixture.h"
#include "objects/floor_pile.h"
#include "objects/make_object.h"
#include "objects/place_objects.h"
#include "objects/random_artifacts.h"
#include "player/player.h"

namespace {

// The edge is permanent, which leaves rows 1 to 18 and columns 1 to 38 as floor.
constexpr int HEIGHT = 20, WIDTH = 40;

// Each test starts with an empty floor room, an object list of 64 entries and no forced coin type.
// The generator is steered through globals: object_generation_level, object_generation_context and
// forced_coin_type are set before a call instead of being passed to it.
class PlaceObjects : public ObjectMaking {
 protected:
  void SetUp() override {
    ObjectMaking::SetUp();
    player->level_height = HEIGHT;
    player->level_width = WIDTH;
    clear_level_grids();
    for (int y = 0; y < HEIGHT; y++)
      for (int x = 0; x < WIDTH; x++)
        set_grid_terrain(y, x, (y == 0 || x == 0 || y == HEIGHT - 1 || x == WIDTH - 1)
                                   ? TERRAIN_PERMANENT_EDGE : TERRAIN_FLOOR);
    allocate_object_list(64);
    forced_coin_type = 0;
  }
  void TearDown() override {
    // The forced type is a global that would otherwise decide the gold in later tests.
    forced_coin_type = 0;
    release_object_list();
    clear_level_grids();
    ObjectMaking::TearDown();
  }
  static std::set<int> coins_drawn(int level, int draws) {
    // The level stays set after the call, so each use of this helper also changes the level for
    // what follows it.
    object_generation_level = static_cast<int16_t>(level);
    std::set<int> svals;
    for (int i = 0; i < draws; i++) {
      object_record gold{};
      EXPECT_TRUE(make_random_gold(&gold));
      EXPECT_EQ(gold.tval, TVAL_GOLD);
      svals.insert(gold.sval);
    }
    return svals;
  }
};

}  // namespace

TEST_F(PlaceObjects, CoinTypeFollowsTheLevelOrTheForcedType) {
  EXPECT_EQ(coins_drawn(0, 3000), (std::set<int>{1, 2, 3}));  // 3 only through the 1-in-20 boost
  std::set<int> deep = coins_drawn(40, 3000);
  EXPECT_EQ(*deep.begin(), 1);
  EXPECT_EQ(*deep.rbegin(), COIN_TYPE_COUNT);
  // A forced type overrides both the level and the draw, and it is not used up: all 200 draws give
  // 7. The value 30 below is above the last coin type and is brought down to it.
  forced_coin_type = 7;
  EXPECT_EQ(coins_drawn(40, 200), std::set<int>{7});
  forced_coin_type = 30;
  EXPECT_EQ(coins_drawn(0, 50), std::set<int>{COIN_TYPE_COUNT});
}

TEST_F(PlaceObjects, GoldAmountGrowsOutsideTheLevelsOwnObjects) {
  forced_coin_type = 5;
  object_generation_level = 8;
  // With the coin type fixed, every amount rests on the cost of this one kind.
  const int v = object_kind_array[kind_of(TVAL_GOLD, 5)].cost;
  ASSERT_GT(v, 1);
  // The level bounds are those of v plus 8 times a draw from 1 to v plus a draw from 1 to 8. For v
  // = 10 that is 10 + 8 + 1 = 19 up to 10 + 80 + 8 = 98. The guild reward adds 200 to 500, giving
  // 219 to 598.
  const struct {
    uint8_t context;
    int low, high;
  } cases[] = {{GENERATION_FOR_LEVEL, v + 9, 9 * v + 8},
               {GENERATION_FOR_GUILD_REWARD, v + 9 + 200, 9 * v + 8 + 500}};
  for (const auto &c : cases) {
    object_generation_context = c.context;
    int lowest = INT32_MAX, highest = 0;
    for (int i = 0; i < 4000; i++) {
      object_record gold{};
      make_random_gold(&gold);
      lowest = std::min<int>(lowest, gold.pval);
      highest = std::max<int>(highest, gold.pval);
    }
    EXPECT_GE(lowest, c.low) << "context " << int(c.context);
    EXPECT_LE(highest, c.high) << "context " << int(c.context);
    // Staying inside the bounds is not enough: over 4000 draws the extremes must also come within
    // v of each end, which shows that the full range is used.
    EXPECT_LT(lowest, c.low + v) << "context " << int(c.context);
    EXPECT_GT(highest, c.high - v) << "context " << int(c.context);
  }
}

TEST_F(PlaceObjects, GoldAmountIsKeptWithinSixteenBits) {
  const int kind = kind_of(TVAL_GOLD, 18);
  const int32_t saved = object_kind_array[kind].cost;
  // The usual upper bound would be 9 * 30000 + 8 = 270008, far beyond the 32767 that INT16_MAX
  // allows, so the amount has to be capped.
  object_kind_array[kind].cost = 30000;
  forced_coin_type = 18;
  object_generation_context = GENERATION_FOR_GUILD_REWARD;
  for (int i = 0; i < 50; i++) {
    object_record gold{};
    make_random_gold(&gold);
    EXPECT_GE(gold.pval, 30009);
    EXPECT_LE(gold.pval, INT16_MAX);
  }
  // The kind table is shared with other tests. The checks above do not stop the test when they
  // fail, so this line is reached either way.
  object_kind_array[kind].cost = saved;
}

TEST_F(PlaceObjects, ObjectsAndGoldGoOnlyOnEmptyFloor) {
  set_grid_terrain(5, 5, TERRAIN_GRANITE);
  set_grid_terrain(5, 6, TERRAIN_HIDDEN_TRAP);
  // The first three grids are a wall, a hidden trap and the level's edge. The other three lie
  // outside the level and must be refused before they are used as array indexes.
  const std::pair<int, int> refused[] = {{5, 5}, {5, 6}, {0, 8}, {-1, 3}, {HEIGHT, 3}, {3, WIDTH}};
  for (const auto &[y, x] : refused) {
    place_random_object(y, x, false, false, 0);
    place_random_gold(y, x);
  }
  EXPECT_EQ(live_object_count, 0);

  place_random_gold(7, 7);
  ASSERT_NE(grid_object[7][7], 0);
  EXPECT_EQ(object_list[grid_object[7][7]].tval, TVAL_GOLD);
  place_random_object(7, 7, false, false, 0);  // already occupied
  EXPECT_EQ(live_object_count, 1);
  place_random_object(9, 9, true, false, 0);
  ASSERT_NE(grid_object[9][9], 0);
  EXPECT_NE(object_list[grid_object[9][9]].kind, 0);
  EXPECT_EQ(object_list[grid_object[9][9]].row, 9);
  EXPECT_EQ(live_object_count, 2);
}

TEST_F(PlaceObjects, ObjectPlacementGivesUpWhenNoKindCanBeMade) {
  small_world none;
  none.build();  // no kind at all
  // When no kind can be made the grid must stay empty, rather than point to an object of kind 0.
  place_random_object(9, 9, false, false, 0);
  EXPECT_EQ(grid_object[9][9], 0);
}

TEST_F(PlaceObjects, QuestArtifactJoinsThePileOrCanBeFoundAgain) {
  const int artifact = quest_artifact_index();
  const artifact_record saved = artifact_array[artifact];
  // A blank record is how the code sees that no quest artifact has been made.
  artifact_array[artifact] = artifact_record{};
  place_quest_artifact(4, 4);  // no quest artifact made yet: nothing
  EXPECT_EQ(grid_object[4][4], 0);

  ASSERT_TRUE(make_quest_artifact_record(5));
  place_quest_artifact(4, 4);
  ASSERT_NE(grid_object[4][4], 0);
  EXPECT_EQ(object_list[grid_object[4][4]].artifact, artifact);
  EXPECT_TRUE(object_list[grid_object[4][4]].state & OBJECT_STATE_QUEST_ITEM);

  // Index 0 means no object, so a list of one entry has no usable slot. The grids are cleared
  // because their indexes belong to the list just replaced, and that wipes the terrain as well, so
  // the floor is laid again.
  allocate_object_list(1);  // no free slot
  clear_level_grids();
  for (int y = 1; y < HEIGHT - 1; y++)
    for (int x = 1; x < WIDTH - 1; x++) set_grid_terrain(y, x, TERRAIN_FLOOR);
  place_quest_artifact(4, 4);
  EXPECT_EQ(grid_object[4][4], 0);
  // After a failed placement the artifact must not count as created, or it could not be made
  // again.
  EXPECT_EQ(artifact_array[artifact].created, 0);
  artifact_array[artifact] = saved;
}

TEST_F(PlaceObjects, AcquiredObjectsAreGoodAndLandNearby) {
  player->level_number = 1;
  object_generation_level = 1;
  std::set<int> tvals;
  for (bool great : {false, true}) {
    allocate_object_list(64);
    clear_level_grids();
    for (int y = 1; y < HEIGHT - 1; y++)
      for (int x = 1; x < WIDTH - 1; x++) set_grid_terrain(y, x, TERRAIN_FLOOR);
    // The rating is reset on each pass, so the check at the end of the loop sees only what this
    // drop added.
    level_rating = 0;
    drop_acquired_objects(10, 20, 12, great);
    int stacks = 0;
    for (int i = 1; i < object_list_high_water; i++) {
      const object_record &o = object_list[i];
      if (!o.kind) continue;
      stacks++;
      const int dy = o.row - 10, dx = o.col - 20;
      // The limit is on the squared distance: an offset of 3 and 1 gives 10 and is allowed, while
      // 3 and 2 gives 13 and is not.
      EXPECT_LE(dy * dy + dx * dx, 10);
      EXPECT_FALSE(o.state & OBJECT_STATE_BROKEN);
      // Ammunition and spikes come in stacks of 6 to 42, the span of 6d7. Artifacts are left out
      // of this check.
      if (!o.artifact && (o.tval == TVAL_SPIKE || (o.tval >= TVAL_SHOT && o.tval <= TVAL_BOLT))) {
        EXPECT_GE(o.number, 6);
        EXPECT_LE(o.number, 42);
      }
      tvals.insert(o.tval);
    }
    EXPECT_GE(stacks, 6) << "great " << great;  // a few may merge or find no kind
    EXPECT_GT(level_rating, 0) << "great " << great;
  }
  EXPECT_FALSE(tvals.count(TVAL_POTION) || tvals.count(TVAL_FOOD) || tvals.count(TVAL_GOLD));
}
