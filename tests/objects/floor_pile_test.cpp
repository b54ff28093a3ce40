// Floor piles: joining a pile, its limits, and where a dropped object lands.
#include <vector>

#include "dungeon/grid.h"
#include "object_fixture.h"
#include "objects/floor_pile.h"
#include "player/options.h"
#include "player/player.h"

using FloorPile = ObjectWorld;
using ::testing::ElementsAre;

namespace {

// Makes a loose object outside the object list. The tests pass its address to add_to_floor_pile
// and then look at the listed object through the returned index, not at this one.
object_record new_object(int kind, int number = 1) {
  object_record o{};
  init_object_from_kind(&o, kind);
  o.number = static_cast<uint8_t>(number);
  o.carrier = 2;  // a stale carrier must not follow it onto the floor
  return o;
}

}  // namespace

TEST_F(FloorPile, NewObjectGoesFirstOnItsGridAndThePileIsSorted) {
  int below = place(KIND_DAGGER, 4, 7);
  object_record wand = new_object(KIND_WAND);
  int16_t index = add_to_floor_pile(4, 7, &wand);
  ASSERT_GT(index, 0);
  // The pile is listed from its head, so the new wand comes before the dagger that was there
  // first.
  EXPECT_THAT(pile(4, 7), ElementsAre(index, below));
  EXPECT_EQ(object_list[index].row, 4);
  EXPECT_EQ(object_list[index].col, 7);
  EXPECT_EQ(object_list[index].carrier, 0);
  EXPECT_EQ(object_list[index].kind, KIND_WAND);
  // A known kind set to squelch goes after the others.
  kinds[KIND_POTION].aware = 1;
  kinds[KIND_POTION].pickup_state = KIND_SQUELCH;
  object_record potion = new_object(KIND_POTION);
  int16_t squelched = add_to_floor_pile(4, 7, &potion);
  EXPECT_THAT(pile(4, 7), ElementsAre(index, below, squelched));
  expect_list_consistent();
}

TEST_F(FloorPile, FullPileRefusesAnotherStackButStillTakesAMerge) {
  int potion = place(KIND_POTION, 3, 3);
  // Starts at 1 because the potion already takes one place: 1 potion and 22 daggers reach the
  // limit of 23.
  for (int i = 1; i < FLOOR_PILE_LIMIT; i++) place(KIND_DAGGER, 3, 3);  // unknown: never stack
  ASSERT_EQ(pile(3, 3).size(), 23u);
  object_record dagger = new_object(KIND_DAGGER);
  EXPECT_EQ(add_to_floor_pile(3, 3, &dagger), 0);
  object_record potions = new_object(KIND_POTION, 4);
  // A merge returns the index of the stack that took the object in, not a new one. The count goes
  // from 1 to 1 + 4 = 5 and the pile gets no longer, which is why a full pile can accept it.
  EXPECT_EQ(add_to_floor_pile(3, 3, &potions), potion);
  EXPECT_EQ(object_list[potion].number, 5);
  EXPECT_EQ(pile(3, 3).size(), 23u);
  expect_list_consistent();
}

TEST_F(FloorPile, NoStackingOptionAllowsOneStackPerGrid) {
  options->option_flags[OPT_ADULT_NO_STACKING] = 1;
  int potion = place(KIND_POTION, 5, 5);
  object_record wand = new_object(KIND_WAND);
  EXPECT_EQ(add_to_floor_pile(5, 5, &wand), 0);
  object_record potions = new_object(KIND_POTION, 2);
  EXPECT_EQ(add_to_floor_pile(5, 5, &potions), potion);
  EXPECT_EQ(object_list[potion].number, 3);
  // The wand refused at (5, 5) is accepted on the empty grid beside it, so the option limits each
  // grid and not the level.
  EXPECT_GT(add_to_floor_pile(5, 6, &wand), 0);
  expect_list_consistent();
}

TEST_F(FloorPile, FullObjectListOrAGridOutsideTheLevelRefuses) {
  make_list(3);  // slots 1-2
  place(KIND_DAGGER, 2, 2);
  place(KIND_DAGGER, 2, 3);
  object_record wand = new_object(KIND_WAND);
  // The two daggers hold slots 1 and 2, so the refusal comes from the list although the grid
  // itself is empty. The grid must stay empty afterwards.
  EXPECT_EQ(add_to_floor_pile(2, 4, &wand), 0);
  EXPECT_EQ(grid_object[2][4], 0);
  // A new list with free slots leaves the position as the only reason to refuse. LEVEL_HEIGHT is
  // the first row past the end and -1 the last before the start.
  make_list(8);
  EXPECT_EQ(add_to_floor_pile(LEVEL_HEIGHT, 4, &wand), 0);
  EXPECT_EQ(add_to_floor_pile(-1, 4, &wand), 0);
  EXPECT_EQ(live_object_count, 0);
}
