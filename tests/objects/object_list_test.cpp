// The object list: slots, piles, moving entries, compaction and the wipe between levels.
#include <string>
#include <vector>

#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "monsters/monster.h"
#include "object_fixture.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/random_sequence.h"

using ObjectList = ObjectWorld;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
// Exercises the bookkeeping around object_list: objects are placed on grids or given to monsters,
// one list operation runs, and the chains, live_object_count and object_list_high_water are
// compared with what must be left. Index 0 means "no object" and ends a chain, so the first usable
// slot is 1 and an empty list has its mark at 1. Tests that let compaction choose its victims
// start a fixed random sequence first, so that their outcome repeats. The two strings here are the
// log messages for a full list and for compaction.
const std::string too_many = "アイテムが多すぎる！";
const std::string compacting = "アイテム情報を圧縮しています...";
}  // namespace

TEST_F(ObjectList, SlotsComeFromTheMarkThenFromTheFirstHoleThenRunOut) {
  make_list(5);  // slots 1-4
  EXPECT_EQ(place(KIND_POTION, 2, 2), 1);
  EXPECT_EQ(object_list_high_water, 2);
  EXPECT_EQ(place(KIND_POTION, 2, 3), 2);
  EXPECT_EQ(place(KIND_POTION, 2, 4), 3);
  EXPECT_EQ(place(KIND_POTION, 2, 5), 4);
  // The mark has reached the capacity of 5, so only freed slots are left. Slot 2 is freed before
  // slot 1, yet 1 is handed out first: the search goes by index, not by order of deletion.
  delete_object_by_index(2);
  delete_object_by_index(1);
  EXPECT_EQ(live_object_count, 2);
  EXPECT_EQ(place(KIND_DAGGER, 3, 3), 1);  // the first hole below the mark
  EXPECT_EQ(place(KIND_DAGGER, 3, 4), 2);
  EXPECT_THAT(messages(), IsEmpty());
  // A failed request returns 0, leaves the live count at 4 and logs one message.
  EXPECT_EQ(take_free_object_slot(), 0);
  EXPECT_EQ(live_object_count, 4);
  EXPECT_THAT(messages(), ElementsAre(too_many));
  level_ready = 0;  // while a level is built the failure is silent
  EXPECT_EQ(take_free_object_slot(), 0);
  // Still just the one message from the first failure.
  EXPECT_THAT(messages(), ElementsAre(too_many));
  expect_list_consistent();
}

TEST_F(ObjectList, WalkingAPile) {
  // Each new object goes to the front, so placing c, b, a gives the chain a, b, c.
  int c = place(KIND_POTION, 4, 4), b = place(KIND_DAGGER, 4, 4), a = place(KIND_ARROW, 4, 4);
  EXPECT_EQ(first_object_at_grid(4, 4), &object_list[a]);
  EXPECT_EQ(next_object_in_pile(&object_list[a]), &object_list[b]);
  EXPECT_EQ(next_object_in_pile(&object_list[b]), &object_list[c]);
  EXPECT_EQ(next_object_in_pile(&object_list[c]), nullptr);
  EXPECT_EQ(first_object_at_grid(4, 5), nullptr);
  // Row 20 is the first one below the level. Rows outside the level give a null pointer, as an
  // empty grid does.
  EXPECT_EQ(first_object_at_grid(LEVEL_HEIGHT, 4), nullptr);
  EXPECT_EQ(first_object_at_grid(-1, 4), nullptr);
}

