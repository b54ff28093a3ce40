// Dropped objects: breaking, the choice of a landing grid, the artifact's last resort and
// the messages.
#include <map>
#include <string>
#include <vector>

#include "dungeon/grid.h"
#include "interface/message_log.h"
#include "object_fixture.h"
#include "objects/floor_pile.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/random_sequence.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Messages are matched by this ending alone, so the tests do not depend on how the object's name
// in front of it is built.
const std::string lost_suffix = "は消えた。";
const std::string rolled_under = "何かが足下に転がってきた。";

// An open level: floor inside a permanent edge, with the player in a corner and a repeatable
// random sequence. Tests change terrain, options or the player's position first, then call
// drop_object_nearby and read the outcome from occupied(), pile() and messages().
class FloorDrop : public ObjectWorld {
 protected:
  void SetUp() override {
    ObjectWorld::SetUp();
    limits.artifact_count = 2;
    for (int y = 0; y < LEVEL_HEIGHT; y++)
      for (int x = 0; x < LEVEL_WIDTH; x++)
        set_grid_terrain(y, x, (y == 0 || x == 0 || y == LEVEL_HEIGHT - 1 || x == LEVEL_WIDTH - 1)
                                   ? TERRAIN_PERMANENT_EDGE : TERRAIN_FLOOR);
    // Keeps the player off the drop points, so that no landing counts as under them and the exact
    // message counts in the tests hold.
    player->row = 1, player->col = 1;
    random_quick_mode = false;
    // The same start for each test makes the random landing choices repeatable.
    start_random_sequence(5);
  }

  static object_record dagger() {
    object_record o{};
    init_object_from_kind(&o, KIND_DAGGER);
    return o;
  }
  // A dagger turned into the fixture artifact. Tests use it where the object must survive a break
  // chance, since even a chance of 100 does not break it.
  static object_record artifact() {
    object_record o = dagger();
    o.artifact = FIXTURE_ARTIFACT;
    return o;
  }
  // The grids that hold objects, row * 256 + col.
  static std::vector<int> occupied() {
    // The scan goes row by row, so the codes come out in ascending order: (8, 8) is 2056, before
    // (8, 9) at 2057. Only the head of a pile is looked at, so a grid with several stacks appears
    // once.
    std::vector<int> grids;
    for (int y = 0; y < LEVEL_HEIGHT; y++)
      for (int x = 0; x < LEVEL_WIDTH; x++)
        if (grid_object[y][x]) grids.push_back(y * 256 + x);
    return grids;
  }
  // The text must be longer than the ending: some name has to precede it, and the subtraction of
  // the two sizes cannot wrap below zero.
  static bool lost_message(const std::string &text) {
    return text.size() > lost_suffix.size() && text.compare(text.size() - lost_suffix.size(), lost_suffix.size(), lost_suffix) == 0;
  }
};

}  // namespace

TEST_F(FloorDrop, LandsOnTheDropPointThenTheNearestLeastCrowdedGrid) {
  object_record d = dagger();
  drop_object_nearby(&d, 0, 8, 8);
  EXPECT_THAT(occupied(), ElementsAre(8 * 256 + 8));
  // Two stacks on the drop point score below one on a neighbour.
  drop_object_nearby(&d, 0, 8, 8);
  ASSERT_EQ(occupied().size(), 2u);
  EXPECT_EQ(pile(8, 8).size(), 1u);
  for (int grid : occupied()) {
    // Undoes the row * 256 + col packing: 2057 gives dy 0 and dx 1, a squared distance of 1. A
    // diagonal neighbour would give 2 and fail, so the second dagger must lie straight beside the
    // drop point.
    int dy = grid / 256 - 8, dx = grid % 256 - 8;
    EXPECT_EQ(dy * dy + dx * dx, grid == 8 * 256 + 8 ? 0 : 1);
  }
  // A matching stack on the drop point takes it in.
  place(KIND_POTION, 12, 12);
  object_record potion{};
  init_object_from_kind(&potion, KIND_POTION);
  drop_object_nearby(&potion, 0, 12, 12);
  EXPECT_EQ(pile(12, 12).size(), 1u);
  EXPECT_EQ(object_list[grid_object[12][12]].number, 2);
  expect_list_consistent();
}

// The wand keeps the drop point occupied, so each dagger has to choose among the four straight
// neighbours, which score alike.
TEST_F(FloorDrop, EqualGridsAreChosenAlike) {
  place(KIND_WAND, 8, 8);
  std::map<int, int> landed;
  for (int i = 0; i < 800; i++) {
    object_record d = dagger();
    drop_object_nearby(&d, 0, 8, 8);
    for (int grid : {7 * 256 + 8, 9 * 256 + 8, 8 * 256 + 7, 8 * 256 + 9}) {
      if (grid_object[grid / 256][grid % 256]) {
        landed[grid]++;
        // Clears the landing grid so that each round starts from the same scene; a dagger left
        // behind would make this grid more crowded and skew later choices.
        delete_grid_pile(grid / 256, grid % 256);
      }
    }
  }
  ASSERT_EQ(landed.size(), 4u);
  // An even split of 800 drops is 200 a grid, with a standard deviation of about 12. The bound of
  // 140 is almost five deviations lower, so it catches a biased choice without depending on the
  // exact sequence.
  for (const auto &[grid, count] : landed) EXPECT_GT(count, 140) << grid;
}