// Deleting each position of a three-object pile, on the floor and carried.
TEST_F(ObjectList, DeletingFromAPileKeepsTheRestLinked) {
  for (int carried = 0; carried < 2; carried++) {
    for (int position = 0; position < 3; position++) {
      make_list(64);
      // The grids and the monster still hold indexes from the previous round. They are cleared
      // along with the list, so that no chain head points into the new one.
      clear_level_grids();
      monster_list[1].first_carried = 0;
      int ids[3];
      // Filled from the last place to the first, because each object goes to the front: ids[0]
      // ends up as the head and ids[2] as the tail.
      for (int i = 2; i >= 0; i--) ids[i] = carried ? give_to_monster(KIND_POTION, 1) : place(KIND_POTION, 6, 7);
      int other = place(KIND_DAGGER, 8, 8);
      delete_object_by_index(ids[position]);
      std::vector<int> rest;
      for (int i = 0; i < 3; i++) {
        if (i != position) rest.push_back(ids[i]);
      }
      EXPECT_EQ(carried ? monster_pile(1) : pile(6, 7), rest) << "carried " << carried << " position " << position;
      EXPECT_EQ(object_list[ids[position]].kind, 0);
      EXPECT_THAT(pile(8, 8), ElementsAre(other));
      // Three potions and a dagger, less the one deleted.
      EXPECT_EQ(live_object_count, 3);
      expect_list_consistent();
    }
  }
}

TEST_F(ObjectList, UnlinkingLeavesTheEntryAndIgnoresAnEntryOutsideTheChain) {
  int b = place(KIND_POTION, 3, 3), a = place(KIND_DAGGER, 3, 3);
  unlink_object_from_pile(a);
  EXPECT_THAT(pile(3, 3), ElementsAre(b));
  EXPECT_EQ(object_list[a].kind, KIND_DAGGER);  // not wiped
  EXPECT_EQ(object_list[a].next, 0);
  unlink_object_from_pile(a);  // no longer in its grid's chain: nothing changes
  EXPECT_THAT(pile(3, 3), ElementsAre(b));
  // The unlinked entry still holds an object and is still counted. The consistency check is left
  // out here, since a nonempty entry in no chain breaks its rule.
  EXPECT_EQ(live_object_count, 2);
}

TEST_F(ObjectList, DeletingAGridPile) {
  place(KIND_POTION, 5, 5), place(KIND_DAGGER, 5, 5), place(KIND_ARROW, 5, 5);
  int kept = place(KIND_ARROW, 5, 6);
  int carried = give_to_monster(KIND_POTION, 1);
  delete_grid_pile(5, 5);
  EXPECT_EQ(grid_object[5][5], 0);
  // Five objects, less the three of the pile.
  EXPECT_EQ(live_object_count, 2);
  EXPECT_THAT(pile(5, 6), ElementsAre(kept));
  EXPECT_THAT(monster_pile(1), ElementsAre(carried));
  expect_list_consistent();
  // A grid outside the level is left alone, even when the array holds something there.
  grid_object[LEVEL_HEIGHT][3] = static_cast<int16_t>(kept);
  // The grid array reaches beyond the 20 rows of the level, so this index is valid memory. It
  // points at a real object, which would be lost if the level's bounds were not checked.
  delete_grid_pile(LEVEL_HEIGHT, 3);
  EXPECT_EQ(grid_object[LEVEL_HEIGHT][3], kept);
  EXPECT_EQ(object_list[kept].kind, KIND_ARROW);
  // Cleared again, because the object would otherwise hang from two grids.
  grid_object[LEVEL_HEIGHT][3] = 0;
}

TEST_F(ObjectList, AnEmptiedFloorItemIsRemovedOnlyWhenItsNumberIsZero) {
  int b = place(KIND_POTION, 2, 2), a = place(KIND_POTION, 2, 2);
  remove_empty_floor_item(a);
  EXPECT_THAT(pile(2, 2), ElementsAre(a, b));
  object_list[a].number = 0;
  remove_empty_floor_item(a);
  EXPECT_THAT(pile(2, 2), ElementsAre(b));
  EXPECT_EQ(live_object_count, 1);
  // The slot was wiped by the call before. A second removal must not lower the live count again.
  remove_empty_floor_item(a);  // already empty
  EXPECT_EQ(live_object_count, 1);
}

TEST_F(ObjectList, MovingAnEntryKeepsEveryLinkToIt) {
  int c = place(KIND_POTION, 3, 3), b = place(KIND_DAGGER, 3, 3), a = place(KIND_ARROW, 3, 3);
  int y = give_to_monster(KIND_POTION, 2), x = give_to_monster(KIND_RING, 2);
  // Well above the five used slots, and inside the fixture's capacity of 64.
  const int free_slot = 40;
  // The head, middle and tail of a floor pile, then the head and tail of a monster's pile. Moving
  // a head must change the grid or the monster, moving any other entry the next index of its
  // predecessor.
  struct {
    int from;
    bool carried;
  } cases[] = {{a, false}, {b, false}, {c, false}, {x, true}, {y, true}};
  for (const auto &m : cases) {
    int kind = object_list[m.from].kind;
    // Taken before the move. Only the moved index may change, so the order of the chain is checked
    // too.
    std::vector<int> expected = m.carried ? monster_pile(2) : pile(3, 3);
    for (int &i : expected) {
      if (i == m.from) i = free_slot;
    }
    object_list_high_water = free_slot + 1;  // the target lies below the mark
    move_object_slot(free_slot, m.from);
    EXPECT_EQ(m.carried ? monster_pile(2) : pile(3, 3), expected) << "from " << m.from;
    EXPECT_EQ(object_list[free_slot].kind, kind);
    EXPECT_EQ(object_list[m.from].kind, 0);
    // Back again, for the next case.
    move_object_slot(m.from, free_slot);
    // Five objects lie in slots 1 to 5 again, so the mark is 6.
    object_list_high_water = 6;
    expect_list_consistent();
  }
  // Source and target are the same slot: wiping the source after the copy would destroy the
  // object.
  move_object_slot(a, a);
  EXPECT_EQ(object_list[a].kind, KIND_ARROW);
}

TEST_F(ObjectList, ClosingGapsPacksTheListAndKeepsThePiles) {
  std::vector<int> ids;
  // Every third object goes to monster 1, the others to row 2 (even i) or row 3 (odd i), with the
  // kinds running through 1 to 4. Neighbouring slots therefore belong to different chains.
  for (int i = 0; i < 12; i++) ids.push_back(i % 3 == 2 ? give_to_monster(KIND_ARROW + i % 4, 1)
                                                      : place(KIND_ARROW + i % 4, 2 + i % 2, 2));
  // The holes lie at the first slot, in a run of two, alone in the middle and at the last slot.
  // Seven of the twelve objects are left, hence a mark of 8 below.
  for (int i : {1, 4, 5, 9, 12}) delete_object_by_index(i);
  // Packing changes indexes, so the chains are compared by the kinds along them.
  auto kinds_of = [](const std::vector<int> &chain) {
    std::vector<int> out;
    for (int i : chain) out.push_back(object_list[i].kind);
    return out;
  };
  std::vector<int> grid_a = kinds_of(pile(2, 2)), grid_b = kinds_of(pile(3, 2)), carried = kinds_of(monster_pile(1));
  // Asking for 0 removals only closes the gaps, which is why no message and no redraw follow.
  compact_object_slots(0);
  EXPECT_EQ(object_list_high_water, 8);
  EXPECT_EQ(live_object_count, 7);
  EXPECT_EQ(kinds_of(pile(2, 2)), grid_a);
  EXPECT_EQ(kinds_of(pile(3, 2)), grid_b);
  EXPECT_EQ(kinds_of(monster_pile(1)), carried);
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_EQ(player->pending_redraw_flags, 0u);
  expect_list_consistent();
}