TEST_F(FloorDrop, OnlyFloorInReachAndInSightCountsElseAnArtifactGoesFurther) {
  // Around the drop point: no floor but behind a wall three columns away.
  for (int y = 1; y < LEVEL_HEIGHT - 1; y++) {
    // The doors fill columns 1-7 and the next statement turns column 7 into granite. That leaves
    // doors in 1-6 and floor from column 8, three columns from the drop at (8, 5) but with the
    // wall between.
    for (int x = 1; x <= 7; x++) set_grid_terrain(y, x, TERRAIN_OPEN_DOOR);
    set_grid_terrain(y, 7, TERRAIN_GRANITE);
  }
  object_record d = dagger();
  drop_object_nearby(&d, 0, 8, 5);
  EXPECT_THAT(occupied(), IsEmpty());
  // One message only, because wizard is not set here; the tests that set it get a second message
  // with the reason.
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_TRUE(lost_message(messages()[0]));

  object_record a = artifact();
  drop_object_nearby(&a, 100, 8, 5);  // never breaks either
  ASSERT_EQ(occupied().size(), 1u);
  const int grid = occupied()[0];
  // The exact grid is left open. Column 8 is the first one behind the wall, so the artifact has
  // gone past what the dagger could reach.
  EXPECT_GE(grid % 256, 8);
  EXPECT_EQ(grid_terrain[grid / 256][grid % 256], TERRAIN_FLOOR);
  EXPECT_EQ(artifacts[FIXTURE_ARTIFACT].created, 1);
  // Still the dagger's message alone: an artifact that finds a place is not reported as lost.
  EXPECT_EQ(messages().size(), 1u);
}

TEST_F(FloorDrop, AnArtifactWithNowhereToGoIsLostButFindableAgain) {
  // With rubble on the whole interior, the wider search for artifacts finds no floor either.
  for (int y = 1; y < LEVEL_HEIGHT - 1; y++)
    for (int x = 1; x < LEVEL_WIDTH - 1; x++) set_grid_terrain(y, x, TERRAIN_RUBBLE);
  player->wizard = 1;
  object_record a = artifact();
  drop_object_nearby(&a, 0, 8, 8);
  EXPECT_THAT(occupied(), IsEmpty());
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_TRUE(lost_message(messages()[0]));
  EXPECT_EQ(messages()[1], "破損(床上に隙間がない)");
  EXPECT_EQ(artifacts[FIXTURE_ARTIFACT].created, 0);
}

TEST_F(FloorDrop, BreakingAndAFullListLoseTheObjectWithTheirReasons) {
  player->wizard = 1;
  object_record d = dagger();
  drop_object_nearby(&d, 100, 8, 8);
  EXPECT_THAT(occupied(), IsEmpty());
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_TRUE(lost_message(messages()[0]));
  EXPECT_EQ(messages()[1], "破損(破損)");

  // Slot 0 is not usable, since a zero in grid_object means an empty grid; a list of size 1
  // therefore holds nothing.
  make_list(1);  // no slot at all
  object_record a = artifact();
  drop_object_nearby(&a, 0, 8, 8);
  EXPECT_THAT(occupied(), IsEmpty());
  // The log still has the dagger's messages from above, so only the newest one is compared.
  EXPECT_EQ(messages().back(), "破損(アイテムが多すぎ)");
  EXPECT_EQ(artifacts[FIXTURE_ARTIFACT].created, 0);
}

TEST_F(FloorDrop, WithoutStackingOnlyAnEmptyGridOrAMergeWillDo) {
  // Every grid in reach of (8, 8) already holds a potion.
  for (int dy = -3; dy <= 3; dy++)
    for (int dx = -3; dx <= 3; dx++) place(KIND_POTION, 8 + dy, 8 + dx);
  options->option_flags[OPT_ADULT_NO_STACKING] = 1;
  object_record d = dagger();
  // The potions cover rows and columns 5 to 11, 7 * 7 = 49 grids. The dagger matches none of them
  // and is lost, so both the grid count and the object count stay at 49.
  drop_object_nearby(&d, 0, 8, 8);
  EXPECT_EQ(occupied().size(), 49u);
  EXPECT_EQ(live_object_count, 49);
  object_record potion{};
  init_object_from_kind(&potion, KIND_POTION);
  drop_object_nearby(&potion, 0, 8, 8);
  EXPECT_EQ(object_list[grid_object[8][8]].number, 2);
  // With stacking the dagger joins the drop point's pile.
  options->option_flags[OPT_ADULT_NO_STACKING] = 0;
  drop_object_nearby(&d, 0, 8, 8);
  EXPECT_EQ(pile(8, 8).size(), 2u);
  expect_list_consistent();
}

// The message needs a nonzero break chance and a landing on the player's own grid. The chance of 0
// fails the first condition, and the drop at (14, 14) fails the second.
TEST_F(FloorDrop, TheRollUnderMessageNeedsAThrowOntoThePlayer) {
  player->row = 8, player->col = 8;
  const struct {
    int break_chance, y, x;
    bool message;
  } cases[] = {{-1, 8, 8, true}, {0, 8, 8, false}, {10, 8, 8, true}, {-1, 14, 14, false}};
  for (const auto &c : cases) {
    // A fresh log and empty landing grids keep the cases apart. An artifact left at (8, 8) could
    // send the next one to a neighbour, away from the player.
    free_message_log();
    init_message_log();
    delete_grid_pile(8, 8);
    delete_grid_pile(14, 14);
    object_record a = artifact();  // never breaks
    drop_object_nearby(&a, c.break_chance, c.y, c.x);
    // The whole log is compared, so a true case also requires that the message stands alone.
    EXPECT_EQ(messages() == std::vector<std::string>{rolled_under}, c.message)
        << c.break_chance << " at " << c.y << "," << c.x;
  }
}