TEST_F(ObjectList, CompactionTakesAwareSquelchedKindsFirstWhereverTheyLie) {
  kinds[KIND_DEEP_POTION].pickup_state = KIND_SQUELCH;
  kinds[KIND_DEEP_POTION].aware = 1;
  kinds[KIND_WAND].pickup_state = KIND_SQUELCH;  // not aware: no certain removal
  for (int i = 0; i < 10; i++) place(KIND_POTION, 10, 21);
  int near_player = place(KIND_DEEP_POTION, 10, 21);
  int carried = give_to_monster(KIND_DEEP_POTION, 1);
  int wand = place(KIND_WAND, 10, 22);
  // The sequence is fixed even though the two certain removals already meet the request.
  start_random_sequence(7);
  compact_object_slots(2);
  // Thirteen objects, less the squelched potion beside the player and the one the monster carried.
  EXPECT_EQ(live_object_count, 11);
  EXPECT_THAT(monster_pile(1), IsEmpty());
  for (int i : pile(10, 21)) EXPECT_EQ(object_list[i].kind, KIND_POTION);
  // The wand's kind is marked for squelching too, but the player is not aware of it.
  EXPECT_EQ(pile(10, 22).size(), 1u);
  // Compaction ends by closing the gaps: 11 objects in slots 1 to 11.
  EXPECT_EQ(object_list_high_water, 12);
  (void)near_player, (void)carried, (void)wand;
  EXPECT_THAT(messages(), ElementsAre(compacting));
  EXPECT_EQ(player->pending_redraw_flags, redraw_map);
  EXPECT_TRUE(player->pending_window_flags & window_level_map);
  expect_list_consistent();
}

TEST_F(ObjectList, CompactionSparesArtifactsUntilEverythingElseIsGone) {
  start_random_sequence(11);
  // The daggers take slots 1 to 10 and the artifact slot 11. Removing ten leaves nothing but the
  // artifact.
  for (int i = 0; i < 10; i++) place(KIND_DAGGER, 1 + i, 1 + i);
  int artifact = place(KIND_DAGGER, 18, 38);
  object_list[artifact].artifact = FIXTURE_ARTIFACT;
  compact_object_slots(10);
  ASSERT_EQ(live_object_count, 1);
  EXPECT_EQ(object_list[1].artifact, FIXTURE_ARTIFACT);  // moved into the first slot
  EXPECT_THAT(pile(18, 38), ElementsAre(1));
  // Asking for more than the list holds removes everything and still ends.
  place(KIND_POTION, 2, 2);
  // Two objects are left and 64 are asked for, so the loop has to stop on an empty list. By then
  // the artifact is no longer spared.
  compact_object_slots(64);
  EXPECT_EQ(live_object_count, 0);
  EXPECT_EQ(object_list_high_water, 1);
  expect_list_consistent();
}

// Objects on the same grid, some carried: in the pass where distance stops sparing them, a
// floor object goes one time in ten and a carried one a tenth as often.
TEST_F(ObjectList, CarriedObjectsAreSparedNineTimesInTen) {
  // Entry 0 is not usable, so 4001 entries hold exactly the 4000 arrows.
  make_list(4001);
  // With both piles on the player's grid, being carried is the only thing that tells them apart.
  monster_list[1].row = 10, monster_list[1].col = 20;  // on the player's grid: distance 0
  for (int i = 0; i < 2000; i++) place(KIND_ARROW, 10, 20);
  for (int i = 0; i < 2000; i++) give_to_monster(KIND_ARROW, 1);
  start_random_sequence(3);
  // Only one removal is asked for, but a pass goes on through the whole list once begun, which
  // gives the counts below their size.
  compact_object_slots(1);  // one removing pass: the first with the distance limit at 0
  int floor_removed = 2000 - static_cast<int>(pile(10, 20).size());
  int carried_removed = 2000 - static_cast<int>(monster_pile(1).size());
  // The expected number is 2000 / 10 = 200 with a standard deviation of about 13, so the bounds
  // lie more than four deviations away.
  EXPECT_GT(floor_removed, 140);
  EXPECT_LT(floor_removed, 260);
  // One in a hundred of 2000 is 20, with a deviation of about 4.4. The bounds leave room for
  // another random sequence.
  EXPECT_GT(carried_removed, 5);
  EXPECT_LT(carried_removed, 45);
  expect_list_consistent();
}

// Far from the player nothing is spared by distance, so only the level limit holds the deep
// kind back while the shallow one goes.
TEST_F(ObjectList, DeepKindsWaitForTheLevelLimitToRise) {
  // The fixture's level of 20 x 40 does not reach grid (60, 190), so the level is enlarged to the
  // maximum.
  player->level_height = MAX_LEVEL_HEIGHT, player->level_width = MAX_LEVEL_WIDTH;
  player->row = 1, player->col = 1;
  start_random_sequence(5);
  for (int i = 0; i < 30; i++) place(KIND_POTION, 60, 190);       // level 3
  for (int i = 0; i < 30; i++) place(KIND_DEEP_POTION, 60, 190);  // level 40
  compact_object_slots(10);
  int deep_left = 0;
  // The comparison adds 1 for each deep potion.
  for (int i : pile(60, 190)) deep_left += object_list[i].kind == KIND_DEEP_POTION;
  EXPECT_EQ(deep_left, 30);
  // Of 60 objects at least the ten asked for are gone. A pass may take more, so this is an upper
  // bound.
  EXPECT_LE(live_object_count, 50);
  expect_list_consistent();
}

TEST_F(ObjectList, WipingTheListReturnsUnknownArtifactsOnlyBeforeALevelOrWithPreserve) {
  // A created_after of 0 means that the artifact may be generated again, 1 that it is lost to the
  // game. The first row is an unknown artifact left behind on a finished level without preserve,
  // which is lost. The second and third differ from it only in preserve and in the level not being
  // ready, and each alone returns it. The last two show that a known artifact is not returned in
  // either way.
  struct {
    bool known, preserve, level;
    int created_after;
  } cases[] = {
      {false, false, true, 1}, {false, true, true, 0}, {false, false, false, 0},
      {true, true, true, 1},   {true, false, false, 1},
  };
  for (const auto &c : cases) {
    make_list(64);
    clear_level_grids();
    monster_list[1].first_carried = 0;
    artifacts[FIXTURE_ARTIFACT].created = 1;
    set_option(OPT_ADULT_PRESERVE, c.preserve);
    level_ready = c.level;
    place(KIND_POTION, 4, 4);
    // The artifact is carried, so the wipe must also reach objects that lie on no grid. It takes
    // slot 2, after the potion in slot 1.
    int a = give_to_monster(KIND_DAGGER, 1);
    object_list[a].artifact = FIXTURE_ARTIFACT;
    if (c.known) object_list[a].state |= OBJECT_STATE_KNOWN;
    clear_all_objects();
    EXPECT_EQ(artifacts[FIXTURE_ARTIFACT].created, c.created_after)
        << "known " << c.known << " preserve " << c.preserve << " level " << c.level;
    EXPECT_EQ(grid_object[4][4], 0);
    EXPECT_EQ(monster_list[1].first_carried, 0);
    EXPECT_EQ(object_list[1].kind, 0);
    EXPECT_EQ(object_list[2].kind, 0);
    EXPECT_EQ(live_object_count, 0);
    EXPECT_EQ(object_list_high_water, 1);
  }
}

TEST_F(ObjectList, WipingTheListReleasesRunTimeArtifacts) {
  // Record 0 is the quest slot, so the fixture's artifact is one made during play.
  limits.artifact_count = 2;
  // With the first two ranges ending at 0 and the third at 1, index 1 falls into the third range.
  limits.artifact_range_end[0] = limits.artifact_range_end[1] = 0;
  limits.artifact_range_end[2] = 1;
  artifacts[FIXTURE_ARTIFACT].tval = TVAL_SWORD;
  artifacts[FIXTURE_ARTIFACT].sval = 1;
  int a = place(KIND_DAGGER, 4, 4);
  object_list[a].artifact = FIXTURE_ARTIFACT;
  clear_all_objects();
  // A zero tval and sval show that the record itself was cleared, not just its created mark.
  EXPECT_EQ(artifacts[FIXTURE_ARTIFACT].tval, 0);
  EXPECT_EQ(artifacts[FIXTURE_ARTIFACT].sval, 0);
}
